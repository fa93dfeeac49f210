#!/usr/bin/env python3
"""Reads the driver's dumps on stdin and says in words what each one shows."""
import json
import sys


def shown(node, out):
    if not node.get("visible", True) or node.get("opacity", 255) == 0:
        return
    x, y, w, h = node["box"]
    if "texture" in node and w > 0.5 and h > 0.5:
        cx, cy = x + w / 2, y + h / 2
        away = "" if 0 <= cx <= 768 and 0 <= cy <= 1024 else " (out of view)"
        out.append(f'{node["texture"]} at ({cx:.0f}, {cy:.0f}){away}')
    if node.get("text"):
        out.append(f'text "{node["text"]}"')
    for child in node.get("children", []):
        shown(child, out)


for line in sys.stdin:
    if not line.strip():
        continue
    d = json.loads(line)
    things = []
    shown(d["tree"], things)
    music = d["audio"]["music"] or "no music"
    print(f'{d["time"]:.1f} s, {d["screen"]}{" (in transition)" if d["transition"] else ""}, '
          f'{music} at volume {d["audio"]["musicVolume"]:g}, input {"on" if d["dispatch"] else "off"}:')
    for thing in things:
        print("   ", thing)
