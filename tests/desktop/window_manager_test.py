#!/usr/bin/env python3
"""The desktop window under a window manager (openbox) on a private Xvfb screen:

  window_manager_test.py PROGRAM

- fullscreen and back: F11 fills the screen, F11 again gives the window back its earlier size
  and place (the window manager must not keep the screen's size as the window's own);
- the close button (openbox's Close, Alt+F4) with the exit question up ends the game at once,
  the settings written.

The display is the first free one of VANTORIK_DISPLAYS (default 67-69).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "desktop"))
from xwindow import Xvfb  # noqa: E402

def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, seconds=10.0):
    end = time.time() + seconds
    while time.time() < end:
        value = what()
        if value:
            return value
        time.sleep(0.1)
    return what()


def geometry(x, window):
    out = x.run("xdotool", "getwindowgeometry", "--shell", str(window)).stdout
    g = dict(line.split("=") for line in out.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def main():
    program = sys.argv[1]
    for tool in ("Xvfb", "xdotool", "xwininfo", "openbox"):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (make deps installs it)")
    first = int(os.environ.get("VANTORIK_DISPLAYS", "67-69").split("-")[0])
    scratch = tempfile.mkdtemp(prefix="vantorik-wm-")
    try:
        with Xvfb("1280x1024", first=first) as x:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=x.env(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                time.sleep(1.0)
                run(x, program, scratch)
            finally:
                wm.terminate()
                wm.wait()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def run(x, program, scratch):
    settings = os.path.join(scratch, "settings")
    game = subprocess.Popen([program, "--settings", settings, "--screen", "LevelScreen"],
                            env=x.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    try:
        # Reparented into the window manager's frame: found by its class, not among the
        # screen's top windows.
        found = wait_for(lambda: x.run("xdotool", "search", "--onlyvisible", "--class",
                                       "org.vantorik.Vantorik").stdout.split(), 20)
        if not found:
            game.kill()
            fail("no game window appeared: " + game.stderr.read()[-2000:])
        window = int(found[0])
        time.sleep(2.0)  # mapped, placed and decorated by the window manager
        before = geometry(x, window)

        def key(name):
            x.run("xdotool", "windowactivate", "--sync", str(window))
            x.run("xdotool", "key", name)

        key("F11")
        if not wait_for(lambda: geometry(x, window) == (0, 0, 1280, 1024), 5):
            fail(f"F11 gave {geometry(x, window)}, not the whole 1280 by 1024 screen")
        key("F11")
        if not wait_for(lambda: geometry(x, window) == before, 5):
            fail(f"out of fullscreen the window is {geometry(x, window)}, it was {before}")
        print(f"fullscreen and back: the whole screen, then the window's own {before[2]} by "
              f"{before[3]} at ({before[0]}, {before[1]}) again")

        time.sleep(2.5)  # the menu's first second without the back key, and more
        key("Escape")
        time.sleep(1.0)
        begun = time.monotonic()
        key("alt+F4")  # openbox's Close: the window's close button
        try:
            code = game.wait(timeout=5)
        except subprocess.TimeoutExpired:
            fail("the close button with the exit question up did not end the game")
        took = time.monotonic() - begun
        if code != 0 or took > 1.5:
            fail(f"the close button took {took:.2f} s (exit code {code})")
        if "PG_FirstTimeLaunch" not in open(settings).read():
            fail("the settings were not written on close")
        print(f"the close button with the exit question up: the game ended in {took:.2f} s, "
              "the settings written")
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()


if __name__ == "__main__":
    main()
