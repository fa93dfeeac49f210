#!/usr/bin/env python3
"""The road from player to host to game, as the includes keep it:

- engine/ includes only engine/, and its folders stand in one order, each including only
  itself and the folders below it (ENGINE_LAYERS, from the ground up), so no two include each
  other;
- game/ includes only engine/ and game/, and inside game/ the screens stand side by side: a
  screen folder (menus/, learning/, corner/ ...) includes only its own folder, game/app/,
  game/feedback/ and game/tables/, never another screen folder; feedback/ and tables/ include
  only app/ and themselves, app/ only itself; the screen table's rows (game/ScreenRows.cpp),
  above every folder, are the one place that knows them all;
- a player (platform/<name>/) includes engine/, its own folder and the shared script driver
  (platform/driver/), never game/ nor another player;
- bench/ reaches the game only through the engine's registration: no game/ include.

    check_includes.py ROOT
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The engine's folders from the ground up: a folder includes only its own layer's folder and
# those of the layers below.
ENGINE_LAYERS = (
    ("core",),
    ("audio", "assets", "input", "store"),
    ("scene",),
    ("action", "fx", "ui"),
    ("render",),
    ("host",),
)
# The folders of game/ that every screen folder may stand on.
GAME_BASES = ("feedback", "tables")


def allowed(path):
    """The folders a source file at `path` (relative to the root) may include from."""
    parts = path.split(os.sep)
    if parts[0] == "engine":
        if len(parts) == 2:
            return ("engine/",)
        for rank, layer in enumerate(ENGINE_LAYERS):
            if parts[1] in layer:
                below = [f for lower in ENGINE_LAYERS[:rank] for f in lower]
                return tuple(f"engine/{f}/" for f in (parts[1], *below))
        return ("engine/",)
    if parts[0] == "game":
        if len(parts) == 2:
            return ("engine/", "game/")
        own = f"game/{parts[1]}/"
        if parts[1] == "app":
            return ("engine/", own)
        if parts[1] in GAME_BASES:
            return ("engine/", "game/app/", own)
        return ("engine/", "game/app/", *[f"game/{b}/" for b in GAME_BASES], own)
    if parts[0] == "platform" and len(parts) > 2:
        return ("engine/", f"platform/{parts[1]}/", "platform/driver/")
    if parts[0] == "bench":
        return ("engine/", "platform/")
    return None


def main():
    root = sys.argv[1]
    faults = []
    for top in ("engine", "game", "platform", "bench"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".cpp", ".hpp")):
                    continue
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root)
                rules = allowed(path)
                if rules is None:
                    continue
                with open(full, encoding="utf-8") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    if "/" in included and not included.startswith(rules):
                        faults.append(f"{path}: includes {included}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("includes: every player reaches the game through the host, the engine's layers and the "
          "game's screen folders stand apart")
    return 0


if __name__ == "__main__":
    sys.exit(main())
