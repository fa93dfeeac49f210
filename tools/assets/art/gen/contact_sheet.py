#!/usr/bin/env python3
"""One picture showing every picture of the game with its file name and size.

Writes build/contact-sheet.png (full size tiles) and docs/images/contact-sheet.png (a small copy).
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
ROOT = os.path.abspath(os.path.join(ART, "..", "..", ".."))


def montage(names, tile, out, pointsize):
    # The labels' font is named, so the sheet needs no font beyond the pipeline's own.
    cmd = ["montage", "-background", "#E4E4EC", "-fill", "#222222", "-font", "Comfortaa-Regular", "-pointsize", str(pointsize),
           "-label", "%f\\n%wx%h"]
    assets = os.environ.get("ASSETS") or os.path.join(ROOT, "assets")
    cmd += [os.path.join(assets, n) for n in names]
    cmd += ["-tile", "14x", "-geometry", "%dx%d+5+5" % (tile, tile), "-depth", "8", out]
    subprocess.run(cmd, check=True)


def main():
    with open(os.path.join(ART, "sizes.json")) as f:
        names = list(json.load(f))
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    full = os.path.join(ROOT, "build", "contact-sheet.png")
    montage(names, 160, full, 11)
    small_raw = os.path.join(ROOT, "build", "contact-sheet-small.png")
    montage(names, 88, small_raw, 7)
    small = os.path.join(ROOT, "docs", "images", "contact-sheet.png")
    os.makedirs(os.path.dirname(small), exist_ok=True)
    r = subprocess.run(["pngquant", "--force", "--strip", "--speed", "1", "--quality", "50-90", "--output", small, small_raw])
    if r.returncode not in (0, 98, 99):
        sys.exit("pngquant failed on the contact sheet")
    if r.returncode:
        os.replace(small_raw, small)
    print("contact sheet: %s and %s (%d KB)" % (os.path.relpath(full, ROOT), os.path.relpath(small, ROOT),
                                                 os.path.getsize(small) // 1024))


if __name__ == "__main__":
    main()
