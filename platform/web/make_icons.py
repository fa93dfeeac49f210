#!/usr/bin/env python3
"""Makes the web app's icons from the title screen's packaged art: the sky and hills of
MS_BG.png behind the "Vantorik" word of MS_Title_1.png.

  icons/icon-192.png, icons/icon-512.png   rounded squares ("any")
  icons/icon-32.png                        the same, small, for the browser's tab (the page's
                                           icon, fetched while the game is still arriving)
  icons/icon-maskable-512.png              full bleed, the word inside the middle circle
                                           that every launcher's mask keeps ("maskable")

Needs rsvg-convert (librsvg2-bin) and pngquant, as the asset pipeline does. The icons are
committed under platform/web/site/icons, so building the site needs neither.

usage: make_icons.py [ASSETS_DIR] [OUT_DIR]
"""
import base64
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def data_uri(path):
    return "data:image/png;base64," + base64.b64encode(open(path, "rb").read()).decode()


def svg(assets, size, maskable):
    # The lower three quarters of the title's background: bubbles in the sky over the hills.
    bg = data_uri(os.path.join(assets, "MS_BG.png"))
    word = data_uri(os.path.join(assets, "MS_Title_1.png"))
    word_w = 0.74 if maskable else 0.92  # the word's width as a share of the icon's
    w = size * word_w
    h = w * 260 / 660
    x = (size - w) / 2
    y = size * 0.47 - h / 2
    radius = 0 if maskable else size * 0.18
    return f"""<svg xmlns="http://www.w3.org/2000/svg"
     xmlns:xlink="http://www.w3.org/1999/xlink" width="{size}" height="{size}">
  <defs><clipPath id="r"><rect width="{size}" height="{size}" rx="{radius}"/></clipPath></defs>
  <g clip-path="url(#r)">
    <svg x="0" y="0" width="{size}" height="{size}" viewBox="0 256 768 768"
         preserveAspectRatio="xMidYMid slice">
      <image xlink:href="{bg}" width="768" height="1024"/>
    </svg>
    <image xlink:href="{word}" x="{x}" y="{y}" width="{w}" height="{h}"/>
  </g>
</svg>"""


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "site", "icons")
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in (("icon-32.png", 32, False), ("icon-192.png", 192, False),
                                 ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        target = os.path.join(out, name)
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
            f.write(svg(assets, size, maskable))
        try:
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", target,
                            f.name], check=True)
        finally:
            os.unlink(f.name)
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--strip", "--output", target,
                        "--", target], check=False)
        print(f"make_icons.py: {target}")


if __name__ == "__main__":
    main()
