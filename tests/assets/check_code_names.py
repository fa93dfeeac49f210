#!/usr/bin/env python3
"""Every asset name the game's code uses is in the asset list, and is packaged.

Scans the C++ sources for quoted file names ("x.png", "x.mp3", "x.ttf", "x.plist"); a name
with printf fields (%d) must match at least one listed file. Names built in other ways are
covered by the screens' own tests.
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
listed = set(open(os.path.join(root, "tools/assets/assets.txt"), encoding="utf-8").read().split("\n")) - {""}
packaged = set(os.listdir(os.path.join(root, "assets")))

literal = re.compile(r'"((?:[^"\\]|\\.)*?\.(?:png|mp3|ttf|plist))"')
problems = []
used = 0
for folder in ("game", "engine", "platform"):
    for dirpath, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if not name.endswith((".cpp", ".hpp")):
                continue
            path = os.path.join(dirpath, name)
            for number, line in enumerate(open(path, encoding="utf-8"), 1):
                for match in literal.finditer(line):
                    asset = match.group(1)
                    if "," in asset or "e.g." in asset:
                        continue  # a message that mentions a file, not a file name
                    used += 1
                    where = f"{os.path.relpath(path, root)}:{number}"
                    if "%" in asset:
                        pattern = re.compile("^" + re.escape(asset).replace("%d", "[0-9]+") + "$")
                        if not any(pattern.match(f) for f in listed):
                            problems.append(f"{where}: no listed file matches {asset}")
                    elif asset not in listed:
                        problems.append(f"{where}: {asset} is not in tools/assets/assets.txt")
                    elif asset not in packaged:
                        problems.append(f"{where}: {asset} is not packaged under assets/")

missing = sorted(listed - packaged)
problems += [f"assets/{name} is listed but missing" for name in missing]
if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"{used} asset names in the code, all listed and packaged")
