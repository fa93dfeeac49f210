#!/usr/bin/env python3
"""Kills the game at random moments while it writes its settings, many times over, and
checks after every kill that the file on disk is whole and that nothing written before is
lost. Half the trials start from no file (the first launch writes its defaults), half go on
from the file the last trial left, playing random input (the alphabet and the sorting game
store their progress and hints as they go).

  kill_trials.py DRIVER [--trials N] [--seed N] [--dir DIR]
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import monkey  # noqa: E402

HEADER, FOOTER = "vantorik-settings 1", "end"


def read_settings(path):
    """The values of a clean settings file, or raises ValueError saying what is wrong."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-8", "strict")
    lines = text.split("\n")
    if lines[-1] != "":
        raise ValueError("no newline at the end")
    lines = lines[:-1]
    if not lines or lines[0] != HEADER or lines[-1] != FOOTER:
        raise ValueError("header or end line missing")
    values = {}
    for line in lines[1:-1]:
        kind, key, value = line.split(" ")
        if kind == "bool" and value in ("true", "false"):
            values[key] = value == "true"
        elif kind == "int" and -2**31 <= int(value) < 2**31:
            values[key] = int(value)
        else:
            raise ValueError(f"bad line {line!r}")
    return values


def check_kept(before, after):
    """Nothing the game wrote before is gone: keys stay, one-time flags stay true."""
    for key, value in before.items():
        if key not in after:
            return f"{key} was lost"
        if value is True and after[key] is not True:
            return f"{key} went from true to {after[key]}"
    if after.get("PG_FirstTimeLaunch2") and not 1 <= after.get("PA8_Open_Level", 0) <= 27:
        return f"PA8_Open_Level is {after.get('PA8_Open_Level')} after the first launch"
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("driver")
    ap.add_argument("--trials", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--dir")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    work = args.dir or tempfile.mkdtemp(prefix="vantorik-kills-")
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "settings")
    screens = monkey.screens_of(args.driver)
    before = {}
    lost = corrupted = 0
    started = time.time()
    for trial in range(args.trials):
        fresh = trial % 2 == 0
        if fresh and os.path.exists(path):
            os.remove(path)
            before = {}
        proc = subprocess.Popen([args.driver, "--script", "-", "--seed", str(trial),
                                 "--settings", path], stdin=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
        try:
            down = set()
            for i in range(rng.randint(0, 400)):
                lines = ([f"open {rng.choice(screens)}", "wait 1"] if i % 60 == 0
                         else monkey.make_event(rng, None, down))
                proc.stdin.write("\n".join(lines) + "\n")
            proc.stdin.flush()
        except BrokenPipeError:
            pass
        time.sleep(rng.uniform(0, 0.04 if fresh else 0.3))
        proc.kill()
        proc.wait()
        if not os.path.exists(path):
            continue  # killed before its first write: a first launch next time
        try:
            after = read_settings(path)
        except (ValueError, UnicodeDecodeError) as e:
            corrupted += 1
            print(f"trial {trial}: the settings file is damaged: {e}")
            os.remove(path)
            before = {}
            continue
        problem = check_kept(before, after)
        if problem:
            lost += 1
            print(f"trial {trial}: {problem}")
        before = after
    leftovers = [f for f in os.listdir(work) if ".damaged" in f]
    print(f"kill trials: {args.trials} kills in {time.time() - started:.0f} s: {corrupted} damaged "
          f"files, {lost} lost values, {len(leftovers)} damaged copies kept aside")
    return 1 if corrupted or lost or leftovers else 0


if __name__ == "__main__":
    sys.exit(main())
