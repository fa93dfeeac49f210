#!/usr/bin/env python3
"""How stage.py plans the browser's packs from the game's sources, on a small game of its own:
numbered patterns, a header's source followed, a screen opened by the table's name, a particle
file's picture, the menu's pictures apart from its fonts and from the screens it opens, a file
shared by two activities in the first one's pack, an activity with nothing new and no pack, the
screens' waits, and a name with no file refused.

    python3 pack_plan_test.py
"""
import os
import runpy
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STAGE = runpy.run_path(os.path.join(ROOT, "platform", "web", "stage.py"))

GAME = {
    "ScreenRows.cpp": """
        {"MainScreen", &MainScreen::createScene},
        {"LevelScreen", &LevelScreen::createScene},
        {"Cheracter_Selection", &Cheracter_Selection::createSceneOverMenu},
        activity("Cards", &Cards::createScene, 1, "LS_Level_1.png", "Cards"),
        {.className = "CardPage", .createScene = &CardPage::createScene, .partOf = 1},
        activity("Puzzle", &Puzzle::createScene, 2, "LS_Level_2.png", "Puzzle", true),
        activity("Missing", &Missing::createScene, 3, "LS_Level_3.png", "Missing", true),
        {"Praise", &Praise::createScene},
    """,
    "app/ScreenTable.hpp": 'inline constexpr const char* Praise = "Praise";\n',
    "menus/MainScreen.cpp": '"MS_BG.png"\n',
    "menus/LevelScreen.cpp": ('#include "game/menus/Cheracter_Selection.hpp"\n'
                              '"LS_Level_%d.png" "Font.ttf"\n'),
    "menus/WhoIsPlaying.cpp": '"BG.png"\n',
    "app/GameApplication.cpp": '#include "game/app/Globals.hpp"\n"Sheet.png"\n',
    "app/Globals.hpp": '"White.png"\n',
    "menus/Cheracter_Selection.hpp": "",
    "menus/Cheracter_Selection.cpp": '"CS_%d.png"\n',
    "learning/Cards.cpp": '#include "game/learning/CardPage.hpp"\n"BG.png"\n',
    "learning/CardPage.hpp": "",
    "learning/CardPage.cpp": '#include "game/tables/Cards.hpp"\n',
    "tables/Cards.hpp": "",
    "tables/Cards.cpp": '"Card_%d_%d.png" "Font.ttf"\n',
    "body/Puzzle.cpp": '#include "game/body/Board.hpp"\nScreen::Praise\n',
    "body/Missing.cpp": '#include "game/body/Board.hpp"\n',
    "body/Board.hpp": "",
    "body/Board.cpp": '"Body_%d.png"\n',
    "feedback/Praise.cpp": '"WD_Popup.png" "Burst.plist"\n',
}
ASSETS = ["MS_BG.png", "LS_Level_1.png", "LS_Level_2.png", "LS_Level_3.png", "Font.ttf",
          "BG.png", "Sheet.png", "CS_1.png", "CS_2.png", "Card_1_1.png", "Card_2_10.png",
          "Body_1.png", "Body_2.png", "WD_Popup.png", "Burst.plist", "spark.png", "Unused.png",
          "White.png", "Voice.mp3"]


class PackPlan(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.game = os.path.join(self.dir.name, "game")
        self.assets = os.path.join(self.dir.name, "assets")
        for path, text in GAME.items():
            os.makedirs(os.path.dirname(os.path.join(self.game, path)), exist_ok=True)
            with open(os.path.join(self.game, path), "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(self.assets)
        for name in ASSETS:
            with open(os.path.join(self.assets, name), "w", encoding="utf-8") as f:
                f.write("<string>spark.png</string>" if name.endswith(".plist") else name)

    def tearDown(self):
        self.dir.cleanup()

    def test_each_file_in_the_first_pack_whose_screens_ask_for_it(self):
        packs, waits = STAGE["plan_packs"](self.game, self.assets)
        self.assertEqual([(stem, sorted(names)) for stem, names, _ in packs], [
            ("vantorik-title", ["MS_BG.png"]),
            # The menu's own pictures and those of the screens it may show first, with what
            # they include short of other screens (the selection it opens waits for its own);
            # their font in a small pack right after.
            ("vantorik-menu", ["BG.png", "LS_Level_1.png", "LS_Level_2.png", "LS_Level_3.png",
                               "Sheet.png", "White.png"]),
            ("vantorik-words", ["Font.ttf"]),
            # Through the header it includes to that header's source and the table it reads.
            ("vantorik-1", ["Card_1_1.png", "Card_2_10.png"]),
            # The selection with the first body game; the popup it opens and its burst's picture.
            ("vantorik-2", ["Body_1.png", "Body_2.png", "Burst.plist", "CS_1.png", "CS_2.png",
                            "WD_Popup.png", "spark.png"]),
            # The second body game brings nothing new: no pack. What no screen names comes last.
            ("vantorik", ["Unused.png"]),
        ])
        self.assertEqual(waits, {"MainScreen": 0, "LevelScreen": 1, "Cheracter_Selection": 4,
                                 "Cards": 3, "CardPage": 3, "Puzzle": 4, "Missing": 4,
                                 "Praise": 4})

    def test_a_name_without_its_file_stops_the_staging(self):
        with open(os.path.join(self.game, "body/Board.cpp"), "a", encoding="utf-8") as f:
            f.write('"Nowhere.png"\n')
        with self.assertRaises(SystemExit) as stop:
            STAGE["plan_packs"](self.game, self.assets)
        self.assertIn("Nowhere.png", str(stop.exception))


if __name__ == "__main__":
    unittest.main()
