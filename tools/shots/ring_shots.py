#!/usr/bin/env python3
"""The keys' focus ring on every screen, on a phone (1080x2340) and a tablet (1536x2048): each
screen shot before the first key and with the ring, measured by ring_contrast.py, and one contact
sheet per device for the README (docs/images/focus-ring-phone.png, focus-ring-tablet.png).

    tools/shots/ring_shots.py [PLAYER] [--out docs/images] [--work DIR]

From the repository root, after `make build-release` (PLAYER defaults to the release desktop
player; it runs with SDL_VIDEODRIVER=offscreen). Needs ImageMagick.
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEVICES = [("phone", "1080x2340", 422), ("tablet", "1536x2048", 264)]

# Per screen: how to get there, then the ring comes with one Tab (or a touch first hides the ring
# a key already showed: the keys' ring comes along to each new screen, so one is made before
# every `open`). Every screen of the game, the two questions and the menu's list.
SCREENS = [
    ("menu", ["wait 5.5"]),
    ("menu-panel", ["tap 70 960", "wait 0.6", "key tab", "key tab", "tap 700 20", "wait 0.1"]),
    ("categories", ["open PlayArea_1_LevelScreen", "wait 1.2"]),
    ("cards", ["open PlayArea_1", "wait 1.2"]),
    ("senses", ["open PlayArea_2", "wait 1.2"]),
    ("alphabet", ["open PlayArea8_ABCD", "wait 1.2"]),
    ("alphabet-question", ["key shift-tab", "key enter", "wait 0.5", "tap 700 20", "wait 0.1"]),
    ("sorting", ["open PlayArea_6", "wait 1.2"]),
    ("missing-part", ["open PlayArea_5", "wait 1.2"]),
    ("puzzle", ["open PlayArea_4", "wait 1.2"]),
    ("memory", ["open PlayArea_7", "wait 1.2"]),
    ("character", ["open LevelScreen", "wait 1.2", "key tab", "key tab", "key tab", "key tab",
                   "key tab", "key tab", "key enter", "wait 1.5", "tap 700 20", "wait 0.1"]),
    ("well-done", ["open WellDone_Popup", "wait 1.2"]),
    ("alphabet-popup", ["open PA8_WellDone_Popup", "wait 1.2"]),
    ("gate", ["open GrownUpsGate", "wait 1.2"]),
    ("corner", ["open GrownUpsCorner", "wait 1.2"]),
    ("corner-question", ["tap 590 548", "wait 0.5"]),
]


def ring_of(tree):
    if tree.get("type") == "focusRing":
        return tree
    for c in tree.get("children", []):
        r = ring_of(c)
        if r:
            return r
    return None


def shoot(player, name, frame, work):
    os.makedirs(work, exist_ok=True)
    lines = []
    for screen, steps in SCREENS:
        if steps[0].startswith("open "):
            lines += ["tap 700 20", "wait 0.1"]
        lines += steps
        lines += [f"shot {work}/{screen}-before.png", "key tab", "wait 0.1",
                  f"shot {work}/{screen}-after.png", "dump"]
    script = os.path.join(work, "rings.script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    settings = os.path.join(work, "settings")
    if os.path.exists(settings):
        os.remove(settings)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([player, "--script", script, "--frame", frame, "--seed", "1",
                          "--settings", settings], env=env, check=True, capture_output=True,
                         text=True).stdout
    dumps = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    if len(dumps) != len(SCREENS):
        sys.exit(f"{name}: {len(dumps)} dumps for {len(SCREENS)} screens")
    w, h = (int(v) for v in frame.split("x"))
    with open(os.path.join(work, "rings.jsonl"), "w") as f:
        for (screen, _), d in zip(SCREENS, dumps):
            ring = ring_of(d["tree"])
            if not ring:
                sys.exit(f"{name}: no ring on {screen}")
            f.write(json.dumps({"name": screen, "frame": [w, h], "box": ring["box"],
                                "band": ring["band"], "dark": ring["onDark"]}) + "\n")


def sheet(work, out_png, tile):
    pictures = [os.path.join(work, f"{s}-after.png") for s, _ in SCREENS]
    subprocess.run(["montage", *pictures, "-tile", "6x", "-geometry", tile + "+6+6",
                    "-background", "white", "-title", "", out_png], check=True)
    subprocess.run(["convert", out_png, "-colors", "256", "PNG8:" + out_png], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("player", nargs="?", default="build/release/platform/desktop/vantorik")
    ap.add_argument("--out", default="docs/images")
    ap.add_argument("--work", default="/tmp/vantorik-ring-shots")
    args = ap.parse_args()
    failed = 0
    for name, frame, ppi in DEVICES:
        work = os.path.join(args.work, name)
        shoot(args.player, name, frame, work)
        print(f"--- {name} {frame}, {ppi} ppi")
        failed |= subprocess.run([sys.executable, os.path.join(HERE, "ring_contrast.py"), work,
                                  str(ppi)]).returncode
        os.makedirs(args.out, exist_ok=True)
        sheet(work, os.path.join(args.out, f"focus-ring-{name}.png"),
              "270x585" if name == "phone" else "300x400")
    return failed


if __name__ == "__main__":
    sys.exit(main())
