#!/usr/bin/env python3
"""One driver process plays every activity to its end, round after round, and its memory
must not grow with the rounds (a driver that QA keeps running for hours stays flat).

    long_run.py DRIVER [--rounds N]

Each activity starts from the title, opened again (`open MainScreen`), and is played by the
e2e player of that activity: flash cards and the five senses by the learning-cards script
with its checks, the alphabet's 26 words, sorting, the body puzzle and find the missing part
for both characters, the memory cards. The resident memory is read after every round; from
the fourth round on (the pictures, fonts and sounds have all been seen by then) it may not
grow by more than GROWTH_LIMIT. Without the trimming of reported effects and log lines the
driver grew by about 40 KB a round.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import alphabet_player  # noqa: E402
import body_games  # noqa: E402
import play_memory  # noqa: E402
import play_sorting  # noqa: E402
import run_script  # noqa: E402
from live_driver import LiveDriver  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SETTLED_ROUND = 4
GROWTH_LIMIT = 200 * 1024  # bytes over the rounds after SETTLED_ROUND


def resident_bytes(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("no VmRSS")


def from_title(game):
    game.send("open MainScreen")


def learning_cards(game):
    path = os.path.join(HERE, "learning-cards.script")
    lines = open(path, encoding="utf-8").read().splitlines()
    dumps = []
    for command in run_script.commands(lines):
        if command == "dump":
            dumps.append(game.dump())
        else:
            game.send(command)
    game.check(run_script.check_dumps(path, lines, dumps) is not None, "the learning cards")


def alphabet(game):
    alphabet_player.open_alphabet(game)
    level = game.dump()["globals"]["SelectedPart"]
    for word in range(level, 27):
        alphabet_player.play_word(game, word)


def body_game(play):
    def run(game):
        for character in (1, 2):
            from_title(game)
            play(game, body_games.Check(game, f"character {character}"), character)
    return run


ACTIVITIES = [
    ("flash cards and five senses", learning_cards),
    ("alphabet", alphabet),
    ("sorting", play_sorting.play),
    ("body puzzle", body_game(body_games.play_puzzle)),
    ("missing part", body_game(body_games.play_missing)),
    ("memory", play_memory.play),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("driver")
    ap.add_argument("--rounds", type=int, default=20)
    args = ap.parse_args()
    sizes = []
    with tempfile.TemporaryFile("w+") as errors, \
            LiveDriver(args.driver, seed=5, errors=errors) as game:
        for round_number in range(1, args.rounds + 1):
            for name, play in ACTIVITIES:
                from_title(game)
                try:
                    play(game)
                except AssertionError as error:
                    raise AssertionError(f"round {round_number}, {name}: {error}") from error
            game.dump()  # every round ends reported, as a QA tool's would
            sizes.append(resident_bytes(game.proc.pid))
            print(f"round {round_number}: {sizes[-1] / 1e6:.2f} MB resident", flush=True)
    if len(sizes) > SETTLED_ROUND:
        growth = sizes[-1] - sizes[SETTLED_ROUND - 1]
        print(f"growth from round {SETTLED_ROUND} to {len(sizes)}: {growth / 1024:.0f} KB")
        if growth > GROWTH_LIMIT:
            print(f"the driver grows with the rounds (limit {GROWTH_LIMIT // 1024} KB)")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
