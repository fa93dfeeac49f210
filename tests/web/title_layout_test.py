#!/usr/bin/env python3
"""The page's early title is the game's: what stage.py reads from the game's headers and writes
into the page (the background, the words' design points, the tall-frame rule, the words' height
and the group's growth) is what the driver's first title frame holds, on a tall phone and on a
tablet. A title moved or sized in the game but not in what the page is told fails here, and a
value stage.py cannot read stops staging.

    python3 title_layout_test.py DRIVER
"""
import json
import os
import runpy
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STAGE = runpy.run_path(os.path.join(ROOT, "platform", "web", "stage.py"))
DRIVER = None
# A phone over twice as tall as wide, and a tablet.
FRAMES = ["1080x2340", "1536x2048"]


def first_dump(frame):
    out = subprocess.run([DRIVER, "--script", "-", "--seed", "1", "--frame", frame],
                         input="dump\n", capture_output=True, text=True, timeout=60, check=True)
    return json.loads(out.stdout.splitlines()[0])


def sprites(node):
    """(sprite, its parent) for every sprite of the tree."""
    for child in node.get("children", []):
        if child["type"] == "sprite":
            yield child, node
        yield from sprites(child)


class TitleLayout(unittest.TestCase):
    def test_the_page_is_told_the_title_the_game_draws(self):
        layout = STAGE["title_layout"](os.path.join(ROOT, "game"))
        for frame in FRAMES:
            with self.subTest(frame=frame):
                dump = first_dump(frame)
                self.assertEqual(dump["screen"], "MainScreen")
                tall = dump["globals"]["ratio"] >= layout["tallRatio"]
                self.assertEqual(tall, frame == FRAMES[0], "the phone is the tall frame")
                high = layout["tallHigh"] if tall else layout["high"]
                grown = layout["tallGrowth"] if tall else 1
                drawn = {s["texture"]: (s, parent) for s, parent in sprites(dump["tree"])}
                self.assertEqual(drawn[layout["background"]][0]["pos"], [384, 512])
                for name, x, y in layout["words"]:
                    word, group = drawn[name]
                    self.assertEqual(word["pos"], [x, y], name)
                    self.assertAlmostEqual(word["scale"][0], 1, places=5, msg=name)
                    self.assertAlmostEqual(word["scale"][1], high, places=5, msg=name)
                    for axis in (0, 1):
                        self.assertAlmostEqual(group["scale"][axis], grown, places=5, msg=name)

    def test_a_value_it_cannot_read_stops_staging(self):
        game = os.path.join(ROOT, "game")
        for path, line in [("menus/TitleLayout.hpp", "kTallGrowth"),
                           ("app/ScreenProfile.hpp", "kTallScale_XY"),
                           ("menus/TitleLayout.hpp", "MS_Title_2.png")]:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as copy:
                for kept in ("menus/TitleLayout.hpp", "app/ScreenProfile.hpp"):
                    os.makedirs(os.path.dirname(os.path.join(copy, kept)), exist_ok=True)
                    shutil.copyfile(os.path.join(game, kept), os.path.join(copy, kept))
                with open(os.path.join(copy, path), encoding="utf-8") as f:
                    text = f.read()
                with open(os.path.join(copy, path), "w", encoding="utf-8") as f:
                    f.write("\n".join(l for l in text.split("\n") if line not in l))
                with self.assertRaises(SystemExit) as stopped:
                    STAGE["title_layout"](copy)
                self.assertIn(path, str(stopped.exception.code))


if __name__ == "__main__":
    DRIVER = sys.argv.pop(1)
    unittest.main()
