#!/usr/bin/python3
"""Writes small seed fonts for the font fuzz target: each packaged font cut down (with
fontTools' subsetter) to the letters of a few labels, once with its GPOS kerning and once with
only the old kern table, which stb reads when there is no GPOS. A small seed runs thousands of
times a second where the whole font runs a few hundred.

    font_seeds.py OUT_DIR FONT...
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The letters of the fuzz target's texts: kerning pairs, composite letters, digits, and one
# codepoint past the BMP, so that fonts which have it keep a format 12 character map.
TEXT = "Heel AVAWAY To Ty LT 0123456789/%! Let's find the missing part Well done " \
       "\u00c4rmel \u00c7\u00e0 \u00f1 \u00df \u0153 \u00e9\u00ea \U00010300"


def cut(path, drop_gpos):
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["kern"]
    options.legacy_kern = True
    options.drop_tables += ["GSUB", "GDEF", "name", "post", "OS/2", "gasp", "MATH", "FFTM"]
    if drop_gpos:
        options.drop_tables += ["GPOS"]
    font = TTFont(path)
    if drop_gpos and "kern" not in font:
        return None
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=TEXT)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for path in sys.argv[2:]:
        stem = os.path.splitext(os.path.basename(path))[0].replace(" ", "_")
        for drop_gpos, suffix in ((False, "gpos"), (True, "kern")):
            data = cut(path, drop_gpos)
            if data:
                with open(os.path.join(out_dir, f"{stem}-{suffix}.ttf"), "wb") as f:
                    f.write(data)


if __name__ == "__main__":
    main()
