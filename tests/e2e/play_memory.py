#!/usr/bin/env python3
"""Plays activity 7, memory cards, from the menu to the level-complete popup.

The pairs are found from the screen: each face-up card (hidden until turned) holds its
picture, numbered by its tag. The player first turns two cards that differ (they must turn
back, with input off for 1.2 s), then turns every pair.

usage: play_memory.py DRIVER [SEED]
"""
import sys
from collections import defaultdict

from live_driver import LiveDriver, centre, find, open_activity


def cards(d):
    """Every card as (where to tap, picture number, face up)."""
    out = []
    for face in find(d, texture="PA7_OpenCard.png"):
        (picture,) = face["children"]
        out.append((centre(face), picture["tag"], face["visible"]))
    return out


def play(game):
    """From launch (or the title opened again) to the popup."""
    game.send("wait 5")
    open_activity(game, 7)
    game.send("wait 0.2")
    d = game.dump()
    game.check(d["screen"] == "PlayArea_7" and d["transition"], "activity 7 did not fade in")
    game.send("wait 0.5")
    d = game.dump()
    game.check(d["dispatch"], "input is not on after the fade")

    deck = cards(d)
    pairs = defaultdict(list)
    for where, picture, up in deck:
        game.check(not up, "a card lies face up at the start")
        pairs[picture].append(where)
    game.check(len(deck) == 24 and len(pairs) == 12 and all(len(p) == 2 for p in pairs.values()),
          f"not twelve pictures twice each: {dict(pairs)}")
    slots = {where for where, _, _ in deck}
    game.check(len(slots) == 24, "two cards share a slot")

    # Two different pictures: they wiggle and turn back, and input waits 1.2 s.
    (a, _), (b, _) = list(pairs.values())[0], list(pairs.values())[1]
    game.send(f"tap {a[0]} {a[1]}")
    game.send(f"tap {b[0]} {b[1]}")
    game.send("wait 1.1")
    game.check(not game.dump()["dispatch"], "input came back before 1.2 s")
    game.send("wait 0.2")
    d = game.dump()
    game.check(d["dispatch"], "input is not back 1.2 s after a wrong pair")
    game.check(not any(up for _, _, up in cards(d)), "a wrong pair stayed face up")

    for n, (picture, (first, second)) in enumerate(pairs.items(), 1):
        game.send(f"tap {first[0]} {first[1]}")
        game.send(f"tap {second[0]} {second[1]}")
        game.send("wait 0.5")
        d = game.dump()
        up = sorted(p for _, p, shown in cards(d) if shown)
        game.check(len(up) == 2 * n and picture in up, f"pair {n} (picture {picture}) not kept")
        sparkles = [e["file"] for e in d["effects"] if e["file"] == "tool_particle.mp3"]
        game.check(len(sparkles) == 2, f"pair {n} gave {len(sparkles)} sparkle sounds")
        if n < 12:
            game.check(d["dispatch"], f"input is off after pair {n}")

    game.check(not d["dispatch"], "input is still on after the twelfth pair")
    game.send("wait 0.45")
    game.check(game.dump()["screen"] == "PlayArea_7", "the popup came before 1.0 s")
    game.send("wait 0.1")
    d = game.dump()
    game.check(d["screen"] == "WellDone_Popup" and not d["transition"],
          "the popup did not replace the board 1.0 s after the last pair")
    print(f"found {len(pairs)} pairs: pictures {sorted(pairs)}")


def main(driver, seed):
    with LiveDriver(driver, seed=seed) as game:
        play(game)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 7)
