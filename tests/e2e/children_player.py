#!/usr/bin/env python3
"""Two children share the device. From a fresh settings file a grown-up adds a second child in
the corner's children list (a picture, then a name typed on the screen's letters); the first
child plays the alphabet's first word, the second a memory game, each picked on "Who is
playing?" from the menu's small picture. Each sees only her own figures in the corner, and
the second child gets scanning. After a restart the title hands over to "Who is playing?",
where taps stay taps although one child scans; each child picked brings her own options and
her own figures. The first child's keys stay today's keys; the second's are behind
"Child_2.".

    children_player.py DRIVER
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from alphabet_player import play_word  # noqa: E402
from corner_player import figures, play_memory, tap  # noqa: E402
from live_driver import LiveDriver, find, find_one, open_activity  # noqa: E402


def to_corner(game):
    game.send("open GrownUpsCorner")
    game.send("wait 1.2")
    return game.dump()


def to_children(game):
    tap(game, find_one(to_corner(game), name="children"))
    game.send("wait 1.2")
    d = game.dump()
    game.check(d["screen"] == "GrownUpsChildren", f"the children's list, not {d['screen']}")
    return d


def add_child(game, picture, name):
    tap(game, find_one(to_children(game), name="add_child"))
    game.send("wait 0.4")
    tap(game, find_one(game.dump(), name=f"choice_{picture}"))
    game.send("wait 0.4")
    for letter in name.upper():
        tap(game, find_one(game.dump(), name=f"letter_{letter}"))
    d = game.dump()
    typed = find_one(d, name="name_typed")["text"]
    game.check(typed == name + "_", f"the typed name reads {typed!r}")
    tap(game, find_one(d, name="name_done"))
    game.send("wait 1.2")
    return game.dump()


def pick(game, place):
    """From the menu: the playing child's picture, then the picture of the child at `place`."""
    d = game.dump()
    if d["screen"] == "LevelScreen":
        tap(game, find_one(d, name="playing_child"))
        game.send("wait 1.6")
        d = game.dump()
    game.check(d["screen"] == "WhoIsPlaying", f"who is playing, not {d['screen']}")
    tap(game, find_one(d, name=f"child_{place}"))
    game.send("wait 1.6")
    d = game.dump()
    game.check(d["screen"] == "LevelScreen", f"the pick opens the menu, not {d['screen']}")
    playing = [c["place"] for c in d["children"] if c["playing"]]
    game.check(playing == [place], f"child {place} plays, not {playing}")
    return d


def main(driver):
    driver = os.path.abspath(driver)
    with tempfile.TemporaryDirectory() as tmp:
        os.chdir(tmp)
        settings = "settings"
        with LiveDriver(driver, seed=3, extra=("--settings", settings)) as game:
            game.send("wait 5")
            d = game.dump()
            game.check(d["screen"] == "LevelScreen" and "children" not in d,
                       "one child goes straight to the menu, and the dump lists no children")
            d = add_child(game, 2, "Ben")
            rows = [n["text"] for n in find(d, type="label") if n["name"].startswith("child_name_")]
            game.check(rows == ["Child 1\n(shown, plays now)", "Ben"], f"the rows read {rows}")
            game.check([(c["place"], c["picture"], c["name"]) for c in d["children"]] ==
                       [(1, 1, ""), (2, 2, "Ben")], f"the dump's children: {d['children']}")

            game.send("open LevelScreen")
            game.send("wait 1.2")
            open_activity(game, 3)
            game.send("wait 1.2")
            play_word(game, 1)
            tap(game, find_one(game.dump(), texture="LS_Backbtn.png"))
            game.send("wait 1.2")
            pick(game, 2)
            play_memory(game)

            first = figures(to_corner(game))
            game.check(first["figures_7"].startswith("Memory: 1 game finished") and
                       first["figures_3"] == "Alphabet: not played yet",
                       f"Ben's corner shows only his memory game: {first}")
            heading = find_one(game.dump(), name="heading_figures")["text"]
            game.check(heading == "What Ben has done", f"the heading reads {heading!r}")
            tap(game, find_one(to_children(game), name="child_1"))
            game.send("wait 1.2")
            one = figures(game.dump())
            game.check(one["figures_3"].startswith("Alphabet: 1 word finished") and
                       one["figures_7"] == "Memory: not played yet",
                       f"the first child's corner shows only her word: {one}")

            # Ben gets scanning, the last thing of this run: from now on his taps are switches.
            tap(game, find_one(to_children(game), name="child_2"))
            game.send("wait 1.2")
            tap(game, find_one(game.dump(), name="option_scanning_change"))
            game.send("wait 0.5")
            d = game.dump()
            game.check(d["scanMillis"] == 1000, f"Ben scans: {d['scanMillis']}")
            game.check(d["settings"].get("Child_2.Access_Scan_Millis") == 1000 and
                       "Access_Scan_Millis" not in d["settings"],
                       "the scanning is Ben's own key, the first child's keys untouched")
            game.check(d["settings"]["PA8_Open_Level"] == 2 and
                       d["settings"]["Child_2.PA8_Open_Level"] == 1,
                       "each child keeps her own alphabet level")

        with LiveDriver(driver, seed=4, extra=("--settings", settings)) as game:
            game.send("wait 4.1")
            d = game.dump()
            game.check(d["screen"] == "WhoIsPlaying", f"the title hands over to {d['screen']}")
            game.check(d["scanMillis"] == 1000, "the pictures scan for the child who scans")
            game.send("wait 1.0")
            d = pick(game, 1)
            game.check(d["scanMillis"] == 0, "the first child plays by touch")
            game.check(figures(to_corner(game)) == one, "the first child's figures after a restart")
            game.send("open LevelScreen")
            game.send("wait 1.2")
            d = pick(game, 2)
            game.check(d["scanMillis"] == 1000, "Ben's scanning comes with his pick")
            game.check(figures(to_corner(game)) == first, "Ben's figures after a restart")
        print("two children, each with her own progress and options, before and after a restart")


if __name__ == "__main__":
    main(sys.argv[1])
