#!/usr/bin/env python3
"""Players for the two games that draw a character's body, driven live over the driver.

They open the game from the menu through the character selection, as a child would, and
find what to touch in each dump: the boxes in the panel by their pictures, the places on
the body by the hidden target pieces, the missing part by the one overlay not shown. The
orders are random, so nothing here knows them in advance.

    python3 body_games.py DRIVER puzzle|missing [--shots DIR]

plays the game for both characters on a phone, a tablet and a 720x1280 frame, checking
what the child should see and hear on the way. With --shots (DRIVER being the desktop
player) it plays each character once on a phone and writes screenshots of the game half
done, complete and at the popup into DIR (a phone-shaped frame of 540x1170 pixels, made
smaller with pngquant where it is installed).
"""
import glob
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from live_driver import LiveDriver, centre, find, find_one  # noqa: E402

FRAMES = ["1080x2340", "1536x2048", "720x1280"]
TAP = "tap button (20).mp3"


def on_canvas(node):
    x, y, w, h = node["box"]
    return -1000 < x < 2000 and -1000 < y < 2000


def effects(d):
    return [e["file"] for e in d["effects"]]


class Check:
    def __init__(self, game, what):
        self.game, self.what = game, what

    def __call__(self, ok, message, d=None):
        if not ok:
            tail = "\n".join(self.game.transcript[-12:])
            state = ""
            if d is not None:
                state = f"\nscreen {d['screen']} globals {d['globals']} effects {effects(d)}"
            raise AssertionError(f"{self.what}: {message}{state}\nlast commands:\n{tail}")


def open_game(game, check, activity, character, screen):
    """From launch to the game's first input: the menu, the activity, the character."""
    game.send("wait 5")
    d = game.dump()
    check(d["screen"] == "LevelScreen", "the menu is not up", d)
    button = find_one(d, texture=f"LS_Level_{activity}.png")
    if not 60 < centre(button)[1] < 880:
        game.send("drag 384 200 384 800")
        game.send("wait 1")
        d = game.dump()
        button = find_one(d, texture=f"LS_Level_{activity}.png")
    x, y = centre(button)
    game.send(f"tap {x:.1f} {y:.1f}")
    game.send("wait 1.3")  # the squeeze, then the selection's first second
    d = game.dump()
    check(d["globals"]["SelectedLevel"] == activity, "the menu did not take the activity", d)
    items = [n for n in find(d, type="menuItem") if n.get("texture", "").startswith(f"CS_{character}_")]
    check(len(items) == 1, f"character {character} is not shown once", d)
    x, y = centre(items[0])
    game.send(f"tap {x:.1f} {y:.1f}")
    game.send("wait 0.2")
    d = game.dump()
    check(d["transition"], "choosing a character did not fade onward", d)
    game.send("wait 0.55")  # the fade; the game takes touches from its end
    d = game.dump()
    check(d["screen"] == screen and d["dispatch"], f"{screen} is not up and open", d)
    check(d["globals"]["SelectedCharcter"] == character, "the character was not kept", d)
    return d


def panel(d, character):
    """The parts whose boxes are in the panel and not yet taken: {part: icon node}."""
    out = {}
    for n in range(1, 9):
        for icon in find(d, texture=f"PA4_{character}_Panel_BodyParts_{n}.png"):
            if icon["visible"] and on_canvas(icon):
                out[n] = icon
    return out


def target(d, character, part):
    """The hidden piece that marks the part's place on the body."""
    found = [t for t in find(d, texture=f"PA4_{character}_BodyParts_{part}.png")
             if not t["visible"] and on_canvas(t)]
    if len(found) != 1:
        raise AssertionError(f"part {part}: {len(found)} places on the body")
    return found[0]


def away_from(place):
    """A corner of the canvas where a piece the size of `place` does not overlap it."""
    x, y, w, h = place["box"]
    for cx, cy in ((740, 1000), (740, 60), (30, 60)):  # (30, 1000) is the back button
        if cx + w / 2 < x or cx - w / 2 > x + w or cy + h / 2 < y or cy - h / 2 > y + h:
            return cx, cy
    raise AssertionError("no corner is clear of the place")


def overlay(d, character, part):
    return find_one(d, texture=f"PA4_{character}_Full_BodyParts_{part}.png")


def finish_at_popup(game, check, d):
    check(d["screen"] == "WellDone_Popup", "the popup did not open", d)
    check(d["globals"]["HidePart"] == 1, "the popup did not reset the turn", d)
    game.send("wait 1")
    d = game.dump()
    x, y = centre(find_one(d, texture="WD_Continue.png"))
    game.send(f"tap {x:.1f} {y:.1f}")
    game.send("wait 0.3")
    d = game.dump()
    check(d["screen"] == "LevelScreen", "continue did not return to the menu", d)


def play_puzzle(game, check, character, shot=None, popup_shot=None):
    d = open_game(game, check, 6, character, "PlayArea_4")
    boxes = panel(d, character)
    check(len(boxes) == 4, f"the panel shows {len(boxes)} boxes, not 4", d)
    placed = []
    wrong_done = False
    while len(placed) < 8:
        boxes = panel(d, character)
        check(len(boxes) == min(4, 8 - len(placed)), f"{len(boxes)} boxes after {len(placed)} parts", d)
        part = min(boxes)
        x, y = centre(boxes[part])
        if not wrong_done:
            # Dropped where it cannot touch its place: back into its box, without a sound.
            wx, wy = away_from(target(d, character, part))
            game.send(f"drag {x:.1f} {y:.1f} {wx:.1f} {wy:.1f} 0.3")
            d = game.dump()
            check(effects(d) == [TAP], "a wrong drop made a sound or none at the pick-up", d)
            check(part in panel(d, character), "a wrong drop did not put the piece back", d)
            wrong_done = True
        slot_of = {n: tuple(icon["box"][:2]) for n, icon in panel(d, character).items()}
        tx, ty = centre(target(d, character, part))
        game.send(f"drag {x:.1f} {y:.1f} {tx:.1f} {ty:.1f} 0.3")
        game.send("wait 0.35")
        d = game.dump()
        placed.append(part)
        check(overlay(d, character, part)["visible"], f"part {part} does not show in place", d)
        after = panel(d, character)
        check(part not in after, f"part {part}'s box is still in the panel", d)
        # Only the slot just left may have changed hands.
        for n, at in slot_of.items():
            if n != part:
                check(n in after and tuple(after[n]["box"][:2]) == at, f"box {n} moved", d)
        newcomers = [n for n in after if n not in slot_of]
        check(len(newcomers) == (1 if len(placed) <= 4 else 0), "the refill is wrong", d)
        if newcomers:
            check(tuple(after[newcomers[0]]["box"][:2]) == slot_of[part], "the newcomer is not in the slot left", d)
        if len(placed) == 4 and shot:
            game.send(f"shot {shot}-half.png")
    check(sorted(placed) == list(range(1, 9)), "not every part was placed", d)
    game.send("wait 1.0")  # the big burst at 0.5 s
    if shot:
        game.send(f"shot {shot}-done.png")
    d = game.dump()
    check("cheer.mp3" in effects(d), "no cheer after the eighth part", d)
    check(d["screen"] == "PlayArea_4", "the popup came too early", d)
    game.send("wait 1.0")
    d = game.dump()
    if popup_shot:
        game.send(f"shot {popup_shot}")
    finish_at_popup(game, check, d)


def play_missing(game, check, character, shot=None, popup_shot=None):
    d = open_game(game, check, 5, character, "PlayArea_5")
    for turn in range(1, 9):
        check(d["screen"] == "PlayArea_5" and d["globals"]["HidePart"] == turn, f"turn {turn} is not up", d)
        hidden = [n for n in range(1, 9) if not overlay(d, character, n)["visible"]]
        check(len(hidden) == 1, f"{len(hidden)} parts missing", d)
        missing = hidden[0]
        boxes = panel(d, character)
        check(len(boxes) == 4 and missing in boxes, f"the panel does not offer part {missing}", d)
        if turn == 4 and shot:
            game.send(f"shot {shot}-half.png")
        wrong = min(n for n in boxes if n != missing)
        x, y = centre(boxes[wrong])
        game.send(f"tap {x:.1f} {y:.1f}")
        d = game.dump()
        check(TAP not in effects(d), "a wrong box answered", d)
        x, y = centre(boxes[missing])
        game.send(f"tap {x:.1f} {y:.1f}")
        d = game.dump()
        check(effects(d) == [TAP] and not d["dispatch"], "the right box did not answer", d)
        game.send("wait 0.5")
        d = game.dump()
        check(f"PA4_Sound_{missing}.mp3" in effects(d), "the part's name was not spoken", d)
        check(overlay(d, character, missing)["visible"], "the part is not in place", d)
        game.send("wait 1.8")  # the turn ends 2.3 s after the tap
        d = game.dump()
        if turn < 8:
            check(d["transition"], "the next turn did not fade in", d)
            game.send("wait 0.5")
            d = game.dump()
            check(d["dispatch"], "the next turn takes no touches", d)
        else:
            check(d["globals"]["HidePart"] == 9 and d["screen"] == "PlayArea_5", "the end is wrong", d)
    game.send("wait 0.5")
    d = game.dump()
    check(d["transition"], "the popup did not fade in", d)
    game.send("wait 0.5")
    d = game.dump()
    if popup_shot:
        game.send(f"shot {popup_shot}")
    finish_at_popup(game, check, d)


def main():
    driver, which = sys.argv[1], sys.argv[2]
    shots = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--shots" else None
    play = play_puzzle if which == "puzzle" else play_missing
    name = "body-puzzle" if which == "puzzle" else "missing-part"
    # Shots on a phone-shaped frame at half a phone's pixels, so the pictures stay small.
    runs = [(c, "540x1170") for c in (1, 2)] if shots else [(c, f) for f in FRAMES for c in (1, 2)]
    for seed, (character, frame) in enumerate(runs, 3):
        with LiveDriver(driver, seed=seed, extra=("--frame", frame)) as game:
            check = Check(game, f"{name}, character {character}, {frame}")
            shot = popup = None
            if shots:
                shot = os.path.join(shots, f"{name}-{character}")
                # The popup is the same whoever played: one picture of it is enough.
                popup = os.path.join(shots, f"{name}-popup.png") if character == 1 else None
            play(game, check, character, shot, popup)
        print(f"{name}: character {character} on {frame} played to the popup and back")
    if shots and shutil.which("pngquant"):
        for f in glob.glob(os.path.join(shots, f"{name}-*.png")):
            subprocess.run(["pngquant", "--quality=65-90", "--speed", "1", "--force",
                            "--output", f, f], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
