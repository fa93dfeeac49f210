"""Minimal PNG reading and writing with the Python standard library.

Reads 8-bit (and 1/2/4-bit palette) non-interlaced PNGs of every colour type
that rsvg-convert, pngquant and ImageMagick write, and returns RGBA rows.
Writes 8-bit RGBA PNGs. Enough for cropping pieces and for the art tests.
"""
import struct
import zlib

_SIG = b"\x89PNG\r\n\x1a\n"
_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class Image:
    """An RGBA picture: width, height and bytes rows of 4*width bytes."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def alpha(self, x, y):
        return self.rows[y][4 * x + 3]

    def pixel(self, x, y):
        r = self.rows[y]
        return tuple(r[4 * x:4 * x + 4])

    def crop(self, x, y, w, h):
        if x < 0 or y < 0 or x + w > self.width or y + h > self.height:
            raise ValueError("crop %r outside %dx%d" % ((x, y, w, h), self.width, self.height))
        return Image(w, h, [bytes(self.rows[y + j][4 * x:4 * (x + w)]) for j in range(h)])

    def alpha_bbox(self):
        """(x0, y0, x1, y1) of the pixels with alpha > 0, x1/y1 exclusive; None if empty."""
        xs0, ys, xs1 = self.width, [], -1
        for j, row in enumerate(self.rows):
            a = row[3::4]
            if any(a):
                ys.append(j)
                first = next(i for i, v in enumerate(a) if v)
                last = len(a) - 1 - next(i for i, v in enumerate(reversed(a)) if v)
                xs0, xs1 = min(xs0, first), max(xs1, last)
        if not ys:
            return None
        return (xs0, ys[0], xs1 + 1, ys[-1] + 1)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != _SIG:
        raise ValueError("%s is not a PNG" % path)
    pos, idat, palette, trns = 8, [], None, None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if interlace:
        raise ValueError("%s: interlaced PNGs are not supported" % path)
    if depth == 16 or (depth < 8 and ctype != 3):
        raise ValueError("%s: bit depth %d of colour type %d not supported" % (path, depth, ctype))
    raw = zlib.decompress(b"".join(idat))
    bpp = max(1, _CHANNELS[ctype] * depth // 8)
    stride = (width * _CHANNELS[ctype] * depth + 7) // 8
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        ftype, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        if ftype == 1:
            for k in range(bpp, stride):
                line[k] = (line[k] + line[k - bpp]) & 255
        elif ftype == 2:
            for k in range(stride):
                line[k] = (line[k] + prev[k]) & 255
        elif ftype == 3:
            for k in range(stride):
                left = line[k - bpp] if k >= bpp else 0
                line[k] = (line[k] + ((left + prev[k]) >> 1)) & 255
        elif ftype == 4:
            for k in range(stride):
                left = line[k - bpp] if k >= bpp else 0
                up_left = prev[k - bpp] if k >= bpp else 0
                line[k] = (line[k] + _paeth(left, prev[k], up_left)) & 255
        rows.append(_to_rgba(bytes(line), width, depth, ctype, palette, trns))
        prev = line
    return Image(width, height, rows)


def _to_rgba(line, width, depth, ctype, palette, trns):
    if ctype == 6:
        return line
    out = bytearray(4 * width)
    if ctype == 3:
        per_byte = 8 // depth
        mask = (1 << depth) - 1
        alphas = trns or b""
        for x in range(width):
            if depth == 8:
                idx = line[x]
            else:
                idx = (line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
            r, g, b = palette[idx]
            out[4 * x:4 * x + 4] = bytes((r, g, b, alphas[idx] if idx < len(alphas) else 255))
    elif ctype == 2:
        key = struct.unpack(">HHH", trns) if trns else None
        for x in range(width):
            r, g, b = line[3 * x:3 * x + 3]
            a = 0 if key and (r, g, b) == key else 255
            out[4 * x:4 * x + 4] = bytes((r, g, b, a))
    elif ctype == 4:
        for x in range(width):
            v, a = line[2 * x], line[2 * x + 1]
            out[4 * x:4 * x + 4] = bytes((v, v, v, a))
    elif ctype == 0:
        key = struct.unpack(">H", trns)[0] if trns else None
        for x in range(width):
            v = line[x]
            out[4 * x:4 * x + 4] = bytes((v, v, v, 0 if v == key else 255))
    return bytes(out)


def write(path, image):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in image.rows)
    with open(path, "wb") as f:
        f.write(_SIG)
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def size(path):
    """(width, height) from the PNG header alone."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != _SIG or head[12:16] != b"IHDR":
        raise ValueError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])
