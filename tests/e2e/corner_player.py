#!/usr/bin/env python3
"""Plays what a child does in an afternoon, then reads it back in the grown-ups' corner: the
alphabet's first word, one memory game and one deck of flash cards to its last card, from a
fresh settings file. The corner is reached from the menu's settings panel through the gate,
passed the written way (three named shapes touched in their order, the fourth held until the
written number of small copies shows, then let go). A second start on the same settings file
shows the same figures, and so does the gate passed with keys alone (the three pressed, the
fourth picked up and let go at the number).

    corner_player.py DRIVER
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from alphabet_player import play_word  # noqa: E402
from live_driver import LiveDriver, centre, find, find_one, open_activity  # noqa: E402
from play_memory import cards  # noqa: E402

FIGURES = ["figures_%d" % a for a in range(1, 8)] + ["figures_categories", "alphabet_level"]


def tap(game, node):
    x, y = centre(node)
    game.send(f"tap {x:.1f} {y:.1f}")


def play_memory(game):
    open_activity(game, 7)
    game.send("wait 1.2")
    pairs = {}
    for where, picture, _ in cards(game.dump()):
        pairs.setdefault(picture, []).append(where)
    for first, second in pairs.values():
        game.send(f"tap {first[0]} {first[1]}")
        game.send(f"tap {second[0]} {second[1]}")
        game.send("wait 0.5")
    game.send("wait 1.2")
    d = game.dump()
    game.check(d["screen"] == "WellDone_Popup", f"memory ends in the popup, not {d['screen']}")
    game.send("wait 1.0")
    tap(game, find_one(game.dump(), texture="WD_Continue.png"))
    game.send("wait 1.2")


def play_deck(game):
    open_activity(game, 1)
    game.send("wait 1.2")
    tap(game, find_one(game.dump(), texture="PA1_LS_Item_1.png"))
    game.send("wait 1.8")
    d = game.dump()
    game.check(d["screen"] == "PlayArea_1", f"the Face deck, not {d['screen']}")
    for _ in range(8):  # nine cards
        tap(game, find_one(d, texture="PA1_Nextbtn.png"))
        game.send("wait 1.1")
        d = game.dump()
    counter = [n["text"] for n in find(d, type="label") if re.fullmatch(r"\d+/\d+", n.get("text", ""))]
    game.check(counter == ["9/9"], f"the deck's last card, not {counter}")
    tap(game, find_one(d, texture="PA1_Backbtn.png"))
    game.send("wait 1.2")
    tap(game, find_one(game.dump(), texture="LS_Backbtn.png"))
    game.send("wait 1.2")


NUMBERS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5}
WORDS = re.compile(r"touch the (\w+), the (\w+), the (\w+)\. Then hold the (\w+) until (\w+) small")
KEYS = re.compile(r"press the (\w+), the (\w+), the (\w+), then the (\w+), and press again at "
                  r"(\w+) small")


def through_the_gate(game):
    d = game.dump()
    game.check(d["screen"] == "LevelScreen", f"the menu, not {d['screen']}")
    tap(game, find_one(d, texture="LS_Setting_Btn.png"))
    game.send("wait 0.6")
    tap(game, find_one(game.dump(), name="grown_ups"))
    game.send("wait 1.6")
    d = game.dump()
    game.check(d["screen"] == "GrownUpsGate", f"the gate, not {d['screen']}")
    words = find_one(d, name="instruction")["text"]
    *shapes, number = WORDS.search(words).groups()
    at = [centre(find_one(d, name=name)) for name in shapes]
    for x, y in at[:-1]:
        game.send(f"tap {x:.1f} {y:.1f}")
        game.send("wait 0.5")
    x, y = at[-1]
    game.send(f"down {x:.1f} {y:.1f} 0")
    # The copies come one a second: let go half way into the written number's second.
    game.send(f"wait {NUMBERS[number] + 0.5}")
    game.check(game.dump()["screen"] == "GrownUpsGate", "the gate opened before letting go")
    game.send(f"up {x:.1f} {y:.1f} 0")
    game.send("wait 1.2")
    d = game.dump()
    game.check(d["screen"] == "GrownUpsCorner", f"the written way opens the corner: {d['screen']}")
    return d


def focus_on(game, wanted):
    """Presses Tab until the focus is on the node `wanted(node)` picks; the dump after."""
    for _ in range(20):
        d = game.dump()
        focused = find(d, focused=True)
        if focused and wanted(focused[0]):
            return d
        game.send("key tab")
    raise AssertionError("the focus never came to the node wanted")


def through_the_gate_by_keys(game):
    """The gate the keys' way: three shapes pressed, the fourth picked up and let go."""
    game.send("open GrownUpsGate")
    game.send("wait 1.2")
    d = game.dump()
    *shapes, number = KEYS.search(find_one(d, name="keys_hint")["text"]).groups()
    for name in shapes:
        focus_on(game, lambda n, name=name: n.get("name") == name)
        game.send("key enter")
    game.send(f"wait {NUMBERS[number] + 0.5}")
    game.send("key enter")
    game.send("wait 1.2")
    d = game.dump()
    game.check(d["screen"] == "GrownUpsCorner", f"keys alone open the corner: {d['screen']}")
    return d


def figures(d):
    return {name: find_one(d, name=name)["text"] for name in FIGURES}


def main(driver):
    driver = os.path.abspath(driver)
    with tempfile.TemporaryDirectory() as tmp:
        # The corner shows the settings file's path, so the driver is given the same one on
        # every run and every processor: a name in the folder it is started from.
        os.chdir(tmp)
        settings = "settings"
        with LiveDriver(driver, seed=5, extra=("--settings", settings)) as game:
            game.send("wait 5")
            open_activity(game, 3)
            game.send("wait 1.2")
            play_word(game, 1)
            tap(game, find_one(game.dump(), texture="LS_Backbtn.png"))
            game.send("wait 1.2")
            play_memory(game)
            play_deck(game)
            shown = figures(through_the_gate(game))

        played = r", last played 24 Dec 2026, 09:\d\d"
        expected = {
            "figures_1": r"Body Parts: 1 deck seen to the end" + played,
            "figures_2": r"Five Senses: not played yet",
            "figures_3": r"Alphabet: 1 word finished" + played,
            "figures_7": r"Memory: 1 game finished" + played,
            "figures_categories": r"Flash-card decks opened: Face 1, Leg & Foot 0, Arm & Hand 0, "
                                  r"Body 0, Fingers 0",
            "alphabet_level": r'Alphabet: next word 2 of 26, "Brain"',
        }
        for name, pattern in expected.items():
            if not re.fullmatch(pattern, shown[name]):
                raise AssertionError(f"{name}: {shown[name]!r} does not read {pattern!r}")
        print("\n".join(shown[n] for n in FIGURES))

        with LiveDriver(driver, seed=6, extra=("--settings", settings)) as game:
            game.send("wait 5")
            again = figures(through_the_gate(game))
            if again != shown:
                raise AssertionError(f"after a restart the corner shows {again}, not {shown}")
            print("the same figures after a restart on the same settings file")
            by_keys = figures(through_the_gate_by_keys(game))
            if by_keys != shown:
                raise AssertionError(f"through the keys' way the corner shows {by_keys}")
            print("keys alone pass the gate")


if __name__ == "__main__":
    main(sys.argv[1])
