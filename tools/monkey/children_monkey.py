#!/usr/bin/env python3
"""Random input where two children share the device: seeded runs of taps, drags, keys and
switch presses from the menu (the monkey's events, a child picked at launch), over a settings
file in which the first child is at the alphabet's third word and the second, who scans, has
finished a memory game. After every few events it checks that the grown-ups' corner and its
children's list were never reached, that the children are the same two with the same pictures,
and that every figure or flag that changed belongs to the child playing; at the end of each run,
that neither child lost anything.

  children_monkey.py DRIVER [--runs N] [--events N] [--seed N]
"""
import argparse
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kill_trials  # noqa: E402
import monkey  # noqa: E402

SETTINGS = """vantorik-settings 1
int Child_2.Access_Scan_Millis 1000
int Child_2.GC_Finished_7 1
int Child_2.GC_Last_Played_7 29968351
int Child_2.PA8_Open_Level 1
int Child_2.Picture 4
bool FirstTimeCome false
int GC_Finished_3 2
int GC_Last_Played_3 29968367
bool PA15Indication true
int PA8_Open_Level 3
bool PG_FirstTimeLaunch true
bool PG_FirstTimeLaunch2 true
end
"""
CORNER = {"GrownUpsCorner", "GrownUpsChildren"}  # the gate may be reached, not passed


def owner(key):
    """The place of the child a key belongs to, or None for the device's keys."""
    if key.startswith("Child_") and key[7:8] == ".":
        return int(key[6]) if kill_trials.is_own(key[8:]) else None
    return 1 if kill_trials.is_own(key) else None


def playing(dump):
    return {c["place"] for c in dump.get("children", []) if c["playing"]}


def check(before, after):
    if after["screen"] in CORNER:
        return f"random input reached {after['screen']}"
    kids = [(c["place"], c["picture"]) for c in after.get("children", [])]
    if kids != [(1, 1), (2, 4)]:
        return f"the children are now {kids}"
    if before is None:
        return None
    who = playing(before) | playing(after)
    for key in set(before["settings"]) | set(after["settings"]):
        if before["settings"].get(key) == after["settings"].get(key):
            continue
        place = owner(key)
        if place is not None and place not in who:
            return f"{key} changed while child {sorted(who)} played"
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("driver")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--events", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="vantorik-children-")
    problems = []
    try:
        for run in range(args.runs):
            seed = args.seed + run
            path = os.path.join(work, f"settings-{run}")
            with open(path, "w") as f:
                f.write(SETTINGS)
            start = kill_trials.read_settings(path)
            rng = random.Random(seed)
            game = monkey.Game(args.driver, seed, "1080x2340", path, ("--child", str(1 + run % 2)))
            down, dump, previous = set(), None, None
            switches, screens = 0, set()
            game.send("wait 5")
            for i in range(args.events):
                for line in monkey.make_event(rng, dump, down):
                    game.send(line)
                if i % monkey.DUMP_EVERY == monkey.DUMP_EVERY - 1:
                    dump = game.ask("dump")
                    problem = check(previous, dump)
                    if problem:
                        problems.append(f"run {run} (seed {seed}), event {i}: {problem}")
                        break
                    if previous and playing(previous) != playing(dump):
                        switches += 1
                    screens.add(dump["screen"])
                    previous = dump
            game.close()
            lost = kill_trials.check_kept(start, kill_trials.read_settings(path))
            if lost:
                problems.append(f"run {run} (seed {seed}): {lost}")
            print(f"run {run}: {args.events} events from child {1 + run % 2}, {switches} changes "
                  f"of child, {len(screens)} screens"
                  f"{', ' + problems[-1] if problems and problems[-1].startswith(f'run {run}') else ''}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"children monkey: {args.runs} runs of {args.events} events: {len(problems)} problems")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
