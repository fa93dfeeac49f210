#!/usr/bin/env python3
"""Presses per activity without touch: each activity played from the menu to its end and back
by the keys player of tests/e2e, moving the focus by Tab only, by the arrows only, with one
scanning switch and with two switches, against the taps a finger needs for the same play.

    python3 bench/press_counts.py DRIVER [WxH]

Counts every key sent (a switch press is one); the taps are the same play's presses and
pick-ups, a pick-up and its drop counting as one drag. The activities are those of
tests/e2e/keys_player.py without its deliberate wrong moves: flash cards (category 2, to its
last card and back), the five senses, the alphabet's first five words, the sorting game,
memory (every pair known), find the missing part and the body puzzle (character 1).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import keys_player as kp  # noqa: E402
from live_driver import LiveDriver  # noqa: E402

GAMES = [
    ("flash cards", kp.play_cards),
    ("five senses", kp.play_senses),
    ("alphabet, 5 words", kp.play_alphabet),
    ("single & paired", kp.play_sorting),
    ("memory", kp.play_memory),
    ("missing part", kp.play_missing),
    ("body puzzle", lambda k: kp.play_puzzle(k, 1)),
]
WAYS = [("tab", "Tab only", []), ("arrows", "arrows only", []),
        ("switch", "one switch", ["--scan", "0.5"]), ("two", "two switches", ["--two-switches"])]


def play(driver, frame, way, extra, game):
    with LiveDriver(driver, seed=7, extra=["--frame", frame, *extra]) as live:
        k = kp.Keys(live, way=way, mistakes=False)
        try:
            game(k)
        except (AssertionError, RuntimeError) as e:
            return None, None, str(e).splitlines()[0][:60]
        return k.presses, k.taps, ""


def main():
    driver = sys.argv[1]
    frame = sys.argv[2] if len(sys.argv) > 2 else "1080x2340"
    print(f"press counts, {driver}, frame {frame}, {time.strftime('%Y-%m-%d')}")
    print("| activity | taps | " + " | ".join(w[1] for w in WAYS) + " |")
    print("| --- | --- |" + " --- |" * len(WAYS))
    for name, game in GAMES:
        cells, taps = [], None
        for way, _, extra in WAYS:
            presses, t, why = play(driver, frame, way, extra, game)
            taps = taps or t
            cells.append(str(presses) if presses is not None else f"— ({why})")
        print(f"| {name} | {taps} | " + " | ".join(cells) + " |", flush=True)


if __name__ == "__main__":
    main()
