#!/usr/bin/env python3
"""Kills the game at random moments while it writes its settings, many times over, and
checks after every kill that the file on disk is whole and that nothing written before is
lost. Half the trials start from no file (the first launch writes its defaults), half go on
from the file the last trial left, playing random input (the alphabet and the sorting game
store their progress and hints as they go).

--mode link plays the same through a settings path that is a symbolic link to a file in
another folder: the link must stay a link to it, and the file it leads to must be whole.
--mode import kills the game while it takes another device's file (--import-settings) at its
start: the file on disk is then the old one or the imported one, whole, never a mix.

  kill_trials.py DRIVER [--trials N] [--seed N] [--dir DIR] [--mode plain|link|import]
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
    ap.add_argument("--mode", choices=("plain", "link", "import"), default="plain")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    work = args.dir or tempfile.mkdtemp(prefix="vantorik-kills-")
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "settings")
    # Where the bytes are: the settings path itself, or the file its link leads to.
    real = os.path.join(work, "elsewhere", "kept") if args.mode == "link" else path
    if args.mode == "link":
        os.makedirs(os.path.dirname(real), exist_ok=True)
        if not os.path.islink(path):
            os.symlink(os.path.relpath(real, work), path)
    screens = monkey.screens_of(args.driver)
    before = {}
    lost = corrupted = 0
    started = time.time()
    for trial in range(args.trials):
        fresh = trial % 2 == 0
        if fresh and os.path.exists(real):
            os.remove(real)
            before = {}
        command = [args.driver, "--script", "-", "--seed", str(trial), "--settings", path]
        imported = None
        if args.mode == "import":
            imported = {"PA8_Open_Level": rng.randint(1, 26), f"GC_Finished_{rng.randint(1, 7)}":
                        rng.randint(0, 99), "PG_FirstTimeLaunch": True}
            other = os.path.join(work, "from-another-device")
            with open(other, "w") as f:
                f.write("vantorik-settings 1\n" + "".join(
                    f"{'bool' if v is True else 'int'} {k} {'true' if v is True else v}\n"
                    for k, v in imported.items()) + "end\n")
            command += ["--import-settings", other]
        proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, text=True)
        try:
            down = set()
            # An import is judged alone: no input after it that could write more.
            for i in range(0 if imported else rng.randint(0, 400)):
                lines = ([f"open {rng.choice(screens)}", "wait 1"] if i % 60 == 0
                         else monkey.make_event(rng, None, down))
                proc.stdin.write("\n".join(lines) + "\n")
            proc.stdin.flush()
        except BrokenPipeError:
            pass
        time.sleep(rng.uniform(0, 0.04 if fresh or imported else 0.3))
        proc.kill()
        proc.wait()
        if args.mode == "link" and (not os.path.islink(path)
                                    or os.path.realpath(path) != os.path.realpath(real)):
            corrupted += 1
            print(f"trial {trial}: the settings path is no longer the link")
            os.remove(path)
            os.symlink(os.path.relpath(real, work), path)
        if not os.path.exists(real):
            continue  # killed before its first write: a first launch next time
        try:
            after = read_settings(real)
        except (ValueError, UnicodeDecodeError) as e:
            corrupted += 1
            print(f"trial {trial}: the settings file is damaged: {e}")
            os.remove(real)
            before = {}
            continue
        if imported is not None:
            # The old file, or the new one whole (with the first-launch flags it lacked).
            taken = dict(imported, PG_FirstTimeLaunch2=True, FirstTimeCome=False)
            if after != before and after != taken:
                lost += 1
                print(f"trial {trial}: neither the old file nor the imported one: {after}")
        else:
            problem = check_kept(before, after)
            if problem:
                lost += 1
                print(f"trial {trial}: {problem}")
        before = after
    leftovers = [f for f in os.listdir(os.path.dirname(real)) if ".damaged" in f]
    print(f"kill trials ({args.mode}): {args.trials} kills in {time.time() - started:.0f} s: "
          f"{corrupted} damaged files, {lost} lost values, {len(leftovers)} damaged copies kept "
          "aside")
    return 1 if corrupted or lost or leftovers else 0


if __name__ == "__main__":
    sys.exit(main())
