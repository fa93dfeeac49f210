"""The voice table and how the puzzle part names get into it.

Run: python3 -m unittest discover -s tools/assets/tests
"""

import array
import sys
import tempfile
import unittest
import wave
from pathlib import Path

ASSETS_TOOLS = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ASSETS_TOOLS))
sys.path.insert(0, str(ASSETS_TOOLS / "audio"))
import check_assets  # noqa: E402
import check_voices  # noqa: E402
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


class SpokenInContextTest(unittest.TestCase):
    def test_bracketed_words_are_kept(self):
        cases = [("Nose", None), ("Index Finger", None),
                 ("your [Shin]", ("your Shin", 1, 2)), ("[Chin] please", ("Chin please", 0, 1)),
                 ("me [Shin] bone", ("me Shin bone", 1, 2)), ("[Chin], please", ("Chin, please", 0, 1)),
                 ("touch your [Index Finger] now", ("touch your Index Finger now", 2, 4)),
                 ("oh, [Toe]!", ("oh, Toe!", 1, 2))]
        for say, expected in cases:
            with self.subTest(say):
                self.assertEqual(make_voices.kept_words(say), expected)

    def test_unclear_brackets_are_refused(self):
        for say in ["[a] and [b]", "[ ]", "[!]", "your [Shin", "your Shin]", "[[Shin]]"]:
            with self.subTest(say), self.assertRaises(ValueError):
                make_voices.kept_words(say)
        with tempfile.NamedTemporaryFile("w", suffix=".tsv") as f:
            f.write("A.mp3\tShin\tyour [Shin\n")
            f.flush()
            with self.assertRaises(SystemExit):
                make_voices.read_table(f.name)

    def test_cut_lands_in_the_quiet_gap_next_to_the_boundary(self):
        # 0.2 s loud, 0.03 s silent from 0.22 s, then loud again; the boundary said 0.2 s.
        rate = 16000
        samples = array.array("h", [8000 if (i // 20) % 2 else -8000 for i in range(rate // 2)])
        for i in range(int(0.22 * rate), int(0.25 * rate)):
            samples[i] = 0
        with tempfile.TemporaryDirectory() as d:
            path = Path(d) / "t.wav"
            with wave.open(str(path), "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(rate)
                w.writeframes(samples.tobytes())
            at = make_voices.quietest_moment(path, 0.2)
            self.assertTrue(0.22 <= at <= 0.25, at)
            # Nothing quiet within reach: the cut stays within the window.
            at = make_voices.quietest_moment(path, 0.1)
            self.assertTrue(0.09 <= at <= 0.165, at)


class RecogniserGrammarTest(unittest.TestCase):
    def test_grammar_allows_exactly_the_texts(self):
        g = check_voices.grammar(["Let's find the missing part!", "Thumb", "thumb", "Index Finger"])
        self.assertIn("public <line> = ( index finger ) | ( let's find the missing part ) | ( thumb );", g)

    def test_dictionary_keeps_every_pronunciation_and_knows_our_extra_words(self):
        source = ["thumb TH AH M\n", "the DH AH\n", "the(2) DH IY\n", "theater TH IY AH T ER\n"]
        self.assertEqual(check_voices.dictionary({"the", "quadricep"}, source).splitlines(),
                         ["quadricep K W AA D R AH S EH P", "the DH AH", "the(2) DH IY"])
        with self.assertRaises(ValueError):
            check_voices.dictionary({"thumb", "larynxes"}, source)

    def test_every_word_of_the_table_has_a_pronunciation(self):
        if not check_voices.DICTIONARY.is_file():
            self.skipTest("no pocketsphinx model here (make -C tools/assets/audio check-deps)")
        rows = make_voices.read_table(ASSETS_TOOLS / "audio" / "voices.tsv")
        with open(check_voices.DICTIONARY, encoding="utf-8") as f:
            check_voices.dictionary({w for r in rows for w in check_voices.words_of(r[1])}, f)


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
