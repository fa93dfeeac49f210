"""check_assets.py finds each kind of damage in an otherwise good assets folder.

Run: python3 -m unittest discover -s tools/assets/tests
"""

import plistlib
import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import check_assets  # noqa: E402


def png(width=4, height=3, colour=6, depth=8, rows=None):
    channels = {0: 1, 2: 3, 6: 4}[colour]
    if rows is None:
        rows = height
    raw = b"".join(b"\0" + bytes(width * channels * depth // 8) for _ in range(rows))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def mp3(frames=6, rate_index=0, version_bits=0b11):
    # MPEG-1 layer III, 128 kbit/s, 44.1 kHz when rate_index is 0: 417-byte frames
    header = bytes([0xFF, 0xE0 | version_bits << 3 | 0b010 | 1, 0x90 | rate_index << 2, 0x64])
    length = 1152 // 8 * 128000 // [44100, 48000, 32000][rate_index]
    return (header + bytes(length - 4)) * frames


def ttf(chars=range(0x20, 0x7F), drop_table=None, head_magic=b"\x5f\x0f\x3c\xf5"):
    chars = sorted(chars)
    # cmap format 4: one segment per character, glyph = code (delta 0), then the 0xFFFF end segment
    ends, starts = chars + [0xFFFF], chars + [0xFFFF]
    seg2 = 2 * len(ends)
    sub = struct.pack(">HHHHHHH", 4, 0, 0, seg2, 0, 0, 0)
    sub += b"".join(struct.pack(">H", e) for e in ends) + b"\0\0"
    sub += b"".join(struct.pack(">H", s) for s in starts)
    sub += b"".join(struct.pack(">h", 1 if s == 0xFFFF else 0) for s in starts)
    sub += bytes(seg2)
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    head = bytes(12) + head_magic + bytes(38)
    tables = {b"cmap": cmap, b"head": head, b"hhea": bytes(36), b"hmtx": bytes(4), b"maxp": bytes(6),
              b"name": bytes(6), b"glyf": bytes(4), b"loca": bytes(4)}
    tables.pop(drop_table, None)
    out = struct.pack(">4sHHHH", b"\x00\x01\x00\x00", len(tables), 0, 0, 0)
    offset = 12 + 16 * len(tables)
    directory, body = b"", b""
    for tag, data in tables.items():
        directory += struct.pack(">4sIII", tag, 0, offset + len(body), len(data))
        body += data + bytes(-len(data) % 4)
    return out + directory + body


def particle(**changes):
    desc = {k: 1.0 for k in check_assets.PARTICLE_KEYS}
    desc.update(blendFuncSource=770, blendFuncDestination=771, textureFileName="particle_star.png")
    for key, value in changes.items():
        if value is None:
            desc.pop(key)
        else:
            desc[key] = value
    return plistlib.dumps(desc)


GOOD = {
    "Pic.png": png(),
    "Voice.mp3": mp3(),
    "Font.ttf": ttf(),
    "Burst.plist": particle(),
    "particle_star.png": png(8, 8),
    "CREDITS": b"credits\n",
}
LISTED = ["Pic.png", "Voice.mp3", "Font.ttf", "Burst.plist"]

# (what is changed, files replaced (None removes), words the report must contain)
DAMAGE = [
    ("listed file missing", {"Voice.mp3": None}, "Voice.mp3: missing"),
    ("unlisted file", {"notes.txt": b"x"}, "notes.txt: not a file the game loads"),
    ("CREDITS missing", {"CREDITS": None}, "CREDITS: missing"),
    ("PNG signature", {"Pic.png": b"GIF89a" + png()[6:]}, "bad signature"),
    ("PNG cut short", {"Pic.png": png()[:-20]}, "Pic.png: PNG truncated"),
    ("PNG bit flipped", {"Pic.png": png()[:40] + bytes([png()[40] ^ 1]) + png()[41:]}, "bad CRC"),
    ("PNG data shorter than header", {"Pic.png": png(rows=2)}, "header implies"),
    ("PNG bad depth", {"Pic.png": png(colour=2, depth=4)}, "invalid colour type"),
    ("MP3 garbage", {"Voice.mp3": b"RIFF" + bytes(2000)}, "no MPEG layer III frame header"),
    ("MP3 after ID3 garbage", {"Voice.mp3": b"ID3\x03\0\0\0\0\0\x10" + bytes(16) + b"junk" + mp3()}, "no MPEG layer III"),
    ("MP3 48 kHz", {"Voice.mp3": mp3(rate_index=1)}, "48000 Hz, expected 44100"),
    ("MP3 one frame", {"Voice.mp3": mp3(frames=1)}, "only 1 valid frame"),
    ("MP3 frames then junk", {"Voice.mp3": mp3() + b"\0" * 5000}, "frames stop at byte"),
    ("TTF not a font", {"Font.ttf": b"wOFF" + bytes(100)}, "not a TrueType/OpenType font"),
    ("TTF without glyf", {"Font.ttf": ttf(drop_table=b"glyf")}, "lacks table(s) glyf"),
    ("TTF bad head", {"Font.ttf": ttf(head_magic=b"\0\0\0\0")}, "bad magic number"),
    ("TTF without slash", {"Font.ttf": ttf(c for c in range(0x20, 0x7F) if c != ord("/"))}, "no glyph for '/'"),
    ("plist unparsable", {"Burst.plist": b"<plist><dict><key>a</key>"}, "does not parse"),
    ("plist key missing", {"Burst.plist": particle(gravityy=None)}, "lacks key(s) gravityy"),
    ("plist text value", {"Burst.plist": particle(speed="fast")}, "non-numeric value(s) for speed"),
    ("plist embedded texture", {"Burst.plist": particle(textureImageData="H4sI")}, "embeds textureImageData"),
    ("plist texture missing", {"particle_star.png": None}, "texture particle_star.png is not in the assets folder"),
    ("plist texture damaged", {"particle_star.png": b"\x89PNG\r\n\x1a\n"}, "particle_star.png (its texture)"),
    ("plist no particles", {"Burst.plist": particle(maxParticles=0)}, "maxParticles must be positive"),
]


class CheckFolderTest(unittest.TestCase):
    def check(self, replaced=None, names=LISTED):
        with tempfile.TemporaryDirectory() as tmp:
            files = dict(GOOD)
            files.update(replaced or {})
            for name, data in files.items():
                if data is not None:
                    (Path(tmp) / name).write_bytes(data)
            return check_assets.check_folder(Path(tmp), names)

    def test_good_folder_passes(self):
        problems, summary = self.check()
        self.assertEqual(problems, [])
        self.assertTrue(summary.startswith("%d files" % len(GOOD)), summary)

    def test_each_kind_of_damage_is_reported(self):
        for what, replaced, expected in DAMAGE:
            with self.subTest(what):
                problems, _ = self.check(replaced)
                self.assertTrue(any(expected in p for p in problems), "%s not in %s" % (expected, problems))

    def test_other_png_layouts_decode(self):
        for what, data in [("grey 16-bit", png(5, 7, colour=0, depth=16)), ("RGB", png(9, 2, colour=2)),
                           ("1 pixel", png(1, 1))]:
            with self.subTest(what):
                self.assertEqual(check_assets.check_png(data), [])

    def test_size_budgets(self):
        for attr, expected in (("MAX_TOTAL_BYTES", "over the"), ("MAX_SOUND_BYTES", "sounds take")):
            with self.subTest(attr):
                saved = getattr(check_assets, attr)
                setattr(check_assets, attr, 1000)
                try:
                    problems, _ = self.check()
                finally:
                    setattr(check_assets, attr, saved)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_missing_folder(self):
        problems, _ = check_assets.check_folder(Path("/nonexistent/assets"), LISTED)
        self.assertEqual(problems, ["/nonexistent/assets: no such folder"])


class RepositoryListTest(unittest.TestCase):
    def test_list_names_only_kinds_the_checker_knows(self):
        names = check_assets.read_list(check_assets.HERE / "assets.txt")
        self.assertEqual(len(names), len(set(names)), "a file is listed twice")
        odd = [n for n in names if Path(n).suffix.lower() not in (".png", ".mp3", ".ttf", ".plist")]
        self.assertEqual(odd, [])


if __name__ == "__main__":
    unittest.main()
