#!/usr/bin/env python3
"""Pictures before and after a change, at the size a phone shows them, beside their neighbours.

    python3 tools/shots/before_after.py BASE OUT WxH PER_ROW NAME[=LABEL]... [--changed NAME...]
                                        [--backdrop PICTURE]

BASE is the commit to compare with (its assets/NAME), WxH the size one picture takes on the
screen (half the pixels of a 1080 by 2340 phone, as the other screenshots in docs/), PER_ROW
how many pictures a row holds. The output has the pictures as they were above and as they
are now below, in the order given; the names after --changed are framed in red in both,
so that the unchanged neighbours show which ones were redrawn. With --backdrop each picture is
shown centred on that picture (as it is now), as the game shows it. Needs ImageMagick and git.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def tile(src, out, size, changed, label, backdrop, scale):
    """One picture at its size on the screen (scale: screen pixels per picture pixel)."""
    frame = ["-bordercolor", "#FF3D7F" if changed else "#E4E4EC", "-border", "4"]
    picture = [src, "-resize", size + "!"]
    if backdrop:
        picture = [backdrop, "-resize", "%d%%" % round(scale * 100), "(", *picture, ")", "-gravity", "center",
                   "-composite"]
    subprocess.run(["convert", *picture, "-background", "#E4E4EC", "-flatten", *frame, "-gravity", "south",
                    "-splice", "0x22", "-font", "Comfortaa-Regular", "-pointsize", "15", "-fill", "#222222",
                    "-annotate", "+0+3", label, out], check=True)


def sheet(tiles, per_row, title, out):
    rows = ["montage", *tiles, "-tile", "%dx" % per_row, "-geometry", "+6+6", "-background", "#E4E4EC",
            "-title", title, "-font", "Comfortaa-Bold", "-pointsize", "22", out]
    subprocess.run(rows, check=True)


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    base, out, size, per_row = argv[0], argv[1], argv[2], int(argv[3])
    names, changed, backdrop = argv[4:], [], None
    if "--backdrop" in names:
        i = names.index("--backdrop")
        backdrop, names = os.path.join(ROOT, "assets", names[i + 1] + ".png"), names[:i] + names[i + 2:]
    if "--changed" in names:
        i = names.index("--changed")
        names, changed = names[:i], names[i + 1:]
    labels = [n.partition("=")[2] or n for n in names]
    names = [n.partition("=")[0] for n in names]
    with tempfile.TemporaryDirectory() as work:
        halves = []
        for when in ("before", "after"):
            tiles = []
            for k, name in enumerate(names):
                src = os.path.join(ROOT, "assets", name + ".png")
                if when == "before":
                    src = os.path.join(work, "old-%d.png" % k)
                    with open(src, "wb") as f:
                        f.write(subprocess.run(["git", "-C", ROOT, "show", "%s:assets/%s.png" % (base, name)],
                                               check=True, stdout=subprocess.PIPE).stdout)
                t = os.path.join(work, "%s-%d.png" % (when, k))
                width = int(subprocess.run(["identify", "-format", "%w", src], check=True,
                                           stdout=subprocess.PIPE).stdout)
                tile(src, t, size, name in changed, labels[k], backdrop, int(size.split("x")[0]) / float(width))
                tiles.append(t)
            half = os.path.join(work, when + ".png")
            sheet(tiles, per_row, when, half)
            halves.append(half)
        raw = os.path.join(work, "raw.png")
        subprocess.run(["convert", *halves, "-background", "#E4E4EC", "-append", raw], check=True)
        r = subprocess.run(["pngquant", "--force", "--strip", "--speed", "1", "--quality", "60-90", "--output", out, raw])
        if r.returncode:
            os.replace(raw, out)


if __name__ == "__main__":
    main(sys.argv[1:])
