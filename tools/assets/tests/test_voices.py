"""The voice table and how the puzzle part names get into it.

Run: python3 -m unittest discover -s tools/assets/tests
"""

import sys
import tempfile
import unittest
from pathlib import Path

ASSETS_TOOLS = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ASSETS_TOOLS))
sys.path.insert(0, str(ASSETS_TOOLS / "audio"))
import check_assets  # noqa: E402
import make_voices  # noqa: E402
import sync_part_names  # noqa: E402

NOT_SPOKEN = {"Ostrelin_BGMusic.mp3", "tap button.mp3", "tap button (20).mp3", "tool_particle.mp3", "cheer.mp3"}
NAMES = ["Head", "Chest", "Tummy", "Neck", "Right Arm", "Left Arm", "Right Leg", "Left Leg"]


class VoiceTableTest(unittest.TestCase):
    def test_table_covers_every_spoken_file_of_the_asset_list(self):
        listed = {n for n in check_assets.read_list(ASSETS_TOOLS / "assets.txt") if n.endswith(".mp3")}
        table = {row[0] for row in make_voices.read_table(ASSETS_TOOLS / "audio" / "voices.tsv")}
        self.assertEqual(sorted(listed - NOT_SPOKEN - table), [], "listed sounds with no text")
        self.assertEqual(sorted(table - listed), [], "texts for files the game does not load")

    def test_malformed_rows_are_refused(self):
        for what, text in [("no text", "A.mp3\t\n"), ("not an mp3", "A.wav\tHello\n"),
                           ("too many columns", "A.mp3\tHi\tHi\tHi\n"), ("listed twice", "A.mp3\tHi\nA.mp3\tHo\n")]:
            with self.subTest(what), tempfile.NamedTemporaryFile("w", suffix=".tsv") as f:
                f.write("# file\ttext\n" + text)
                f.flush()
                with self.assertRaises(SystemExit):
                    make_voices.read_table(f.name)

    def test_respelling_is_spoken_but_text_kept(self):
        with tempfile.NamedTemporaryFile("w", suffix=".tsv") as f:
            f.write("A.mp3\tEyeBrow\tEyebrow\nB.mp3\tNose\n")
            f.flush()
            self.assertEqual(make_voices.read_table(f.name),
                             [("A.mp3", "EyeBrow", "Eyebrow"), ("B.mp3", "Nose", "Nose")])


class PartNamesTest(unittest.TestCase):
    def test_accepted_shapes(self):
        shapes = {
            "number to name": {str(i): n for i, n in enumerate(NAMES, 1)},
            "number to object": {str(i): {"name": n} for i, n in enumerate(NAMES, 1)},
            "list": list(NAMES),
            "list of objects, any order": [{"part": i, "name": n} for i, n in reversed(list(enumerate(NAMES, 1)))],
            "under parts": {"parts": list(NAMES)},
            "one list per character": {"1": list(NAMES), "2": list(NAMES)},
        }
        for what, data in shapes.items():
            with self.subTest(what):
                self.assertEqual(sync_part_names.part_names(data), dict(enumerate(NAMES, 1)))

    def test_a_missing_part_is_an_error(self):
        for what, data in [("seven names", NAMES[:7]), ("empty name", NAMES[:3] + [" "] + NAMES[4:]),
                           ("no names at all", {"version": 1}),
                           ("characters disagree", {"1": list(NAMES), "2": ["Face"] + NAMES[1:]})]:
            with self.subTest(what), self.assertRaises(ValueError):
                sync_part_names.part_names(data)

    def test_sync_rewrites_only_the_puzzle_rows(self):
        table = "# header\nPA4_Sound_2.mp3\tOld\nPA1_Sound_1_1.mp3\tNostril\nPA4_Sound_1.mp3\tOld\n"
        names = dict(enumerate(["head"] + NAMES[1:], 1))
        lines = sync_part_names.sync(table, names).splitlines()
        self.assertEqual(lines[:4], ["# header", "PA4_Sound_2.mp3\tChest", "PA1_Sound_1_1.mp3\tNostril",
                                     "PA4_Sound_1.mp3\tHead"])
        self.assertEqual(lines[4:], ["PA4_Sound_%d.mp3\t%s" % (i, n) for i, n in enumerate(NAMES, 1) if i > 2])


if __name__ == "__main__":
    unittest.main()
