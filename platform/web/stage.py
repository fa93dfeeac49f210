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
  vantorik-menu.pack                                what the screen after it needs (the menu),
                                                    fetched as soon as the title's pack is in
  vantorik.pack                                     every other packaged picture, font and
                                                    particle file in one file, the fonts and
                                                    particle files gzip-compressed in it
                                                    (pictures are compressed already), fetched
                                                    behind the title
  vantorik-plain.pack                               the same with nothing compressed, for
                                                    browsers that cannot unpack
  sounds/                                           every sound, one file each
  manifest.webmanifest, icons/                      the web app manifest and its icons
  sw.js                                             the service worker, naming this build and
                                                    every file it keeps for offline play
  CREDITS                                           the assets' sources and licences

The pack: the 8 bytes "VKPACK1\\n", the length of its index as a 32-bit little-endian
number, the index (UTF-8 JSON: {"files": {name: [offset, size, gzipped]}, "sounds":
[name, ...]}, offsets counted from the end of the index, gzipped 1 or 0), then the files'
bytes.

The first pack holds no compressed file, so every browser reads it.

The title's and the menu's packs hold no compressed file, so every browser reads them.

usage: stage.py --out DIR --site DIR --assets DIR --module PATH_WITHOUT_EXTENSION
                --first-screen SOURCE --second-screen SOURCE [--second-screen SOURCE...]
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import sys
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


def first_screen_files(source, assets):
    """The packaged files a screen's source names, which it needs to draw: by name, or as a
    numbered pattern ("LS_Level_%d.png": every file of that shape)."""
    text = open(source, encoding="utf-8").read()
    named = set(re.findall(r'"([^"/\\%]+\.(?:png|ttf|plist))"', text))
    for head, tail in re.findall(r'"([^"/\\%]*)%d([^"/\\%]*\.(?:png|ttf|plist))"', text):
        shape = re.compile(re.escape(head) + r"[0-9]+" + re.escape(tail) + "$")
        named |= {n for n in os.listdir(assets) if shape.match(n)}
    missing = sorted(n for n in named if not os.path.isfile(os.path.join(assets, n)))
    if not named or missing:
        sys.exit(f"stage.py: {source} names no packaged file, or missing ones: {missing}")
    return named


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--first-screen", required=True)
    # The menu's sources: its screen, and the screen table that names its buttons' pictures.
    parser.add_argument("--second-screen", required=True, action="append")
    args = parser.parse_args()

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

    first = first_screen_files(args.first_screen, args.assets)
    title, sounds = make_pack(args.assets, False, only=first)
    open(os.path.join(out, "vantorik-title.pack"), "wb").write(title)
    second = set().union(*(first_screen_files(source, args.assets)
                           for source in args.second_screen)) - first
    open(os.path.join(out, "vantorik-menu.pack"), "wb").write(
        make_pack(args.assets, False, only=second)[0])
    both = first | second
    open(os.path.join(out, "vantorik.pack"), "wb").write(make_pack(args.assets, True, skip=both)[0])
    open(os.path.join(out, "vantorik-plain.pack"), "wb").write(
        make_pack(args.assets, False, skip=both)[0])
    for name in sounds:
        shutil.copyfile(os.path.join(args.assets, name), os.path.join(out, "sounds", name))

    # The page asks for the module, the pack and the sound layer under their build's name.
    build = hashlib.sha256()
    for name in ("vantorik.js", "vantorik.wasm", "vantorik-title.pack", "vantorik-menu.pack",
                 "vantorik.pack",
                 "vantorik-plain.pack", "vantorik-audio.js"):
        build.update(open(os.path.join(out, name), "rb").read())
    page = open(os.path.join(args.site, "index.html"), encoding="utf-8").read()
    script = without_comment_lines(
        open(os.path.join(args.site, "vantorik-page.js"), encoding="utf-8").read(), "vantorik-page.js")
    if INLINED not in page or "</script" in script:
        sys.exit("stage.py: index.html does not load vantorik-page.js as it should")
    page = page.replace(INLINED, "<script>\n" + script + "</script>")
    page = page.replace("@BUILD@", build.hexdigest()[:12])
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
