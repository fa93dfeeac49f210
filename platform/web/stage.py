#!/usr/bin/env python3
"""Stages the web player's site: everything a static web host needs, in one folder.

  index.html, vantorik-audio.js                     the page (platform/web/site), with
                                                    vantorik-page.js written into it
  vantorik.js, vantorik.wasm                        the game, built by emscripten
  vantorik.js.gz, vantorik.wasm.gz,                 the game and the sound layer gzip-compressed
  vantorik-audio.js.gz                              (a third of their size), which the page
                                                    unpacks itself, so that a host that does
                                                    not compress sends them small; the plain
                                                    ones for browsers that cannot unpack
  vantorik-title.pack                               what the first screen needs (the files its
                                                    source names: its pictures), fetched first
  vantorik-menu.pack                                what the screen after it needs (the menu's
                                                    pictures), fetched as soon as the title's
                                                    bytes are in
  vantorik-N.pack                                   one pack per activity in the menu's order
                                                    (N its number on the menu): the pictures,
                                                    fonts and particle files its screens can
                                                    ask for that no earlier pack holds, the
                                                    fonts and particle files gzip-compressed
                                                    in it (pictures are compressed already);
                                                    an activity whose files all came before
                                                    has none
  vantorik-N-plain.pack                             the same with nothing compressed, for
                                                    browsers that cannot unpack (only where
                                                    something is compressed)
  vantorik.pack, vantorik-plain.pack                every other packaged file, if any is left
  sounds/                                           every sound, one file each
  manifest.webmanifest, icons/                      the web app manifest and its icons
  sw.js                                             the service worker, naming this build and
                                                    every file it keeps for offline play
  CREDITS                                           the assets' sources and licences

The pack: the 8 bytes "VKPACK1\\n", the length of its index as a 32-bit little-endian
number, the index (UTF-8 JSON: {"files": {name: [offset, size, gzipped]}, "sounds":
[name, ...]}, offsets counted from the end of the index, gzipped 1 or 0), then the files'
bytes.

The title's and the menu's packs hold no compressed file, so every browser reads them.

Which files each pack holds is read from the game's sources (plan_packs below), never listed
by hand: a screen's files name its pictures, by name or as numbered patterns, and lead to the
game's headers they include and the screens they open; the screen table's rows give the
activities and their order. The page is told the packs in order and, for each screen of the
table, the last pack it needs: a screen opens only once that pack is in.

usage: stage.py --out DIR --site DIR --assets DIR --game DIR --module PATH_WITHOUT_EXTENSION
                --shaders engine/render/gl/Shaders.hpp [--minify platform/web/minify.cjs]
       stage.py --plan --assets DIR --game DIR      (prints the packs and the screens' waits)
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.parse

PACK_MAGIC = b"VKPACK1\n"
PACKED = (".png", ".ttf", ".plist")
COMPRESSED = (".ttf", ".plist")
SOUNDS = (".mp3",)
# Copied as they stand (the scripts without their comment lines); sw.js is written from its
# template.
PAGE_FILES = ("vantorik-audio.js", "manifest.webmanifest")
# The page's own script runs as soon as the page is parsed up to it: no request to wait for.
INLINED = '<script src="vantorik-page.js"></script>'
# The game's code, also staged gzip-compressed ("NAME.gz"): a browser that can unpack fetches
# those.
CODE = ("vantorik.wasm", "vantorik.js", "vantorik-audio.js")
# What a first visit fetches before the title's first frame: the page, the module, the sound
# layer and the title's pack (the rest comes behind the title).
FIRST_FRAME = ("index.html", "vantorik.js.gz", "vantorik.wasm.gz", "vantorik-audio.js.gz",
               "vantorik-title.pack")


def url_of(path):
    """A file's address relative to the site, as the page's encodeURIComponent writes it."""
    return "/".join(urllib.parse.quote(part, safe="!*'()") for part in path.split("/"))


def without_comment_lines(script, name):
    """A script without the lines that hold only a // comment: they are a third of the page's
    bytes, fetched before the first frame. Such a line inside a template literal would be part
    of a string: staging stops there."""
    kept, inside = [], False
    for line in script.split("\n"):
        if re.match(r"\s*//", line):
            if inside:
                sys.exit(f"stage.py: {name}: a comment line inside a template literal")
            continue
        inside ^= line.count("`") % 2 == 1
        kept.append(line)
    return "\n".join(kept)


def minified_page(page, minify):
    """The page with its own script (the last of its body, written in above) shortened by
    terser, as the module's JavaScript is (platform/web/minify.cjs): the page comes before the
    first frame, and on a host that does not compress every byte of it counts."""
    end = page.rfind("</script>\n</body>")
    start = page.rfind("<script>\n", 0, end) + len("<script>\n")
    if end < 0 or start < len("<script>\n"):
        sys.exit("stage.py: the page's script is not where it should be")
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False, encoding="utf-8") as f:
        f.write(page[start:end])
    try:
        subprocess.run(["node", minify, f.name], check=True,
                       env={**os.environ, "NODE_PATH": "/usr/share/nodejs"})
        short = open(f.name, encoding="utf-8").read()
    finally:
        os.unlink(f.name)
    if "</script" in short:
        sys.exit("stage.py: the page's shortened script ends its own tag")
    return page[:start] + short + "\n" + page[end:]


def shader_program(header):
    """The renderer's shader sources and attribute names, as engine/render/gl/Shaders.hpp
    holds them: the page builds the same program before the module is in."""
    text = open(header, encoding="utf-8").read()
    sources = [re.search(name + r' = R"\((.*?)\)";', text, re.S) for name in
               ("kVertexShader", "kFragmentShader")]
    names = re.search(r"kShaderAttributes = \{([^}]*)\}", text)
    if not all(sources) or not names:
        sys.exit(f"stage.py: {header} does not hold the shaders as it should")
    return {"sources": [s.group(1) for s in sources],
            "attributes": re.findall(r'"(\w+)"', names.group(1))}


# --- the packs: which packaged files each holds, read from the game's sources ------------

# Screens a later pack never follows into: the title's and the menu's own packs hold them.
EARLIER_SCREENS = ("MainScreen", "LevelScreen", "WhoIsPlaying")
# The menu's sources: its screen, the screen it may hand over to first, and the exit
# question's look, which the back key may ask for on the menu (with what they include, short
# of other screens: what they open waits for its own pack), and the screen table that names
# its buttons' pictures. Their pictures make the menu's pack; their fonts a small one after it.
MENU_SCREENS = ("LevelScreen", "WhoIsPlaying", "GameApplication")
MENU_SOURCES = ("ScreenRows.cpp",)
QUOTED_NAME = r'"([^"/\\]+\.(?:png|ttf|plist))"'
# The title screen and the picture it draws first (its background and words, which the page
# shows until the game's first frame): the title's pack holds what they name.
TITLE_LAYOUT = "menus/TitleLayout.hpp"
TITLE_SOURCES = ("menus/MainScreen.cpp", TITLE_LAYOUT)
# Where the game keeps the frame's shape rule, which sizes the title's words.
SCREEN_PROFILE = "app/ScreenProfile.hpp"
# The page's names for the title's values: each '@NAME@' in vantorik-page.js becomes the value.
TITLE_VALUES = (("background", "TITLE_BACKGROUND"), ("words", "TITLE_WORDS"),
                ("tallRatio", "TALL_RATIO"), ("tallHigh", "TALL_HIGH"), ("high", "HIGH"),
                ("tallGrowth", "TALL_GROWTH"))


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def named_files(text, assets):
    """The packaged files a source's text names: by name, or as a numbered pattern
    ("PA4_%d_BodyParts_%d.png": every file of that shape)."""
    names = set()
    listed = [n for n in os.listdir(assets) if n.endswith(PACKED)]
    for name in re.findall(QUOTED_NAME, text):
        if "%d" not in name:
            names.add(name)
            continue
        shape = re.compile("^" + re.escape(name).replace("%d", "[0-9]+") + "$")
        names |= {n for n in listed if shape.match(n)}
    # A particle file names the picture of its particles.
    for name in [n for n in names if n.endswith(".plist")]:
        names |= set(re.findall(r"<string>([^<>/]+\.png)</string>",
                                read_text(os.path.join(assets, name))))
    return names


class Sources:
    """The game's sources, read as the packs need them: the screen table's rows, each screen's
    files, and what a screen's files lead to (the game's headers they include, with their
    sources, and the screens they open by the table's names)."""

    def __init__(self, game):
        self.game = game
        self.files = {}
        for root, _, names in os.walk(game):
            for name in names:
                if name.endswith((".cpp", ".hpp")):
                    path = os.path.join(root, name)
                    name = os.path.relpath(path, game).replace(os.sep, "/")
                    self.files[name] = read_text(path)
        table = self.files["app/ScreenTable.hpp"]
        self.screen_names = dict(re.findall(
            r'inline constexpr const char\* (\w+) = "(\w+)";', table))
        self.rows = self.read_rows(self.files["ScreenRows.cpp"])

    @staticmethod
    def read_rows(text):
        """(class, activity, part of, through the character selection) for every row."""
        rows = []
        for match in re.finditer(r'activity\("(\w+)",\s*&[\w:]+,\s*(\d+),[^)]*?(, true)?\)', text):
            rows.append((match.group(1), int(match.group(2)), 0, bool(match.group(3))))
        for match in re.finditer(r'\{\.className = "(\w+)",[^}]*\}', text):
            part = re.search(r"\.partOf = (\d+)", match.group(0))
            rows.append((match.group(1), 0, int(part.group(1)) if part else 0, False))
        for match in re.finditer(r'\{"(\w+)", &', text):
            rows.append((match.group(1), 0, 0, False))
        return rows

    def of_class(self, name):
        return [path for path in self.files
                if os.path.splitext(os.path.basename(path))[0] == name]

    def reach(self, classes, screens=True):
        """Every source file the screens of `classes` lead to, short of the title's and the
        menu's own screens (unless asked for); with `screens` false, short of every other
        screen of the table too, and not to the screens they open."""
        todo = [path for name in classes for path in self.of_class(name)]
        seen = set()
        stops = EARLIER_SCREENS if screens else [row[0] for row in self.rows]
        stop = {path for name in stops if name not in classes for path in self.of_class(name)}
        while todo:
            path = todo.pop()
            if path in seen or path not in self.files or path in stop:
                continue
            seen.add(path)
            text = self.files[path]
            for header in re.findall(r'#include "game/([^"]+)"', text):
                todo.append(header)
                todo.append(header[:-4] + ".cpp" if header.endswith(".hpp") else header)
            for constant in re.findall(r"\bScreen::(\w+)", text) if screens else ():
                todo += self.of_class(self.screen_names.get(constant, ""))
        return seen

    def named(self, paths, assets):
        return set().union(*(named_files(self.files[p], assets) for p in paths))


def plan_packs(game, assets):
    """The packs in the order the page fetches them, each as (file stem, names, screens):
    the title's, the menu's pictures, the fonts the menu's screens write with ("Who is
    playing?", the exit question), one per activity in the menu's order (the character
    selection's pictures with the first body game that asks for one), then every other
    packaged picture, font and particle file. A file goes into the first pack whose screens can ask
    for it; `waits` gives each screen of the table the number of the last pack it needs (0
    the title's)."""
    sources = Sources(game)
    every = {n for n in os.listdir(assets) if n.endswith(PACKED)}
    title = sources.named([p for p in TITLE_SOURCES if p in sources.files], assets)
    menu_files = sources.named(set(MENU_SOURCES) | sources.reach(MENU_SCREENS, screens=False),
                               assets) - title
    menu = {n for n in menu_files if n.endswith(".png")}
    packs = [("vantorik-title", title, ["MainScreen"]), ("vantorik-menu", menu, ["LevelScreen"]),
             ("vantorik-words", menu_files - menu, ["WhoIsPlaying"])]
    placed = title | menu_files
    activities = sorted({a for _, a, _, _ in sources.rows if a})
    for number in activities:
        classes = [c for c, a, part, _ in sources.rows if number in (a, part)]
        if any(through for _, a, _, through in sources.rows if a == number):
            classes.append("Cheracter_Selection")
        names = sources.named(sources.reach(classes), assets) - placed
        packs.append((f"vantorik-{number}", names, classes))
        placed |= names
    packs.append(("vantorik", every - placed, []))
    # An activity whose files all came with earlier packs has none of its own.
    packs = packs[:2] + [pack for pack in packs[2:] if pack[1]]
    where = {name: i for i, (_, names, _) in enumerate(packs) for name in names}
    waits, missing = {}, set()
    for name, _, _, through in sources.rows:
        if name == "MainScreen":
            needed = title
        elif name == "LevelScreen":
            needed = menu
        else:
            needed = sources.named(sources.reach([name] + ["Cheracter_Selection"] * through),
                                   assets)
        missing |= needed - every
        waits[name] = max([where[n] for n in needed if n in where] + [0])
    if not title or missing:
        sys.exit(f"stage.py: the title names no packaged file, or the game names missing ones: "
                 f"{sorted(missing)}")
    return packs, waits


def title_layout(game):
    """The title as the game's first frame draws it, read from the game's own headers for the
    page's early picture of it: the background, the words (picture, x, y in design points of
    the 768 by 1024 canvas), how tall a frame must be (height over width) to count as tall, the
    words' height there and elsewhere, and the words' growth there. A value that cannot be read
    stops staging: the page would draw a title other than the game's."""
    texts = {path: read_text(os.path.join(game, path)) for path in (TITLE_LAYOUT, SCREEN_PROFILE)}
    number = r"(-?[0-9]+(?:\.[0-9]+)?)f?"

    def value(path, name, shape=number):
        match = re.search(rf"\b{name} = {shape};", texts[path])
        if not match:
            sys.exit(f"stage.py: game/{path} has no {name} as the page's title reads it")
        return match.group(1)

    def plain(text):
        return int(float(text)) if float(text).is_integer() else float(text)

    words = [[name, plain(x), plain(y)] for name, x, y in re.findall(
        rf'\{{"([^"]+\.png)", {number}, {number}\}}', texts[TITLE_LAYOUT])]
    if len(words) != 3:
        sys.exit(f"stage.py: game/{TITLE_LAYOUT} names {len(words)} title words, not 3")
    return {
        "background": value(TITLE_LAYOUT, "kBackground", r'"([^"]+\.png)"'),
        "words": words,
        "tallRatio": plain(value(SCREEN_PROFILE, "kTallRatio")),
        "tallHigh": plain(value(SCREEN_PROFILE, "kTallScale_XY")),
        "high": plain(value(SCREEN_PROFILE, "kScale_XY")),
        "tallGrowth": plain(value(TITLE_LAYOUT, "kTallGrowth")),
    }


def make_pack(assets, compress, only=None, skip=()):
    names = sorted(n for n in os.listdir(assets) if n.endswith(PACKED)
                   and (only is None or n in only) and n not in skip)
    sounds = sorted(n for n in os.listdir(assets) if n.endswith(SOUNDS))
    files, blobs, offset = {}, [], 0
    for name in names:
        data = open(os.path.join(assets, name), "rb").read()
        zipped = compress and name.endswith(COMPRESSED)
        if zipped:
            # mtime 0: the same file gives the same bytes, so an unchanged build keeps its
            # cache name.
            data = gzip.compress(data, 9, mtime=0)
        files[name] = [offset, len(data), int(zipped)]
        blobs.append(data)
        offset += len(data)
    index = json.dumps({"files": files, "sounds": sounds}, separators=(",", ":")).encode()
    return PACK_MAGIC + struct.pack("<I", len(index)) + index + b"".join(blobs), sounds


def print_plan(game, assets):
    packs, waits = plan_packs(game, assets)
    for number, (stem, names, screens) in enumerate(packs):
        size = sum(os.path.getsize(os.path.join(assets, n)) for n in names)
        print(f"{number} {stem}.pack: {len(names)} files, {size} bytes, for "
              f"{' '.join(screens) or 'the rest'}: {' '.join(sorted(names))}")
    print("waits: " + " ".join(f"{screen}:{pack}" for screen, pack in sorted(waits.items())))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plan", action="store_true")
    parser.add_argument("--out")
    parser.add_argument("--site")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--module")
    parser.add_argument("--shaders", help="engine/render/gl/Shaders.hpp")
    parser.add_argument("--minify", help="platform/web/minify.cjs, to shorten the page's script")
    args = parser.parse_args()
    if args.plan:
        return print_plan(args.game, args.assets)
    if not (args.out and args.site and args.module):
        parser.error("--out, --site and --module are needed to stage")

    out = args.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(os.path.join(out, "sounds"))
    os.makedirs(os.path.join(out, "icons"))

    for name in PAGE_FILES:
        text = open(os.path.join(args.site, name), encoding="utf-8").read()
        if name.endswith(".js"):
            text = without_comment_lines(text, name)
        open(os.path.join(out, name), "w", encoding="utf-8").write(text)
    icons = sorted(os.listdir(os.path.join(args.site, "icons")))
    for name in icons:
        shutil.copyfile(os.path.join(args.site, "icons", name), os.path.join(out, "icons", name))
    for ext in (".js", ".wasm"):
        shutil.copyfile(args.module + ext, os.path.join(out, "vantorik" + ext))
    shutil.copyfile(os.path.join(args.assets, "CREDITS"), os.path.join(out, "CREDITS"))
    for name in CODE:
        data = open(os.path.join(out, name), "rb").read()
        open(os.path.join(out, name + ".gz"), "wb").write(gzip.compress(data, 9, mtime=0))

    packs, waits = plan_packs(args.game, args.assets)
    # The title's and the menu's packs plain; each later one compressed, with a plain twin
    # where that makes a difference.
    later, staged = [], []
    for number, (stem, names, _) in enumerate(packs):
        pack, sounds = make_pack(args.assets, number >= 2, only=names)
        open(os.path.join(out, stem + ".pack"), "wb").write(pack)
        staged.append(stem + ".pack")
        if number < 2:
            continue
        plain = make_pack(args.assets, False, only=names)[0]
        if plain != pack:
            open(os.path.join(out, stem + "-plain.pack"), "wb").write(plain)
            staged.append(stem + "-plain.pack")
        later.append([stem + ".pack", stem + "-plain.pack" if plain != pack else stem + ".pack"])
    for name in sounds:
        shutil.copyfile(os.path.join(args.assets, name), os.path.join(out, "sounds", name))

    # The page asks for the module, the pack and the sound layer under their build's name.
    build = hashlib.sha256()
    for name in ["vantorik.js", "vantorik.wasm", *staged, "vantorik-audio.js"]:
        build.update(open(os.path.join(out, name), "rb").read())
    page = open(os.path.join(args.site, "index.html"), encoding="utf-8").read()
    script = without_comment_lines(
        open(os.path.join(args.site, "vantorik-page.js"), encoding="utf-8").read(), "vantorik-page.js")
    if INLINED not in page or "</script" in script:
        sys.exit("stage.py: index.html does not load vantorik-page.js as it should")
    page = page.replace(INLINED, "<script>\n" + script + "</script>")
    page = page.replace("@BUILD@", build.hexdigest()[:12])
    # The packs after the menu's, in the order the page fetches them, and the last pack each
    # screen needs, as the game reads them.
    if "'@PACKS@'" not in page or "@WAITS@" not in page:
        sys.exit("stage.py: vantorik-page.js has no @PACKS@ or @WAITS@ to fill in")
    page = page.replace("'@PACKS@'", json.dumps(later, separators=(",", ":"))).replace(
        "@WAITS@", ",".join(f"{screen}:{pack}" for screen, pack in sorted(waits.items())))
    # The title the page shows before the game's first frame, as the game draws it.
    title = title_layout(args.game)
    for key, name in TITLE_VALUES:
        if f"'@{name}@'" not in page:
            sys.exit(f"stage.py: vantorik-page.js has no @{name}@ to fill in")
        page = page.replace(f"'@{name}@'", json.dumps(title[key], separators=(",", ":")))
    if "'@SHADERS@'" not in page or not args.shaders:
        sys.exit("stage.py: the page's @SHADERS@ needs --shaders")
    page = page.replace("'@SHADERS@'", json.dumps(shader_program(args.shaders),
                                                  separators=(",", ":")))
    template = open(os.path.join(args.site, "sw.js"), encoding="utf-8").read()

    # The build's name covers every file the worker keeps; the page names it too (it puts
    # what it fetched into the worker's cache), so the page counts as written before that.
    kept = sorted([os.path.relpath(os.path.join(root, f), out).replace(os.sep, "/")
                   for root, _, names in os.walk(out) for f in names] + ["index.html"])
    digest = hashlib.sha256()
    for path in kept:
        digest.update(path.encode() + b"\0")
        digest.update(page.encode() if path == "index.html"
                      else open(os.path.join(out, path), "rb").read())
    digest.update(template.encode())
    version = digest.hexdigest()[:16]
    page = page.replace("@VERSION@", version)
    if args.minify:
        page = minified_page(page, args.minify)
    open(os.path.join(out, "index.html"), "w", encoding="utf-8").write(page)

    files = ["./"] + [url_of(p) for p in kept if p != "CREDITS"]
    worker = template.replace("'@VERSION@'", json.dumps(version)).replace(
        "['@FILES@']", json.dumps(files, indent=0).replace("\n", " "))
    if worker == template:
        sys.exit("stage.py: sw.js has no @VERSION@ or @FILES@ to fill in")
    open(os.path.join(out, "sw.js"), "w", encoding="utf-8").write(worker)
    print(f"stage.py: {len(kept) + 1} files in {out}, build {version}")
    sizes = [(name, os.path.getsize(os.path.join(out, name))) for name in FIRST_FRAME]
    print(f"stage.py: before the first title frame {sum(s for _, s in sizes) / 1024:.1f} KB: "
          + ", ".join(f"{name} {size / 1024:.1f}" for name, size in sizes))


if __name__ == "__main__":
    main()
