#!/usr/bin/env python3
"""The desktop window as a parent and a desktop see it, on a private landscape Xvfb screen
(1920x1080) with no window manager:

  window_test.py PROGRAM DESKTOP_ENTRY

- identity: the window's class (WM_CLASS) is the desktop entry's StartupWMClass, and the
  window carries the game's icon (_NET_WM_ICON);
- without a sound device: the game's one line says so, and none of the ALSA library's;
- a quiet terminal: a normal start and every activity print nothing, unless asked for
  (VANTORIK_VERBOSE=1, or --verbose);
- leaving: on the menu, Escape shows the exit question in the game; Return, Escape and a
  click on stay keep the game, and so do quick presses on leave; SIGTERM with the question up
  ends the game within a second, the settings written; leave held by the mouse, by Enter and
  by one switch ends it;
- the wheel: notches over the menu move its list, and as many back bring it to the start;
- fullscreen: the title in the largest box of the phone's shape in the middle, the game's
  sky colour either side, and a circle of the title drawn round, not stretched.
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

TITLE = "Vantorik"
SURROUND = (0x5C, 0xC1, 0xF4)
EYE_RIM = (62, 142, 247)  # the blue ring of the title's eye, the first of its circles


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def near(colour, wanted, tolerance=30):
    return max(abs(a - b) for a, b in zip(colour, wanted)) <= tolerance


class Game:
    """The program in a window on the Xvfb screen, ended on leaving the block."""

    def __init__(self, x, program, scratch, *args, env=None):
        self.x = x
        settings = os.path.join(scratch, f"settings-{time.monotonic_ns()}")
        self.settings = settings
        self.proc = subprocess.Popen([program, "--settings", settings, *args],
                                     env=dict(x.env(), **(env or {})),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True)
        # The game's window is the one with a class.
        found = [w for w, wm_class in x.wait_for_windows(TITLE, 1) if wm_class]
        if not found:
            self.stop()
            fail(f"no window named {TITLE} appeared: {self.proc.stderr.read()[-2000:]}")
        self.window = found[0]

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        if self.alive():
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def key(self, window, name):
        self.x.run("xdotool", "windowfocus", "--sync", str(window))
        self.x.run("xdotool", "key", name)

    def geometry(self):
        out = self.x.run("xdotool", "getwindowgeometry", "--shell", str(self.window)).stdout
        g = dict(line.split("=") for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def picture(self):
        """The window's pixels, as rows of (r, g, b)."""
        left, top, w, h = self.geometry()
        _, _, pixel = self.x.screen()
        return [[pixel(left + i, top + j) for i in range(0, w, 2)] for j in range(0, h, 2)]


def check_identity(x, program, desktop, scratch):
    wm_class = None
    for line in open(desktop, encoding="utf-8"):
        if line.startswith("StartupWMClass="):
            wm_class = line.strip().split("=", 1)[1]
    if not wm_class:
        fail("the desktop entry has no StartupWMClass")
    with Game(x, program, scratch) as game:
        props = x.run("xprop", "-id", str(game.window), "WM_CLASS", "_NET_WM_ICON").stdout
        first = props.splitlines()[0] if props else ""
        if first != f'WM_CLASS(STRING) = "{wm_class}", "{wm_class}"':
            fail(f"the window's class is {first!r}, the desktop entry says {wm_class}")
        if "Icon (128 x 128)" not in props:
            fail("the window carries no 128 by 128 icon: " + props[:300])
    print(f"identity: the window's class is {wm_class}, as its desktop entry says, and it "
          "carries the game's icon")


def check_quiet_without_sound(x, program, scratch):
    # ALSA with a device that is not there: the library would say so itself, in lines of
    # its own, on any machine.
    alsa = {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "vantorik-no-such-device"}
    with Game(x, program, scratch, env=alsa) as game:
        time.sleep(2.0)  # the sound device opens after the first picture
        game.stop()
        said = game.proc.stderr.read()
    if "ALSA lib" in said:
        fail("ALSA's own messages reach the terminal:\n" + said)
    if said.count("playing without sound") != 1:
        fail("the game did not say once that it plays without sound:\n" + said)
    print("without a sound device: one line of the game's own, none of ALSA's")


TOUR = ("PlayArea_1_LevelScreen", "PlayArea_1", "PlayArea_2", "PlayArea8_ABCD", "PlayArea_6",
        "PlayArea_5", "PlayArea_4", "PlayArea_7")


def check_quiet_terminal(x, program, scratch):
    def said(*args, env=None, seconds=2.5):
        with Game(x, program, scratch, *args, env=env) as game:
            time.sleep(seconds)
            game.stop()
            return game.proc.stderr.read()

    for args, seconds in [((), 5.5)] + [(("--screen", screen), 2.5) for screen in TOUR]:
        out = said(*args, seconds=seconds)
        if out:
            fail(f"vantorik {' '.join(args)} printed to the terminal:\n{out[-2000:]}")
    for args, env in (((), {"VANTORIK_VERBOSE": "1"}), (("--verbose",), None)):
        out = said("--screen", "PlayArea_6", *args, env=env)
        if "D/PlayArea_6:" not in out:
            fail(f"asked for every line ({args or env}), the sorting game's order is not there:"
                 f"\n{out[-2000:]}")
    print(f"a quiet terminal: nothing from a start and {len(TOUR)} activities; every line "
          "with VANTORIK_VERBOSE=1 or --verbose")


def differs(one, two):
    """The share of sampled pixels that differ between two pictures of the window."""
    changed = sum(a != b for ra, rb in zip(one, two) for a, b in zip(ra, rb))
    return changed / (len(one) * len(one[0]))


def wait_for(what, seconds=5.0):
    end = time.time() + seconds
    while time.time() < end:
        if what():
            return True
        time.sleep(0.1)
    return what()


# Where the middle of stay and of leave lie, as shares of the window's height from its top
# (the phone's shape: the board's rows are squashed back to the pictures' own shape).
STAY_AT, LEAVE_AT = 0.44, 0.62


class Question:
    """The exit question over the menu of a game in a window: asked for with Escape, seen as
    the board that covers most of the window."""

    def __init__(self, game):
        self.game = game
        time.sleep(3.0)  # the menu's entrance, and its first second without the back key
        self.menu = game.picture()

    def shown(self):
        return differs(self.menu, self.game.picture()) > 0.5

    def ask(self):
        # A slow start may still hold the back key: ask again a few times.
        for _ in range(4):
            self.game.key(self.game.window, "Escape")
            if wait_for(self.shown, 2.0):
                return
        fail("Escape on the menu did not show the exit question")

    def gone(self):
        return wait_for(lambda: not self.shown(), 3.0)


RING = (255, 210, 63)  # the keys' focus ring


def ring_on(game):
    """Which of the question's buttons the focus ring is round: "stay", "leave" or None."""
    picture = game.picture()
    rows = len(picture)

    def ring_pixels(at):
        band = picture[int(rows * (at - 0.08)):int(rows * (at + 0.08))]
        return sum(near(p, RING, 40) for row in band for p in row)

    stay, leave = ring_pixels(STAY_AT), ring_pixels(LEAVE_AT)
    if max(stay, leave) < 20:
        return None
    return "stay" if stay > leave else "leave"


def check_leaving(x, program, scratch):
    # Every quick answer keeps the game: Return and Escape (stay is focused), a click on stay.
    with Game(x, program, scratch, "--screen", "LevelScreen") as game:
        q = Question(game)
        for answer in ("Return", "Escape", "click"):
            q.ask()
            if answer == "click":
                left, top, w, h = game.geometry()
                x.run("xdotool", "mousemove", str(left + w // 2), str(top + int(h * STAY_AT)),
                      "click", "1")
            else:
                game.key(game.window, answer)
            if not q.gone():
                fail(f"{answer} on the exit question did not close it")
            if not game.alive():
                fail(f"{answer} on the exit question left the game")
        # A run of quick presses on leave, a click on it and Enter, leaves nothing.
        q.ask()
        game.key(game.window, "Tab")
        for _ in range(6):
            game.key(game.window, "Return")
        left, top, w, h = game.geometry()
        x.run("xdotool", "mousemove", str(left + w // 2), str(top + int(h * LEAVE_AT)),
              "click", "--repeat", "6", "--delay", "80", "1")
        time.sleep(2.0)
        if not game.alive() or not q.shown():
            fail("quick presses on leave ended the game or closed the question")
        # SIGTERM with the question up ends the game at once, the settings written.
        begun = time.monotonic()
        game.proc.terminate()
        try:
            code = game.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            fail("SIGTERM with the exit question up did not end the game")
        took = time.monotonic() - begun
        if took > 1.0 or code != 0:
            fail(f"SIGTERM with the exit question up took {took:.2f} s (exit code {code})")
        if "PG_FirstTimeLaunch" not in open(game.settings).read():
            fail("the settings were not written on SIGTERM")
    print(f"leaving: Return, Escape and a click on stay keep the game, quick presses on leave "
          f"too; SIGTERM with the question up ends it in {took:.2f} s, settings written")

    # Leave held: by the mouse, by Enter, and by one switch (a click while scanning).
    def held(args, hold):
        with Game(x, program, scratch, "--screen", "LevelScreen", *args) as game:
            q = Question(game)
            q.ask()
            hold(game)
            try:
                code = game.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                fail(f"leave held by {hold.__name__} did not end the game")
            if code != 0:
                fail(f"leaving by {hold.__name__} ended with {code}")

    def by_mouse(game):
        left, top, w, h = game.geometry()
        x.run("xdotool", "mousemove", str(left + w // 2), str(top + int(h * LEAVE_AT)),
              "mousedown", "1", "sleep", "2", "mouseup", "1")

    def by_enter(game):
        # The first key may only show the ring: Tab on until it is round leave.
        for _ in range(3):
            if ring_on(game) == "leave":
                break
            game.key(game.window, "Tab")
            time.sleep(0.3)
        x.run("xdotool", "keydown", "Return", "sleep", "2", "keyup", "Return")

    def by_switch(game):
        # Scanning every 3 s: once the ring has stepped to leave, the switch is held there.
        left, top, w, h = game.geometry()
        x.run("xdotool", "mousemove", str(left + w // 2), str(top + h // 5))
        if not wait_for(lambda: ring_on(game) == "leave", 8.0):
            fail("the scan never reached leave")
        x.run("xdotool", "mousedown", "1", "sleep", "2", "mouseup", "1")

    for args, hold in (((), by_mouse), ((), by_enter), (("--scan", "3"), by_switch)):
        held(args, hold)
    print("leaving: leave held by the mouse, by Enter and by one switch ends the game")


def check_wheel(x, program, scratch):
    with Game(x, program, scratch, "--screen", "LevelScreen") as game:
        time.sleep(2.5)  # the menu's entrance
        start = game.picture()
        left, top, w, h = game.geometry()
        x.run("xdotool", "mousemove", str(left + w // 2), str(top + h // 2))
        x.run("xdotool", "click", "--repeat", "3", "--delay", "50", "5")  # wheel down
        time.sleep(1.0)
        scrolled = game.picture()
        changed = sum(a != b for ra, rb in zip(start, scrolled) for a, b in zip(ra, rb))
        if changed < len(start) * len(start[0]) // 20:
            fail(f"three wheel notches changed {changed} pixels of the menu")
        x.run("xdotool", "click", "--repeat", "3", "--delay", "50", "4")  # and back up
        time.sleep(1.0)
        back = game.picture()
        differ = sum(a != b for ra, rb in zip(start, back) for a, b in zip(ra, rb))
        if differ > len(start) * len(start[0]) // 200:
            fail(f"three notches back leave {differ} pixels unlike the menu's start")
    print(f"wheel: three notches moved the menu's list ({changed} pixels of "
          f"{len(start) * len(start[0])} sampled), three back brought it to its start")


def measure_title(width, height, pixel):
    """The box the phone's shape (1080 by 2340) takes at the screen's height, in the middle,
    and the size of the title's eye ring in it (the only such blue in its lower left), or
    None when the ring is not there."""
    box_w = round(1080 * height / 2340)
    box_x = (width - box_w) // 2
    xs, ys = [], []
    for py in range(int(height * 0.6), int(height * 0.9)):
        for px in range(box_x, box_x + box_w // 3):
            if near(pixel(px, py), EYE_RIM):
                xs.append(px)
                ys.append(py)
    if len(xs) < 50:
        return box_w, box_x, None
    return box_w, box_x, (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def check_fullscreen(x, program, scratch):
    with Game(x, program, scratch, "--fullscreen") as game:
        # The title shows for its first four seconds: look until its circle is there.
        end = time.time() + 8
        while True:
            width, height, pixel = x.screen()
            box_w, box_x, ring = measure_title(width, height, pixel)
            if ring and abs(ring[0] / ring[1] - 1) <= 0.15:
                break
            if time.time() > end:
                fail(f"the title's eye circle is {ring and f'{ring[0]} by {ring[1]}'} pixels: "
                     "not there, or stretched")
            time.sleep(0.3)
        ring_w, ring_h = ring
        for cx in (5, box_x - 5, box_x + box_w + 5, width - 5):
            for cy in (5, height // 2, height - 5):
                if not near(pixel(cx, cy), SURROUND, 3):
                    fail(f"the screen at {cx},{cy} is {pixel(cx, cy)}, not the surround")
        if not game.alive():
            fail("the game stopped")
    print(f"fullscreen: the game in a {box_w} by {height} box in the middle of {width} by "
          f"{height}, sky colour either side; the title's circle {ring_w} by {ring_h} pixels")


def main():
    program, desktop = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool", "xprop", "xwininfo", "xwd"):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (make deps installs it)")
    scratch = tempfile.mkdtemp(prefix="vantorik-window-")
    try:
        with Xvfb("1920x1080") as x:
            check_identity(x, program, desktop, scratch)
            check_quiet_without_sound(x, program, scratch)
            check_quiet_terminal(x, program, scratch)
            check_leaving(x, program, scratch)
            check_wheel(x, program, scratch)
            check_fullscreen(x, program, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
