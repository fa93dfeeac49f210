#!/usr/bin/env python3
"""Plays activity 4, single and paired parts, from the menu to the level-complete popup.

Each part's board is read from the screen: the name on the title board, as a child who knows
the body would. The first part is dropped on the wrong board once (it must come back and
nothing may count); every part then goes onto its own board, and its name must show on the
next plate of that board's list.

usage: play_sorting.py DRIVER [SEED]
"""
import sys

from live_driver import LiveDriver, centre, find, find_one, open_activity

PAIRED = {"Arm", "Ear", "Eye", "Foot", "Hand", "Kidney", "Knee", "Leg", "Lungs"}
SINGLE = {"Brain", "Lips", "Liver", "Mouth", "Nose", "Stomach", "Tongue"}


def picture(d):
    shown = [n for n in find(d, type="sprite")
             if n.get("texture", "").startswith("PA1_Parts_") and n["visible"]]
    return shown[0] if len(shown) == 1 else None


def title(d):
    board = find_one(d, texture="PA6_TitleBoard.png")
    return board["children"][0]["text"]


def targets(d):
    """The drop targets, single (the upper one) first."""
    a, b = sorted(find(d, texture="PA6_Dummy.png"), key=lambda n: -n["box"][1])
    return {"single": centre(a), "paired": centre(b)}


def plates(d):
    """The names on the visible plates of each list, in plate order."""
    lists = sorted(find(d, type="scrollView"), key=lambda n: -n["box"][1])
    out = {}
    for kind, view in zip(("single", "paired"), lists):
        shown = sorted((n for n in view["children"][0]["children"] if n["visible"]),
                       key=lambda n: n["tag"])
        out[kind] = [n["children"][0]["text"] for n in shown]
    return out


def play(game):
    """From launch (or the title opened again) to the popup."""
    game.send("wait 5")
    open_activity(game, 4)
    game.send("wait 0.2")
    d = game.dump()
    game.check(d["screen"] == "PlayArea_6" and d["transition"], "activity 4 did not fade in")
    log = [line.split(": ", 1)[1] for line in d["log"] if line.startswith("D/PlayArea_6:")]
    game.send("wait 0.5")
    d = game.dump()
    game.check(d["dispatch"], "input is not on after the fade")
    game.check(len(log) == 16 and sorted(map(int, log)) == list(range(1, 17)),
          f"the logged order is not the sixteen items: {log}")

    seen, placed = [], {"single": [], "paired": []}
    for step in range(16):
        d = game.dump()
        name = title(d)
        game.check(name in PAIRED | SINGLE, f"unknown part {name!r}")
        game.check(name not in seen, f"{name} came twice")
        seen.append(name)
        kind = "paired" if name in PAIRED else "single"
        start = centre(picture(d))
        to = targets(d)
        if step == 0:
            wrong = "single" if kind == "paired" else "paired"
            game.send(f"drag {start[0]} {start[1]} {to[wrong][0]} {to[wrong][1]} 0.4")
            d = game.dump()
            game.check(title(d) == name and centre(picture(d)) == start,
                  "a wrong drop did not send the picture back")
            game.check(plates(d) == placed, "a wrong drop filled a plate")
        game.send(f"drag {start[0]} {start[1]} {to[kind][0]} {to[kind][1]} 0.4")
        placed[kind].append(name)
        game.send("wait 0.1")
        d = game.dump()
        game.check(plates(d) == placed, f"plates {plates(d)}, expected {placed}")

    game.check(picture(d) is None, "the picture still shows after the sixteenth part")
    game.check(not d["dispatch"], "input is still on after the sixteenth part")
    game.send("wait 0.5")
    d = game.dump()
    game.check(d["screen"] == "WellDone_Popup" and d["transition"],
          "the popup did not fade in 0.5 s after the last part")
    print(f"sorted {len(seen)} parts: {', '.join(seen)}")


def main(driver, seed):
    with LiveDriver(driver, seed=seed) as game:
        play(game)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 7)
