#!/usr/bin/env python3
"""Plays the same seeded games on two builds of the driver and compares what they answer.

    same_draws.py REFERENCE_DRIVER OTHER_DRIVER [--keep DIR]

A driver is a program, or the wasm build's vantorik-driver.js, which runs under node. Every
order the game draws from a seed (the body games', the sorting game's, the memory deal, the
grown-ups' gate), the character selection into the missing part, the sorting game, the memory
cards and both body games played to their popups, and a burst's particles must come out the
same on both, dump for dump and field for
field (tests/e2e/compare_dumps.py names the first field that differs). --keep DIR keeps both
builds' answers in DIR/reference and DIR/other.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from compare_dumps import compare

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SEEDS = (1, 2, 3, 7)


def scripts():
    """(name, script, seed) of each script run."""
    orders = os.path.join(HERE, "draws", "orders.script")
    selection = os.path.join(HERE, "character-selection.script")
    burst = os.path.join(HERE, "draws", "alphabet-burst.script")
    runs = [(f"orders.seed{s}", orders, s) for s in SEEDS]
    runs += [(f"character-selection.seed{s}", selection, s) for s in SEEDS]
    runs.append(("alphabet-burst.seed7", burst, 7))
    return runs


def players():
    """(name, player, arguments) of each live player run: it reads the screen from each dump,
    so it plays whatever order was drawn, and the dumps it was given are compared."""
    return [("play_sorting.seed7", "play_sorting.py", ["7"]),
            ("play_memory.seed7", "play_memory.py", ["7"]),
            ("body_games.puzzle", "body_games.py", ["puzzle"]),
            ("body_games.missing", "body_games.py", ["missing"])]


def program(driver, folder):
    """A program the players can start like the native driver."""
    if not driver.endswith(".js"):
        return os.path.abspath(driver)
    wrapper = os.path.join(folder, "vantorik-driver-node")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write(f'#!/bin/sh\nexec node {json.dumps(os.path.abspath(driver))} "$@"\n')
    os.chmod(wrapper, 0o755)
    return wrapper


def play(driver, out_dir):
    """Runs every script and player on one driver, keeping its answers in out_dir; the
    failures, one line each."""
    os.makedirs(out_dir, exist_ok=True)
    failures = []
    for name, script, seed in scripts():
        proc = subprocess.run([driver, "--script", script, "--seed", str(seed)], cwd=ROOT,
                              capture_output=True, text=True, timeout=600)
        if proc.returncode != 0:
            failures.append(f"{driver} {name}: exit {proc.returncode}\n{proc.stderr[-2000:]}")
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write(proc.stdout)
    for name, player, args in players():
        env = dict(os.environ, VANTORIK_DUMP_RECORD=os.path.join(out_dir, name))
        proc = subprocess.run([sys.executable, os.path.join(HERE, player), driver, *args],
                              cwd=ROOT, env=env, capture_output=True, text=True, timeout=600)
        if proc.returncode != 0:
            failures.append(f"{driver} {name}: exit {proc.returncode}\n"
                            f"{(proc.stdout + proc.stderr)[-2000:]}")
    return failures


def live_particles(folder):
    """How many live particles the answers of the burst name (a burst that drew nothing
    would compare equal and prove nothing)."""
    count = 0
    with open(os.path.join(folder, "alphabet-burst.seed7"), encoding="utf-8") as f:
        for line in f:
            answer = json.loads(line)
            for system in answer.get("particles", []):
                count += len(system["live"])
    return count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reference")
    parser.add_argument("other")
    parser.add_argument("--keep")
    args = parser.parse_args()
    for driver in (args.reference, args.other):
        if not os.path.isfile(driver):
            print(f"no driver at {driver}: `make build-debug` builds the native one, "
                  "`make web` the wasm one")
            return 1
    with tempfile.TemporaryDirectory(prefix="vantorik-same-draws-") as scratch:
        keep = args.keep or scratch
        ref_dir, other_dir = os.path.join(keep, "reference"), os.path.join(keep, "other")
        failures = play(program(args.reference, scratch), ref_dir)
        failures += play(program(args.other, scratch), other_dir)
        if failures:
            print("\n".join(failures))
            return 1
        particles = live_particles(ref_dir)
        if particles == 0:
            print("the burst showed no particles: nothing of its draws was compared")
            return 1
        problems = compare(ref_dir, other_dir)
        if problems:
            print(f"{args.other} draws otherwise than {args.reference}:")
            print("\n".join("  " + p for p in problems))
            return 1
        print(f"the same answers from both builds: {len(os.listdir(ref_dir))} files of dumps, "
              f"{particles} particles of a burst")
        return 0


if __name__ == "__main__":
    sys.exit(main())
