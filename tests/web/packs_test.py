#!/usr/bin/env python3
"""Every packaged file an activity can ask for is in its own pack or an earlier one.

The browser opens a screen once the last pack it needs is in (stage.py reads which files each
pack holds from the game's sources). Here every screen of the table is opened through the
driver with only the packs it waits for at hand, and each activity is played from the menu
the same way: the keys player's whole games (to their popups, the body games with both
characters), every category of the flash cards card by card, and the alphabet at every level
(and through its reset to the grown-ups' gate).
A file asked for outside them is logged as missing by the game, and named here with the pack
that holds it.

    python3 packs_test.py DRIVER
"""
import glob
import json
import os
import runpy
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from keys_player import (Keys, back_to_menu, counter, open_activity, play_missing,  # noqa: E402
                         texture)
from live_driver import LiveDriver  # noqa: E402

STAGE = runpy.run_path(os.path.join(ROOT, "platform", "web", "stage.py"))
ASSETS = os.path.join(ROOT, "assets")
# The keys player's games, the screen each opens first, and the menu's order they follow.
GAMES = [("cards", "PlayArea_1_LevelScreen"), ("senses", "PlayArea_2"),
         ("alphabet", "PlayArea8_ABCD"), ("sorting", "PlayArea_6"), ("missing", "PlayArea_5"),
         ("puzzle", "PlayArea_4"), ("memory", "PlayArea_7")]


def assets_up_to(last, packs, folder):
    """A copy of the assets folder (links) holding only packs 0 to `last` and every file no
    pack holds (the sounds, CREDITS)."""
    packed = {n for _, names, _ in packs for n in names}
    kept = {n for _, names, _ in packs[:last + 1] for n in names}
    os.makedirs(folder)
    for name in os.listdir(ASSETS):
        if name in kept or name not in packed:
            os.symlink(os.path.join(ASSETS, name), os.path.join(folder, name))


def wrapped(driver, assets, folder):
    """The driver, started on that assets folder whatever else it is given."""
    path = os.path.join(folder, "driver")
    with open(path, "w", encoding="utf-8") as script:
        script.write(f'#!/bin/sh\nexec "{os.path.abspath(driver)}" --assets "{assets}" "$@"\n')
    os.chmod(path, 0o755)
    return path


def every_category(k):
    """The flash cards of every category, each card shown."""
    category = 1
    while True:
        d = open_activity(k, 1, "PlayArea_1_LevelScreen")
        if not any(n.get("texture") == f"PA1_LS_Item_{category}.png" for n in walk(d["tree"])):
            break
        k.press(texture(f"PA1_LS_Item_{category}.png"), f"category {category}")
        d = k.wait(1.5)
        k.check(d["screen"] == "PlayArea_1", f"category {category} did not open", d)
        total = int(counter(d).split("/")[1])
        for _ in range(total - 1):
            k.press(texture("PA1_Nextbtn.png"), "the next button")
            k.wait(1.0)
        k.press(texture("PA1_Backbtn.png"), "the back button", backwards=True)
        k.wait(1.5)
        back_to_menu(k, "LS_Backbtn.png")
        category += 1
    k.check(category > 2, "no category found on the categories screen")


def through_the_reset(k):
    """The alphabet's reset by keys: its question, then the grown-ups' gate."""
    k.press(texture("PA8_Reset_Button.png"), "the reset button")
    k.wait(0.5)
    k.press(lambda n: n.get("name") == "reset_yes", "Yes")
    d = k.wait(1.5)
    k.check(d["screen"] == "GrownUpsGate", "the reset did not lead to the gate", d)


def walk(tree):
    yield tree
    for child in tree.get("children", []):
        yield from walk(child)


def missing_in(record_prefix):
    """The files the recorded dumps' logs call missing."""
    return missing_of([entry for path in glob.glob(record_prefix + ".*.jsonl")
                       for line in open(path, encoding="utf-8")
                       for entry in json.loads(line).get("log", [])])


def open_every_screen(driver, packs, waits, scratch, where, problems):
    """Each screen `open` takes, on the packs it waits for."""
    answer = subprocess.run([driver, "--script", "-"], input="screens\n", capture_output=True,
                            text=True, check=True)
    listed = json.loads(answer.stdout)["screens"]
    for screen in listed:
        folder = os.path.join(scratch, "open", screen)
        assets_up_to(waits[screen], packs, os.path.join(folder, "assets"))
        assets = os.path.join(folder, "assets")
        result = subprocess.run([driver, "--script", "-", "--assets", assets],
                                input=f"open {screen}\nwait 2\ndump\n", capture_output=True,
                                text=True)
        logs = [e for line in result.stdout.splitlines() for e in json.loads(line)["log"]]
        for name in sorted(missing_of(logs)):
            problems.append(f"{screen} (opened once pack {waits[screen]} is in) asks for {name}, "
                            f"which is in {pack_of(name, where, packs)}")
    return len(listed)


def pack_of(name, where, packs):
    held = where.get(name)
    return f"pack {held} {packs[held][0]}.pack" if held is not None else "no pack at all"


def missing_of(logs):
    return {e.split(": ", 2)[2].split(" (")[0] for e in logs
            if "assets: missing" in e or "assets: damaged" in e}


def main():
    driver = sys.argv[1]
    packs, waits = STAGE["plan_packs"](os.path.join(ROOT, "game"), ASSETS)
    where = {n: i for i, (_, names, _) in enumerate(packs) for n in names}
    keys_player = os.path.join(ROOT, "tests", "e2e", "keys_player.py")
    problems, played = [], 0
    scratch = tempfile.mkdtemp(prefix="vantorik-packs-")
    try:
        screens = open_every_screen(driver, packs, waits, scratch, where, problems)
        for number, (game, screen) in enumerate(GAMES, 1):
            last = waits[screen]
            folder = os.path.join(scratch, game)
            assets_up_to(last, packs, os.path.join(folder, "assets"))
            game_driver = wrapped(driver, os.path.join(folder, "assets"), folder)
            record = os.path.join(folder, "dumps", game)
            env = dict(os.environ, VANTORIK_DUMP_RECORD=record)
            result = subprocess.run([sys.executable, keys_player, game_driver, game], env=env,
                                    capture_output=True, text=True)
            if result.returncode:
                problems.append(f"{game}: the keys player failed: "
                                + (result.stderr.strip().splitlines() or ["?"])[-1])
            # The variants the keys player leaves out: every category, every alphabet level.
            os.environ["VANTORIK_DUMP_RECORD"] = record + ".more"
            try:
                if game == "cards":
                    with LiveDriver(game_driver, seed=7) as live:
                        every_category(Keys(live, mistakes=False))
                if game == "missing":
                    with LiveDriver(game_driver, seed=7) as live:
                        play_missing(Keys(live, mistakes=False), 2)
                if game == "alphabet":
                    for level in range(1, 27):
                        settings = os.path.join(folder, f"level-{level}.txt")
                        with open(settings, "w", encoding="utf-8") as f:
                            f.write("vantorik-settings 1\nbool PG_FirstTimeLaunch true\n"
                                    "bool PG_FirstTimeLaunch2 true\n"
                                    f"int PA8_Open_Level {level}\nbool PA15Indication true\nend\n")
                        extra = ["--settings", settings]
                        with LiveDriver(game_driver, seed=7, extra=extra) as live:
                            k = Keys(live, mistakes=False)
                            open_activity(k, 3, "PlayArea8_ABCD")
                            if level == 1:
                                through_the_reset(k)
            except AssertionError as error:
                problems.append(f"{game}: the walk stopped: {error}")
            finally:
                del os.environ["VANTORIK_DUMP_RECORD"]
            played += 1
            for name in sorted(missing_in(record) | missing_in(record + ".more")):
                problems.append(f"{game} (activity {number}, opened once pack {last} "
                                f"{packs[last][0]}.pack is in) asks for {name}, which is in "
                                + pack_of(name, where, packs))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if problems:
        print("\n".join(problems))
        sys.exit(1)
    print(f"{screens} screens opened and {played} activities played on the packs they wait for: "
          "nothing missing")


if __name__ == "__main__":
    main()
