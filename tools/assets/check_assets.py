#!/usr/bin/env python3
"""Check the packaged assets against the list of files the game loads.

    check_assets.py [ASSETS_DIR] [--list LIST]

ASSETS_DIR defaults to assets/ at the top of the repository, LIST to
assets.txt beside this script (one file name a line).  Checks that:

  - every listed file exists, and nothing else is there except CREDITS and the
    textures that the particle descriptions name;
  - each PNG is well formed: signature, a valid IHDR, intact chunk CRCs, an
    IEND, and image data that inflates to exactly the size its header implies;
  - each MP3 starts (after any ID3v2 tag) with a chain of valid MPEG audio
    frames at 44.1 kHz;
  - each TTF has a valid sfnt header and table directory, the tables a font
    needs, and a character map covering all printable ASCII (the game writes
    names, sentences, counters like "3/9" and punctuation);
  - each particle description parses as a property list, has the emitter keys
    the engine reads, and names a PNG texture that is present (no embedded
    texture data);
  - assets/ is under MAX_TOTAL_BYTES and the sounds under MAX_SOUND_BYTES.

Prints one line per problem and exits with 1 if there is any, else prints a
summary and exits with 0.  Python 3 standard library only.
"""

import argparse
import plistlib
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
MAX_TOTAL_BYTES = 12_000_000
MAX_SOUND_BYTES = 4_000_000
ALWAYS_ALLOWED = {"CREDITS"}
REQUIRED_CHARS = [chr(c) for c in range(0x20, 0x7F)]

# ---------------------------------------------------------------- PNG

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# colour type -> (channels, allowed bit depths)
PNG_COLOUR_TYPES = {0: (1, {1, 2, 4, 8, 16}), 2: (3, {8, 16}), 3: (1, {1, 2, 4, 8}),
                    4: (2, {8, 16}), 6: (4, {8, 16})}


def _png_raw_size(width, height, channels, depth, interlaced):
    """Bytes of filtered image data (with one filter byte a row) the header implies."""
    def rows(w, h):
        if w == 0 or h == 0:
            return 0
        return h * (1 + (w * channels * depth + 7) // 8)
    if not interlaced:
        return rows(width, height)
    total = 0
    # Adam7 passes: (x start, y start, x step, y step)
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                           (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        total += rows((width - x0 + dx - 1) // dx, (height - y0 + dy - 1) // dy)
    return total


def check_png(data):
    if not data.startswith(PNG_SIGNATURE):
        return ["not a PNG (bad signature)"]
    pos, chunks = len(PNG_SIGNATURE), []
    while pos + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            return ["PNG truncated inside chunk %r" % kind.decode("latin-1")]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return ["PNG chunk %r has a bad CRC" % kind.decode("latin-1")]
        chunks.append((kind, body))
        pos += 12 + length
        if kind == b"IEND":
            break
    if not chunks or chunks[0][0] != b"IHDR" or len(chunks[0][1]) != 13:
        return ["PNG does not start with a 13-byte IHDR chunk"]
    if chunks[-1][0] != b"IEND":
        return ["PNG has no IEND chunk (truncated?)"]
    width, height, depth, colour, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if width == 0 or height == 0:
        return ["PNG is %dx%d" % (width, height)]
    if colour not in PNG_COLOUR_TYPES or depth not in PNG_COLOUR_TYPES[colour][1]:
        return ["PNG has an invalid colour type %d with bit depth %d" % (colour, depth)]
    if compression != 0 or filtering != 0 or interlace not in (0, 1):
        return ["PNG header has unknown compression, filter or interlace method"]
    if colour == 3 and not any(k == b"PLTE" for k, _ in chunks):
        return ["palette PNG without a PLTE chunk"]
    idat = b"".join(body for kind, body in chunks if kind == b"IDAT")
    if not idat:
        return ["PNG has no image data (IDAT)"]
    try:
        raw = zlib.decompress(idat)
    except zlib.error as err:
        return ["PNG image data does not inflate: %s" % err]
    expected = _png_raw_size(width, height, PNG_COLOUR_TYPES[colour][0], depth, interlace == 1)
    if len(raw) != expected:
        return ["PNG image data is %d bytes, its %dx%d header implies %d" % (len(raw), width, height, expected)]
    return []

# ---------------------------------------------------------------- MP3

# bit rates in kbit/s for MPEG-1 and MPEG-2/2.5 layer III, by index
MP3_BITRATES = {1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0],
                2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0]}
MP3_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}
MP3_SAMPLE_RATE = 44100
MP3_MIN_FRAMES = 3


def _mp3_frame(data, pos):
    """(frame length, sample rate) of the MPEG layer III frame header at pos, or None."""
    if pos + 4 > len(data):
        return None
    b1, b2, b3 = data[pos + 1], data[pos + 2], data[pos + 3]
    if data[pos] != 0xFF or (b1 & 0xE0) != 0xE0:
        return None
    version, layer = (b1 >> 3) & 3, (b1 >> 1) & 3
    bitrate_index, rate_index, padding = b2 >> 4, (b2 >> 2) & 3, (b2 >> 1) & 1
    if version == 1 or layer != 1 or rate_index == 3 or bitrate_index in (0, 15):
        return None
    bitrate = MP3_BITRATES[1 if version == 3 else 2][bitrate_index] * 1000
    rate = MP3_RATES[version][rate_index]
    samples = 1152 if version == 3 else 576
    return samples // 8 * bitrate // rate + padding, rate


def check_mp3(data):
    pos = 0
    if data[:3] == b"ID3" and len(data) >= 10:
        size = (data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F)
        pos = 10 + size + (10 if data[5] & 0x10 else 0)
    first = _mp3_frame(data, pos)
    if first is None:
        return ["no MPEG layer III frame header at byte %d" % pos]
    frames, rate = 0, first[1]
    while True:
        frame = _mp3_frame(data, pos)
        if frame is None:
            break
        if frame[1] != rate:
            return ["MP3 changes sample rate at byte %d" % pos]
        frames += 1
        pos += frame[0]
    if frames < MP3_MIN_FRAMES:
        return ["MP3 has only %d valid frame(s)" % frames]
    # Only an ID3v1 tag (128 bytes from "TAG") or a partial last frame may follow.
    rest = data[pos:]
    if rest and not rest.startswith(b"TAG") and len(rest) > 1441:
        return ["MP3 frames stop at byte %d of %d" % (pos, len(data))]
    if rate != MP3_SAMPLE_RATE:
        return ["MP3 is %d Hz, expected %d Hz" % (rate, MP3_SAMPLE_RATE)]
    return []

# ---------------------------------------------------------------- TTF

TTF_REQUIRED_TABLES = {b"cmap", b"head", b"hhea", b"hmtx", b"maxp", b"name"}


def _cmap_chars(cmap):
    """Code points mapped to a glyph other than 0 by the best Unicode subtable."""
    if len(cmap) < 4:
        raise ValueError("cmap table too short")
    (count,) = struct.unpack(">H", cmap[2:4])
    best = None
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, encoding) in ((3, 10), (0, 4), (0, 6)):
            rank = 2
        elif (platform, encoding) in ((3, 1), (0, 3), (0, 0), (0, 1), (0, 2)):
            rank = 1
        else:
            continue
        fmt = struct.unpack(">H", cmap[offset:offset + 2])[0]
        if fmt in (4, 12) and (best is None or rank > best[0]):
            best = (rank, offset, fmt)
    if best is None:
        raise ValueError("no Unicode character map (format 4 or 12)")
    _, offset, fmt = best
    chars = set()
    if fmt == 4:
        seg2 = struct.unpack(">H", cmap[offset + 6:offset + 8])[0]
        ends = offset + 14
        starts = ends + seg2 + 2
        deltas = starts + seg2
        ranges = deltas + seg2
        for s in range(seg2 // 2):
            end, start = (struct.unpack(">H", cmap[p + 2 * s:p + 2 * s + 2])[0] for p in (ends, starts))
            delta = struct.unpack(">h", cmap[deltas + 2 * s:deltas + 2 * s + 2])[0]
            range_offset = struct.unpack(">H", cmap[ranges + 2 * s:ranges + 2 * s + 2])[0]
            for c in range(start, min(end, 0x7F) + 1):
                if range_offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    at = ranges + 2 * s + range_offset + 2 * (c - start)
                    glyph = struct.unpack(">H", cmap[at:at + 2])[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                if glyph:
                    chars.add(c)
    else:
        (groups,) = struct.unpack(">I", cmap[offset + 12:offset + 16])
        for g in range(groups):
            start, end, glyph = struct.unpack(">III", cmap[offset + 16 + 12 * g:offset + 28 + 12 * g])
            for c in range(start, min(end, 0x7F) + 1):
                if glyph + (c - start):
                    chars.add(c)
    return chars


def check_ttf(data):
    if len(data) < 12:
        return ["font file too short"]
    version, count = struct.unpack(">4sH", data[:6])
    if version not in (b"\x00\x01\x00\x00", b"true", b"OTTO"):
        return ["not a TrueType/OpenType font (sfnt version %r)" % version]
    if not 1 <= count <= 100 or 12 + 16 * count > len(data):
        return ["font table directory is damaged (%d tables)" % count]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if offset + length > len(data):
            return ["font table %r runs past the end of the file" % tag.decode("latin-1")]
        tables[tag] = data[offset:offset + length]
    missing = sorted(t.decode("latin-1") for t in TTF_REQUIRED_TABLES - tables.keys())
    if version == b"OTTO":
        if not {b"CFF ", b"CFF2"} & tables.keys():
            missing.append("CFF")
    else:
        missing += [t.decode("latin-1") for t in (b"glyf", b"loca") if t not in tables]
    if missing:
        return ["font lacks table(s) %s" % ", ".join(missing)]
    head = tables[b"head"]
    if len(head) < 54 or head[12:16] != b"\x5f\x0f\x3c\xf5":
        return ["font head table is damaged (bad magic number)"]
    try:
        chars = _cmap_chars(tables[b"cmap"])
    except (ValueError, struct.error) as err:
        return ["font character map is unreadable: %s" % err]
    lacking = [c for c in REQUIRED_CHARS if ord(c) not in chars]
    if lacking:
        return ["font has no glyph for %s" % " ".join(repr(c) for c in lacking)]
    return []

# ---------------------------------------------------------------- particles

PARTICLE_KEYS = [
    "emitterType", "duration", "maxParticles", "particleLifespan", "particleLifespanVariance",
    "angle", "angleVariance", "speed", "speedVariance", "gravityx", "gravityy",
    "radialAcceleration", "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
    "sourcePositionx", "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey",
    "startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
    "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance",
    "blendFuncSource", "blendFuncDestination",
] + ["%s%s" % (prefix, channel)
     for prefix in ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
     for channel in ("Red", "Green", "Blue", "Alpha")]


def check_plist(data, present):
    """Problems of a particle description; `present` is the set of files in assets/."""
    try:
        desc = plistlib.loads(data)
    except Exception as err:  # plistlib raises several unrelated types
        return ["does not parse as a property list: %s" % err], None
    if not isinstance(desc, dict):
        return ["property list is not a dictionary"], None
    problems = []
    missing = [k for k in PARTICLE_KEYS if k not in desc]
    if missing:
        problems.append("lacks key(s) %s" % ", ".join(missing))
    wrong = [k for k in PARTICLE_KEYS if k in desc and (isinstance(desc[k], bool) or not isinstance(desc[k], (int, float)))]
    if wrong:
        problems.append("non-numeric value(s) for %s" % ", ".join(wrong))
    if "textureImageData" in desc:
        problems.append("embeds textureImageData; ship the texture as a PNG file instead")
    texture = desc.get("textureFileName")
    if not isinstance(texture, str) or not texture.endswith(".png"):
        problems.append("textureFileName %r is not a PNG file name" % (texture,))
        texture = None
    elif texture not in present:
        problems.append("texture %s is not in the assets folder" % texture)
        texture = None
    if not problems and desc["maxParticles"] <= 0:
        problems.append("maxParticles must be positive")
    if not problems and desc["particleLifespan"] <= 0:
        problems.append("particleLifespan must be positive")
    return problems, texture

# ---------------------------------------------------------------- the folder


CHECKS = {".png": check_png, ".mp3": check_mp3, ".ttf": check_ttf}


def check_folder(assets, names):
    """(problems, summary) for the folder `assets` against the expected file names."""
    problems = []
    if not assets.is_dir():
        return ["%s: no such folder" % assets], ""
    present = {p.name for p in assets.iterdir()}
    for name in names:
        if name not in present:
            problems.append("%s: missing" % name)
    textures = set()
    for name in names:
        path = assets / name
        if name not in present or not path.is_file():
            continue
        data = path.read_bytes()
        suffix = path.suffix.lower()
        if suffix == ".plist":
            found, texture = check_plist(data, present)
            if texture:
                textures.add(texture)
                if texture not in names:
                    found += ["%s (its texture): %s" % (texture, p) for p in check_png((assets / texture).read_bytes())]
        elif suffix in CHECKS:
            found = CHECKS[suffix](data)
        else:
            found = ["unexpected kind of file"]
        problems += ["%s: %s" % (name, p) for p in found]
    for extra in sorted(present - set(names) - textures - ALWAYS_ALLOWED):
        problems.append("%s: not a file the game loads (not in the asset list, not a particle texture)" % extra)
    if "CREDITS" not in present:
        problems.append("CREDITS: missing (make -C tools/assets credits)")
    files = [p for p in assets.iterdir() if p.is_file()]
    total = sum(p.stat().st_size for p in files)
    sounds = sum(p.stat().st_size for p in files if p.suffix.lower() == ".mp3")
    if total >= MAX_TOTAL_BYTES:
        problems.append("assets/ holds %.2f MB, over the %.0f MB budget" % (total / 1e6, MAX_TOTAL_BYTES / 1e6))
    if sounds > MAX_SOUND_BYTES:
        problems.append("the sounds take %.2f MB, over their %.0f MB budget" % (sounds / 1e6, MAX_SOUND_BYTES / 1e6))
    summary = "%d files, %.2f MB (sounds %.2f MB)" % (len(files), total / 1e6, sounds / 1e6)
    return problems, summary


def read_list(path):
    names = [line.strip() for line in Path(path).read_text(encoding="utf-8").splitlines()]
    return [n for n in names if n and not n.startswith("#")]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("assets", nargs="?", default=str(HERE.parent.parent / "assets"))
    parser.add_argument("--list", default=str(HERE / "assets.txt"))
    args = parser.parse_args(argv)
    names = read_list(args.list)
    problems, summary = check_folder(Path(args.assets), names)
    for p in problems:
        print(p)
    if problems:
        print("%d problem(s) in %s" % (len(problems), args.assets))
        return 1
    print("assets OK: %s" % summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
