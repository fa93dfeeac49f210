#!/usr/bin/env python3
"""A monkey for the game: seeded random driver scripts, played live, checked as they run.

Like Android's Monkey it mostly touches (taps, drags, several fingers at once, fingers never
lifted, lifts never pressed), presses back and the focus keys, goes to the background and
back, and waits a little; part of the time it aims at what the last dump shows. Every screen of the screen
table is opened in turn. It watches for:
  crash      the driver died (a signal, an exit code, a sanitizer report on stderr)
  hang       the driver stopped answering
  stuck      input off for more than 3 s of game time with nothing scheduled to give it back
A failing run is replayed and shrunk to a short script that still fails, saved under --out.

  monkey.py DRIVER [--seed N] [--events N] [--frame WxH] [--out DIR] [--screen CLASS]
"""
import argparse
import json
import os
import random
import select
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/e2e"))
from live_driver import record_path, walk  # noqa: E402

STUCK_SECONDS = 3.0
ANSWER_SECONDS = 60.0  # a dump that takes longer than this is a hang
DUMP_EVERY = 8         # events between dumps
OPEN_EVERY = 150       # events between screens


class Failure(Exception):
    def __init__(self, kind, detail):
        super().__init__(f"{kind}: {detail}")
        self.kind, self.detail = kind, detail


def targets(dump):
    """Centres of the visible nodes that lie on the canvas: what a child would aim at."""
    out = []
    for n in walk(dump.get("tree")):
        x, y, w, h = n.get("box", [0, 0, 0, 0])
        if n.get("visible") and 4 < w < 2000 and 4 < h < 2000:
            cx, cy = x + w / 2, y + h / 2
            if 0 <= cx <= 768 and 0 <= cy <= 1024:
                out.append((cx, cy))
    return out


def busy(dump):
    """True while something may still give input back: an action, a scheduled call, a fade."""
    if dump.get("transition"):
        return True
    return any(n.get("actions", 0) or n.get("scheduled", 0) for n in walk(dump.get("tree")))


class Game:
    """The driver, live over stdin, one dump at a time."""

    def __init__(self, driver, seed, frame, settings=None, extra=()):
        cmd = [driver, "--script", "-", "--seed", str(seed), "--frame", frame, *extra]
        if settings:
            cmd += ["--settings", settings]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, bufsize=1)
        self.stderr_tail = ""
        # With VANTORIK_DUMP_RECORD set, the dumps go to a file as the e2e players' do.
        path = record_path()
        self.record = open(path, "w", encoding="utf-8") if path else None

    def send(self, line):
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise self.died()

    def ask(self, line):
        self.send(line)
        ready, _, _ = select.select([self.proc.stdout], [], [], ANSWER_SECONDS)
        if not ready:
            self.proc.kill()
            raise Failure("hang", f"no answer to {line!r} within {ANSWER_SECONDS:.0f} s")
        text = self.proc.stdout.readline()
        if not text:
            raise self.died()
        if self.record:
            self.record.write(text)
        return json.loads(text)

    def died(self):
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        err = self.proc.stderr.read()
        report = [l for l in err.splitlines() if "Sanitizer" in l or "runtime error" in l]
        return Failure("crash", f"exit {self.proc.returncode}; "
                                + (report[0] if report else err.strip()[-300:]))

    def close(self):
        if self.record:
            self.record.close()
            self.record = None
        if self.proc.poll() is None:
            self.send("quit")
            self.proc.stdin.close()
            code = self.proc.wait(timeout=60)
            err = self.proc.stderr.read()
            if code != 0 or "Sanitizer" in err or "runtime error" in err:
                raise Failure("crash", f"exit {code} at the end; {err.strip()[-300:]}")


class StuckWatch:
    """Raises when input stays off for STUCK_SECONDS with nothing that could give it back."""

    def __init__(self):
        self.off_since = None

    def see(self, dump):
        if dump["dispatch"] or busy(dump):
            self.off_since = None
        elif self.off_since is None:
            self.off_since = dump["time"]
        elif dump["time"] - self.off_since > STUCK_SECONDS:
            raise Failure("stuck", f"input off since {self.off_since:.2f} s on {dump['screen']} "
                                   f"with nothing scheduled (now {dump['time']:.2f} s)")


FOCUS_KEYS = ["up", "down", "left", "right", "tab", "shift-tab", "enter", "space", "escape",
              "backspace"]


def make_event(rng, dump, down):
    """The script lines of one random event; `down` is the set of fingers held so far."""
    aim = targets(dump) if dump else []

    def point():
        if aim and rng.random() < 0.5:
            x, y = rng.choice(aim)
            return x + rng.uniform(-8, 8), y + rng.uniform(-8, 8)
        return rng.uniform(-20, 788), rng.uniform(-20, 1044)

    def fmt(p):
        return f"{p[0]:.1f} {p[1]:.1f}"

    r = rng.random() * 100
    lines = []
    if r < 35:
        lines.append(f"tap {fmt(point())}")
    elif r < 55:
        lines.append(f"drag {fmt(point())} {fmt(point())} {rng.choice([0.05, 0.15, 0.3, 0.6])}")
    elif r < 70:  # two or three fingers at once, lifted in any order
        fingers = rng.sample(range(1, 6), rng.choice([2, 3]))
        spots = {f: point() for f in fingers}
        for f in fingers:
            lines.append(f"down {fmt(spots[f])} {f}")
            lines.append("wait 0.033")
        for _ in range(rng.randint(1, 4)):
            f = rng.choice(fingers)
            spots[f] = point()
            lines.append(f"move {fmt(spots[f])} {f}")
            lines.append("wait 0.017")
        rng.shuffle(fingers)
        for f in fingers:
            lines.append(f"up {fmt(spots[f])} {f}")
    elif r < 78:  # a finger that never lifts
        f = rng.randint(6, 31)
        down.add(f)
        lines.append(f"down {fmt(point())} {f}")
    elif r < 85:  # a lift that was never pressed (or of a finger left down long ago)
        f = rng.choice(sorted(down)) if down and rng.random() < 0.5 else rng.randint(0, 31)
        down.discard(f)
        lines.append(f"up {fmt(point())} {f}")
    elif r < 90:
        lines.append("key back")
    elif r < 95:
        lines += ["background", f"wait {rng.choice([0, 0.1, 0.5])}", "foreground"]
    else:
        lines.append(f"wait {rng.uniform(0.1, 2.0):.2f}")
    if rng.random() < 0.3:  # now and then a key of the focus in between
        lines.append(f"key {rng.choice(FOCUS_KEYS)}")
    lines.append(f"wait {rng.randint(0, 12) / 60:.3f}")
    return lines


def play(driver, events, seed, frame, screens=None, settings=None):
    """Plays a list of events (each a list of lines) with dumps in between; raises Failure."""
    game = Game(driver, seed, frame, settings)
    played = 0
    watch = StuckWatch()
    try:
        for i, lines in enumerate(events):
            for line in lines:
                game.send(line)
            played = i + 1
            if i % DUMP_EVERY == DUMP_EVERY - 1 or i == len(events) - 1:
                watch.see(game.ask("dump"))
        game.close()
    except Failure as f:
        f.played = played
        raise
    return played


def run(driver, seed, count, frame, screens, settings=None):
    """Generates and plays `count` events, aiming at the live dumps. Returns (events, failure)."""
    rng = random.Random(seed)
    game = Game(driver, seed, frame, settings)
    events, down, dump = [], set(), None
    watch = StuckWatch()
    screen_index = 0
    try:
        for i in range(count):
            if screens and i % OPEN_EVERY == 0:
                lines = [f"open {screens[screen_index % len(screens)]}", "wait 1.0"]
                screen_index += 1
            else:
                lines = make_event(rng, dump, down)
            events.append(lines)
            for line in lines:
                game.send(line)
            if i % DUMP_EVERY == DUMP_EVERY - 1 or i == count - 1:
                dump = game.ask("dump")
                watch.see(dump)
        game.close()
        return events, None
    except Failure as f:
        return events, f


def shrink(driver, events, seed, frame, kind, budget_seconds=300):
    """Drops chunks of events while the same kind of failure still shows (delta debugging)."""
    deadline = time.time() + budget_seconds

    def fails(candidate):
        try:
            play(driver, candidate, seed, frame)
        except Failure as f:
            return f.kind == kind
        return False

    chunk = max(1, len(events) // 2)
    while chunk >= 1 and time.time() < deadline:
        i, changed = 0, False
        while i < len(events) and time.time() < deadline:
            candidate = events[:i] + events[i + chunk:]
            if candidate and fails(candidate):
                events, changed = candidate, True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    return events


def screens_of(driver):
    game = Game(driver, 1, "1080x2340")
    names = game.ask("screens")["screens"]
    game.close()
    return names


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("driver")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--events", type=int, default=2000)
    ap.add_argument("--frame", default="1080x2340")
    ap.add_argument("--out", default="build/monkey")
    ap.add_argument("--screen", action="append", help="only these screens (default: all)")
    ap.add_argument("--settings", help="a settings file to play with (default: in memory)")
    ap.add_argument("--no-shrink", action="store_true")
    args = ap.parse_args()

    screens = args.screen or screens_of(args.driver)
    started = time.time()
    events, failure = run(args.driver, args.seed, args.events, args.frame, screens, args.settings)
    spent = time.time() - started
    if failure is None:
        print(f"monkey seed {args.seed} frame {args.frame}: {len(events)} events on "
              f"{len(screens)} screens in {spent:.1f} s: no crash, hang or stuck screen")
        return 0
    os.makedirs(args.out, exist_ok=True)
    print(f"monkey seed {args.seed} frame {args.frame}: {failure.kind} after {len(events)} "
          f"events: {failure.detail}")
    if not args.no_shrink and failure.kind != "hang":
        events = shrink(args.driver, events, args.seed, args.frame, failure.kind)
    path = os.path.join(args.out, f"failure-{failure.kind}-seed{args.seed}-{args.frame}.script")
    with open(path, "w") as f:
        f.write(f"# monkey seed {args.seed}, frame {args.frame}: {failure.kind}\n")
        f.write(f"# {failure.detail}\n")
        f.write(f"# replay: DRIVER --script THIS --seed {args.seed} --frame {args.frame}\n")
        for lines in events:
            f.write("\n".join(lines) + "\n")
        f.write("dump\n")
    print(f"saved the {'shrunk ' if not args.no_shrink else ''}script ({len(events)} events): {path}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
