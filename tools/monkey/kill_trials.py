#!/usr/bin/env python3
"""Kills the game at random moments while it writes its settings, many times over, and
checks after every kill that the file on disk is whole and that nothing written before is
lost. Half the trials start from no file (the first launch writes its defaults), half go on
from the file the last trial left, playing random input (the alphabet and the sorting game
store their progress and hints as they go). Every trial that goes on, and every third that
starts afresh, also works on the children in the corner's list first (adds one with a picture and a name, renames one, changes
a picture, removes one, picks one), so kills land in those writes too: a child who is still
there with the same place and picture keeps every key and every flag she had.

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


# Each child's own keys (the first child's are today's keys; another's are behind "Child_N.").
OWN_KEYS = {"PA8_Open_Level", "PA15Indication", "PG_FirstTimePA1", "PG_FirstTimePA2",
            "Access_Scan_Millis", "Access_Two_Switches", "Access_Ring_Percent",
            "Access_Music_Percent", "Access_Voice_Percent"}
OWN_PREFIXES = ("GC_Finished_", "GC_Last_Played_", "GC_Category_Opened_")


def is_own(key):
    return key in OWN_KEYS or key.startswith(OWN_PREFIXES)


def children_of(values):
    """Place to picture of every child the file holds (the first child's picture reads 1)."""
    found = {1: values.get("Child_1.Picture", 1)}
    for key in values:
        if key.startswith("Child_") and key[6:7].isdigit() and key[7:8] == ".":
            place = int(key[6])
            if 2 <= place <= 8:
                found.setdefault(place, values.get(f"Child_{place}.Picture"))
    return found


def own_values(values, place):
    """The child's own keys (without the place), each with its value."""
    if place == 1:
        return {k: v for k, v in values.items() if is_own(k)}
    prefix = f"Child_{place}."
    return {k[len(prefix):]: v for k, v in values.items()
            if k.startswith(prefix) and is_own(k[len(prefix):])}


def check_kept(before, after):
    """Nothing the game wrote before is gone: the device's keys stay, and every child still
    there at her place with her picture keeps her keys; one-time flags stay true."""
    for key, value in before.items():
        if key.startswith("Child_") or is_own(key):
            continue
        if key not in after:
            return f"{key} was lost"
        if value is True and after[key] is not True:
            return f"{key} went from true to {after[key]}"
    then, now = children_of(before), children_of(after)
    for place, picture in then.items():
        if now.get(place) != picture:
            continue  # removed, moved or given another picture by the grown-up
        kept = own_values(after, place)
        for key, value in own_values(before, place).items():
            if key not in kept:
                return f"child {place} lost {key}"
            if value is True and kept[key] is not True:
                return f"child {place}'s {key} went from true to {kept[key]}"
    for place in now:
        if place > 1 and f"Child_{place}.Picture" in after and \
                f"Child_{place}.PA8_Open_Level" not in after:
            return f"child {place} was written half: a picture without her alphabet level"
    if after.get("PG_FirstTimeLaunch2") and not 1 <= after.get("PA8_Open_Level", 0) <= 27:
        return f"PA8_Open_Level is {after.get('PA8_Open_Level')} after the first launch"
    return None


# Where the corner's children list puts its buttons (design points), as the driver taps them.
ROW_TOP, ROW_STEP = 850, 88
NAME_X, PICTURE_X, REMOVE_X = 420, 540, 660


def row_y(index):
    return ROW_TOP - ROW_STEP * index


def choice_point(picture):
    return 156 + 152 * ((picture - 1) % 4), 720 - 170 * ((picture - 1) // 4)


def letter_lines(rng):
    lines = []
    for _ in range(rng.randint(0, 6)):
        k = rng.randrange(26)
        lines.append(f"tap {114 + 90 * (k % 7)} {680 - 90 * (k // 7)}")
    return lines


def children_work(rng, values):
    """Script lines that do one thing to the children through the corner, as a grown-up would."""
    children = children_of(values)
    places = sorted(children)
    free = [p for p in range(1, 13) if p not in children.values()]
    lines = ["open GrownUpsCorner", "wait 1.2", "tap 672 965", "wait 1.2"]
    what = rng.choice(["add", "add", "rename", "picture", "remove", "pick"])
    if what == "add" and len(places) < 8 and free:
        lines += [f"tap 384 {row_y(len(places)) - 10}", "wait 0.4",
                  "tap %d %d" % choice_point(rng.choice(free)), "wait 0.4"]
        lines += letter_lines(rng) + ["tap 554 200", "wait 0.5"]
    elif what == "rename":
        lines += [f"tap {NAME_X} {row_y(rng.randrange(len(places)))}", "wait 0.4"]
        lines += letter_lines(rng) + ["tap 554 200", "wait 0.5"]
    elif what == "picture" and free:
        lines += [f"tap {PICTURE_X} {row_y(rng.randrange(len(places)))}", "wait 0.4",
                  "tap %d %d" % choice_point(rng.choice(free)), "wait 0.5"]
    elif what == "remove" and len(places) > 1:
        lines += [f"tap {REMOVE_X} {row_y(rng.randrange(len(places)))}", "wait 0.4",
                  "tap 554 400", "wait 0.5"]
    else:
        lines += [f"child {rng.choice(places)}", "wait 0.2"]
    return lines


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
    lost = corrupted = shared = 0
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
            if not imported and (not fresh or trial % 3 == 0):
                for _ in range(rng.randint(1, 3)):
                    proc.stdin.write("\n".join(children_work(rng, before)) + "\n")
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
        if len(children_of(after)) > 1:
            shared += 1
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
          f"aside; {shared} files held two or more children")
    return 1 if corrupted or lost or leftovers else 0


if __name__ == "__main__":
    sys.exit(main())
