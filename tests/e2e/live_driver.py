#!/usr/bin/env python3
"""Drives the game live over the driver's stdin protocol (`--script -`), one dump at a time.

For players that decide what to do from what the screen shows (pieces found in the dump,
not hard-coded orders):

    with LiveDriver(driver_path, seed=7) as game:
        game.send("wait 5")
        d = game.dump()
        piece = find_one(d, texture="PA4_1_1.png")
        game.send(f"drag {cx} {cy} {tx} {ty}")

Every command is echoed to a transcript, so a failing player can print what it did.
With VANTORIK_DUMP_RECORD set, the dumps of each driver started go to a file of their own,
PREFIX.N.jsonl, as the driver printed them (builds for other processors are compared by them).
"""
import json
import os
import subprocess
import sys

_started = 0


def record_path():
    """Where the next driver's dumps are kept, or None: VANTORIK_DUMP_RECORD with the driver's
    number in this process."""
    global _started
    prefix = os.environ.get("VANTORIK_DUMP_RECORD")
    if not prefix:
        return None
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    _started += 1
    return f"{prefix}.{_started}.jsonl"


def walk(tree):
    """Every node of a dump's tree, parents before children."""
    if tree is None:
        return
    yield tree
    for child in tree.get("children", []):
        yield from walk(child)


def find(dump, **fields):
    """Every node of the dump's tree whose fields equal the given values."""
    out = []
    for n in walk(dump.get("tree")):
        if all(n.get(k.replace("class_", "class")) == v for k, v in fields.items()):
            out.append(n)
    return out


def find_one(dump, **fields):
    found = find(dump, **fields)
    if len(found) != 1:
        raise AssertionError(f"expected one node with {fields}, found {len(found)}")
    return found[0]


def centre(node):
    """The middle of a node's box, in design points (what tap and drag take)."""
    x, y, w, h = node["box"]
    return x + w / 2, y + h / 2


def open_activity(game, number):
    """Taps activity `number` on the activity menu (the running screen), dragging the list
    first while its button lies outside the list's view. Returns the dump after the tap."""
    for _ in range(4):
        d = game.dump()
        button = find_one(d, texture=f"LS_Level_{number}.png")
        view = find_one(d, type="scrollView")
        x, y = centre(button)
        vx, vy, vw, vh = view["box"]
        if vy + 60 <= y <= vy + vh - 60:
            game.send(f"tap {x} {y}")
            return game.dump()
        # Up for a button below the view, down for one above it; then let the list settle.
        game.send("drag 384 150 384 650 0.3" if y < vy + 60 else "drag 384 650 384 150 0.3")
        game.send("wait 1.5")
    raise AssertionError(f"activity {number} never came into view")


class LiveDriver:
    def __init__(self, driver, seed=7, extra=(), errors=None):
        """`errors`: a file for the driver's stderr (a long run logs more than a pipe holds);
        by default a pipe, read when the driver stops."""
        self.transcript = []
        self.proc = subprocess.Popen([driver, "--script", "-", "--seed", str(seed), *extra],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=errors or subprocess.PIPE, text=True, bufsize=1)
        path = record_path()
        self.record = open(path, "w", encoding="utf-8") if path else None

    def send(self, line):
        self.transcript.append(line)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def check(self, condition, message):
        """Fails with `message`, printing the last commands sent, when `condition` is false."""
        if not condition:
            print("\n".join(self.transcript[-40:]), file=sys.stderr)
            raise AssertionError(message)

    def dump(self):
        self.send("dump")
        line = self.proc.stdout.readline()
        if not line:
            err = self.proc.stderr.read() if self.proc.stderr else ""
            raise RuntimeError(f"the driver stopped: {err[-2000:]}")
        if self.record:
            self.record.write(line)
        return json.loads(line)

    def close(self):
        if self.record:
            self.record.close()
            self.record = None
        if self.proc.poll() is None:
            self.send("quit")
            self.proc.stdin.close()
            self.proc.wait(timeout=60)
        return self.proc.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        code = self.close()
        if exc[0] is None and code != 0:
            raise RuntimeError(f"the driver exited with {code}")
        return False
