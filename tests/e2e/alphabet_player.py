#!/usr/bin/env python3
"""Plays the alphabet like a child would, from what each dump shows: the draggable letters
(the dark red labels) are carried onto the pale boxes of the same letter, word after word,
through the popups, to the last popup and back to the activity menu.

Three runs, each from its own settings file: a fresh install (from "Arms"), a stored 13
(from "Mouth"), and a stored 27, left when the game was closed on the last popup, which
starts the alphabet over. After every word the stored level must be the next one.

    alphabet_player.py DRIVER
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from live_driver import LiveDriver, centre, find, find_one  # noqa: E402

FONT = "Cocogoose Pro-trial.ttf"
DRAGGABLE = "#94291e"
EMPTY_BOX = "#718bac"
WORDS = ["Arms", "Brain", "Chest", "Digestivesystem", "Ear", "Foot", "Gums", "Hand",
         "Indexfinger", "Jaw", "Kidney", "Lungs", "Mouth", "Nose", "Ovary", "Palm", "Quadricep",
         "Ribs", "Stomach", "Teeth", "knUckle", "Vein", "Wrist", "larynX", "bellY",
         "horiZontalextension"]


def on_screen(node):
    """Shown and on the canvas (the given letter's copy is parked far off it)."""
    x, y, w, h = node["box"]
    return node["visible"] and -w < x < 768 and -h < y < 1024


def expect(condition, what, game):
    if not condition:
        print("\n".join(game.transcript[-40:]), file=sys.stderr)
        raise AssertionError(what)


def board_word(d):
    """The word of the board on show, read from its guide letters (in word order)."""
    return "".join(n["text"] for n in find(d, font=FONT) if n["color"] != DRAGGABLE
                   and n["fontSize"] != 60)


def play_word(game, level):
    d = game.dump()
    expect(d["screen"] == "PlayArea8_ABCD", f"level {level}: the board, not {d['screen']}", game)
    expect(d["globals"]["SelectedPart"] == level, f"the board of level {level}", game)
    word = WORDS[level - 1]
    expect(board_word(d) == word, f"level {level} spells {board_word(d)}", game)
    pair = find_one(d, font=FONT, fontSize=60)["text"]
    expect(pair == chr(64 + level) + chr(96 + level), f"level {level} shows {pair}", game)
    for _ in range(len(word) + 5):
        letters = [n for n in find(d, font=FONT, color=DRAGGABLE) if on_screen(n)]
        if not letters:
            break
        letter = letters[0]
        boxes = [n for n in find(d, font=FONT, color=EMPTY_BOX)
                 if n["name"] == letter["name"] and n["tag"] != 10]
        expect(boxes, f"level {level}: no empty box for {letter['name']}", game)
        (x1, y1), (x2, y2) = centre(letter), centre(boxes[0])
        game.send(f"drag {x1:.1f} {y1:.1f} {x2:.1f} {y2:.1f} 0.3")
        game.send("wait 0.7")
        d = game.dump()
        expect(d["screen"] == "PlayArea8_ABCD", f"level {level}: left the board early", game)
    expect(not [n for n in find(d, font=FONT, color=DRAGGABLE) if on_screen(n)],
           f"level {level}: letters left over", game)
    # The word hops, is spoken and stored; the board is left 2.0 s after the hops begin.
    game.send(f"wait {0.1 * len(word) + 0.6}")
    d = game.dump()
    sounds = [e["file"] for e in d["effects"]]
    expect(f"PA15_Sound_{level}.mp3" in sounds, f"level {level}: the word was not spoken", game)
    expect(d["settings"]["PA8_Open_Level"] == level + 1,
           f"level {level}: stored {d['settings']['PA8_Open_Level']}", game)
    game.send("wait 1.6")
    d = game.dump()
    popup = level % 4 == 3 or level == 26
    expect(d["screen"] == ("PA8_WellDone_Popup" if popup else "PlayArea8_ABCD"),
           f"after level {level}: {d['screen']}", game)
    game.send("wait 0.6")
    if popup:
        d = game.dump()
        expect(not d["transition"] and d["dispatch"], "the popup takes input", game)
        button = find_one(d, texture="WD_Continue.png")
        x, y = centre(button)
        game.send(f"tap {x:.1f} {y:.1f}")
        game.send("wait 1.2")  # the next board (or the menu) at once, its input after 1 s


def open_alphabet(game):
    game.send("wait 5")  # the title screen, then the menu
    d = game.dump()
    expect(d["screen"] == "LevelScreen", "the menu", game)
    x, y = centre(find_one(d, texture="LS_Level_3.png"))
    game.send(f"tap {x:.1f} {y:.1f}")
    game.send("wait 0.8")


def run(driver, settings, first, expect_log=False):
    with LiveDriver(driver, seed=3, extra=("--settings", settings)) as game:
        open_alphabet(game)
        d = game.dump()
        mended = [line for line in d["log"] if "PlayArea8_ABCD" in line]
        expect(len(mended) == (1 if expect_log else 0), f"log: {mended}", game)
        expect(d["settings"]["PA8_Open_Level"] == first, "the stored level as opened", game)
        for level in range(first, 27):
            play_word(game, level)
        # Continue after Z: 1 stored and the menu; the next visit starts at "Arms".
        d = game.dump()
        expect(d["screen"] == "LevelScreen", f"after Z: {d['screen']}", game)
        expect(d["settings"]["PA8_Open_Level"] == 1, "1 stored after Z", game)
        game.send("wait 1")
        x, y = centre(find_one(d, texture="LS_Level_3.png"))
        game.send(f"tap {x:.1f} {y:.1f}")
        game.send("wait 1.2")
        d = game.dump()
        expect(d["screen"] == "PlayArea8_ABCD" and board_word(d) == "Arms", "Arms again", game)


def stored(path, level):
    with open(path, "w") as f:
        f.write("vantorik-settings 1\nbool PG_FirstTimeLaunch true\nbool PG_FirstTimeLaunch2 true\n"
                f"int PA8_Open_Level {level}\nbool PA15Indication true\nend\n")


def main():
    driver = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "fresh")
        run(driver, fresh, 1)
        print("fresh install: all 26 words, the popups and back to the menu")
        thirteen = os.path.join(tmp, "thirteen")
        stored(thirteen, 13)
        run(driver, thirteen, 13)
        print("stored 13: from Mouth to the end")
        closed = os.path.join(tmp, "closed")
        stored(closed, 27)
        run(driver, closed, 1, expect_log=True)
        print("stored 27: starts over at Arms, with one log line")


if __name__ == "__main__":
    main()
