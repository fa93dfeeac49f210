#!/usr/bin/env python3
"""Makes the desktop icons from the game's own packaged art: the first character's face (the
body puzzle's head piece) on a rounded light-blue card with a dark rim, like the cards of the
character selection, in every size the desktop's icon theme looks for.

  python3 platform/desktop/packaging/make_icons.py   (from the repository root)

writes platform/desktop/packaging/icons/NxN.png. The icons are committed, so a build needs
no Python; run this again only when the art changes. Plain Python: its own small PNG reader
and writer, drawing at four times the size and averaging down for smooth edges.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
FACE = os.path.join(ROOT, "assets", "PA4_1_BodyParts_1.png")
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
CARD = (223, 240, 255)  # the selection cards' light blue
RIM = (46, 35, 67)      # the art's outline colour


def read_png(path):
    """RGBA rows (lists of floats 0..1, straight alpha) of an 8-bit RGBA or RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, kind = 8, b"", 0, 0, 6
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB(A), not interlaced")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        row = []
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            row.append((px[0] / 255, px[1] / 255, px[2] / 255, px[3] / 255 if channels == 4 else 1))
        rows.append(row)
    return width, height, rows


def write_png(path, size, pixels):
    """pixels: size*size premultiplied (r, g, b, a) floats, rows from the top."""
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            r, g, b, a = pixels[y * size + x]
            if a > 0:
                r, g, b = r / a, g / a, b / a
            raw += bytes(max(0, min(255, round(v * 255))) for v in (r, g, b, a))

    def chunk(tag, body):
        return (struct.pack(">I", len(body)) + tag + body +
                struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def sample(face, u, v):
    """Bilinear sample of the face (premultiplied) at u, v in 0..1; clear outside."""
    width, height, rows = face
    x, y = u * width - 0.5, v * height - 0.5
    x0, y0 = int(x // 1), int(y // 1)
    fx, fy = x - x0, y - y0
    out = [0.0, 0.0, 0.0, 0.0]
    for dy, wy in ((0, 1 - fy), (1, fy)):
        for dx, wx in ((0, 1 - fx), (1, fx)):
            px, py = x0 + dx, y0 + dy
            if 0 <= px < width and 0 <= py < height:
                r, g, b, a = rows[py][px]
                w = wx * wy
                out[0] += r * a * w
                out[1] += g * a * w
                out[2] += b * a * w
                out[3] += a * w
    return out


def inside_rounded(x, y, inset, radius):
    """Whether a point of the unit square lies inside the rounded square inset by `inset`."""
    lo, hi = inset + radius, 1 - inset - radius
    cx, cy = min(max(x, lo), hi), min(max(y, lo), hi)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and inset <= x <= 1 - inset \
        and inset <= y <= 1 - inset


def icon(face, size):
    ss = 4  # samples per pixel and axis
    rim, radius = 0.06, 0.2
    fw, fh = face[0], face[1]
    scale = 0.78 / max(fw, fh)  # the face's share of the card
    fu, fv = fw * scale, fh * scale
    pixels = []
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / size
                    y = (py + (sy + 0.5) / ss) / size
                    if not inside_rounded(x, y, 0.02, radius):
                        continue
                    if not inside_rounded(x, y, 0.02 + rim, radius - rim):
                        colour = [c / 255 for c in RIM] + [1.0]
                    else:
                        colour = [c / 255 for c in CARD] + [1.0]
                        f = sample(face, (x - (1 - fu) / 2) / fu, (y - (1 - fv) / 2 - 0.02) / fv)
                        colour = [f[i] + colour[i] * (1 - f[3]) for i in range(3)] + [1.0]
                    for i in range(4):
                        acc[i] += colour[i]
            pixels.append(tuple(v / (ss * ss) for v in acc))
    return pixels


def main():
    face = read_png(FACE)
    out = os.path.join(HERE, "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(out, f"{size}x{size}.png"), size, icon(face, size))
        print(f"icons/{size}x{size}.png", file=sys.stderr)


if __name__ == "__main__":
    main()
