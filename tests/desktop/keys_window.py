#!/usr/bin/env python3
"""The desktop player's real window played with keys alone, under a private Xvfb display.

The keys are planned first on the driver (the same game at the same frame, where the dumps
show the focus): Tab to the alphabet on the menu, Enter, then each letter of the first word
picked up, carried to its box and dropped. The same keys then go to the real window through
xdotool (the X server's own keyboard), with real pauses, and afterwards the settings file the
window wrote must hold the next level.

    keys_window.py DESKTOP_PLAYER DRIVER

Needs Xvfb and xdotool (the Makefile's deps install both). The display is the first free one
of VANTORIK_DISPLAYS (default 67-69).
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from keys_player import Keys, first_open, letters, texture  # noqa: E402
from live_driver import LiveDriver  # noqa: E402

FRAME = "1080x2340"
# What xdotool calls the keys the plan uses.
XKEYS = {"tab": "Tab", "enter": "Return", "space": "space"}


class Recorder(Keys):
    """Plays on the driver and writes down each key with the game time it was pressed at."""

    def __init__(self, game):
        super().__init__(game)
        self.keys = []

    def key(self, name, wait=0.05):
        self.keys.append((self.game.dump()["time"], name))
        return super().key(name, wait)


def plan(driver):
    with LiveDriver(driver, seed=1, extra=["--frame", FRAME]) as game:
        k = Recorder(game)
        k.wait(5.5)
        k.press(texture("LS_Level_3.png"), "the alphabet")
        d = k.wait(1.5)
        k.check(d["screen"] == "PlayArea8_ABCD", "the alphabet did not open", d)
        pieces, boxes = letters(d)
        while pieces:
            # Spelt from the first open box: the letter pressed goes there.
            wanted = first_open(boxes)["name"]
            k.tab_to(lambda n: n.get("focusRole") == "piece" and n["name"] == wanted,
                     f"the letter {wanted}")
            d = k.key("space" if len(pieces) % 2 else "enter", 0.8)
            pieces, boxes = letters(d)
        d = k.wait(1.0)
        k.check(d["settings"].get("PA8_Open_Level") == 2, "the plan did not finish the word", d)
        return k.keys


class Display:
    def __enter__(self):
        first, last = (int(v) for v in os.environ.get("VANTORIK_DISPLAYS", "67-69").split("-"))
        for n in range(first, last + 1):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            self.proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    self.name = f":{n}"
                    return self
                time.sleep(0.05)
            self.proc.kill()
            self.proc.wait()
        raise RuntimeError("no free Xvfb display")

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def main():
    player, driver = sys.argv[1], sys.argv[2]
    keys = plan(driver)
    with tempfile.TemporaryDirectory() as tmp, Display() as display:
        env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy",
                   LIBGL_ALWAYS_SOFTWARE="1")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        settings = os.path.join(tmp, "settings")
        game = subprocess.Popen([player, "--frame", FRAME, "--settings", settings], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            window = subprocess.run(["xdotool", "search", "--sync", "--name", "Vantorik"],
                                    env=env, capture_output=True, text=True, timeout=30,
                                    check=True).stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
            # The game's clock starts with its first frame: the plan's times, with room for a
            # slow software renderer (a screen's first frame waits for its pictures).
            start = time.monotonic()
            slack = 0.0
            for at, name in keys:
                due = start + at * 1.5 + slack
                time.sleep(max(0.0, due - time.monotonic()))
                subprocess.run(["xdotool", "key", XKEYS[name]], env=env, check=True)
                slack += 0.05
            for _ in range(100):
                with open(settings) if os.path.exists(settings) else open(os.devnull) as f:
                    if "int PA8_Open_Level 2" in f.read():
                        break
                time.sleep(0.1)
        finally:
            game.terminate()
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        with open(settings) as f:
            text = f.read()
        if "int PA8_Open_Level 2" not in text:
            raise AssertionError(f"the settings do not hold level 2 after the keys:\n{text}\n"
                                 f"{game.stderr.read()[-2000:]}")
        print(f"the real window took {len(keys)} keys: the alphabet's first word, level 2 stored")


if __name__ == "__main__":
    main()
