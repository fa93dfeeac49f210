#!/usr/bin/env python3
"""The figures the docs quote that the build can compute cheaply, held to what the build gives.

A checked figure is written in a page as its number followed, on the same line, by a marker
that names it (invisible once rendered):

    the module is **223 KB<!-- figure web-module-gzip-kb --> gzipped**

usage: figures.py values [--root DIR]             print what the build gives now
       figures.py check  [--root DIR] [--values FILE] [--programs BUILD_TREE]
                                                  every marked figure against the build, the
                                                  options of --help against the man page and
                                                  the docs, and every relative link
       figures.py renew  [--root DIR] [--values FILE]
                                                  write the build's values into the pages
       figures.py links  [--root DIR]             only the links, picture paths and the tree's
                                                  paths the pages name, and the shot scripts'
                                                  frames against their pictures

--values FILE takes the values from a JSON file instead of computing them (for trying the
check on a copy of the docs). Figures the build cannot give are not marked: speeds belong to
the benchmarks and are quoted with the command and the date they were measured.
"""
import argparse
import glob
import gzip
import json
import os
import re
import runpy
import subprocess
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
MARKER = re.compile(r"(\d[\d,]*(?:\.\d+)?)([^\d<\n]{0,40}?)<!-- figure ([a-z0-9-]+) -->")
OPTION = re.compile(r"--[a-z][a-z-]+")
RENEW = "make docs-figures prints the build's values; make docs-renew writes them into the pages"

# What the figures are, and how to get each: the web player's (make web), the release tree's
# (configured by cmake --preset release) and the licence check's.
WEB_CODE = ("vantorik.wasm", "vantorik.js", "vantorik-audio.js", "index.html")
STEP_TARGETS = {"build-steps-player": "platform/desktop/vantorik",
                "build-steps-driver": "platform/headless/vantorik-driver",
                "build-steps-all": "all"}


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def pages(root):
    """README.md and every page under docs/, as (path relative to root, text)."""
    found = ["README.md"]
    for folder, _, names in os.walk(os.path.join(root, "docs")):
        found += [os.path.relpath(os.path.join(folder, n), root) for n in sorted(names)
                  if n.endswith(".md")]
    return [(p, read(os.path.join(root, p))) for p in sorted(found)]


def kb(size):
    return round(size / 1024)


def stage_values(root):
    # The web build's staging script holds the list of what comes before the first frame.
    return runpy.run_path(os.path.join(root, "platform/web/stage.py"), run_name="stage")


def web_values(root):
    site = os.path.join(root, "build/web")
    if not os.path.isfile(os.path.join(site, "vantorik.wasm")):
        return {}, ["build/web has no web player: run make web"]
    code = [read(os.path.join(site, n), "rb") for n in WEB_CODE]
    first = stage_values(root)["FIRST_FRAME"]
    return {
        "web-module-kb": kb(sum(len(b) for b in code)),
        "web-module-gzip-kb": kb(sum(len(gzip.compress(b, 9, mtime=0)) for b in code)),
        "first-frame-kb": kb(sum(os.path.getsize(os.path.join(site, n)) for n in first)),
        "title-pack-kb": kb(os.path.getsize(os.path.join(site, "vantorik-title.pack"))),
    }, []


def step_values(root):
    tree = os.path.join(root, "build/release")
    if not os.path.isfile(os.path.join(tree, "build.ninja")):
        return {}, ["build/release is not configured: run cmake --preset release"]
    values = {}
    for name, target in STEP_TARGETS.items():
        out = subprocess.run(["ninja", "-C", tree, "-t", "commands", target],
                             capture_output=True, text=True, check=True).stdout
        values[name] = len(out.splitlines())
    return values, []


def reuse_values(root):
    try:
        out = subprocess.run(["reuse", "--root", root, "lint"], capture_output=True,
                             text=True).stdout
    except FileNotFoundError:
        return {}, ["reuse is not installed (make deps)"]
    found = re.search(r"Files with license information: (\d+) / (\d+)", out)
    return ({"reuse-files": int(found.group(2))}, []) if found else (
        {}, ["reuse lint printed no file count"])


def compute(root):
    values, missing = {}, []
    for part in (web_values, step_values, reuse_values):
        got, lacks = part(root)
        values.update(got)
        missing += lacks
    return values, missing


def markers(line):
    """The marked figures of a line, leaving out what stands in `code`."""
    code = [m.span() for m in re.finditer(r"`[^`]*`", line)]
    return [m for m in MARKER.finditer(line)
            if not any(start <= m.start() < end or start < m.end() <= end for start, end in code)]


def marked(texts):
    """Every marked figure: (page, line number, name, the number as written)."""
    for page, text in texts:
        for number, line in enumerate(text.splitlines(), 1):
            for m in markers(line):
                yield page, number, m.group(3), float(m.group(1).replace(",", ""))


def figure_faults(texts, values, missing):
    faults, seen = [], set()
    for page, line, name, written in marked(texts):
        seen.add(name)
        if name not in values:
            if not missing:
                faults.append(f"{page}:{line}: no figure is called {name}")
            continue
        if written != values[name]:
            faults.append(f"{page}:{line}: {name} says {written:g}, the build gives "
                          f"{values[name]}")
    for name in sorted(set(values) - seen):
        faults.append(f"no page quotes {name} ({values[name]}); mark it where the docs say it")
    return faults


def help_options(text):
    """The options a --help text or a man page's source describes, one per entry."""
    return {m.group(1) for line in text.splitlines()
            for m in [re.match(r"\s*(?:\*?-\w\*?, )?\*?(--[a-z][a-z-]+)", line)] if m}


def option_faults(root, texts, tree):
    """The desktop player's --help, its man page and docs/desktop.md name the same options;
    the driver's usage line and docs/driver.md too. `tree` is the build tree with the programs."""
    faults = []
    docs = dict(texts)
    programs = [("platform/desktop/vantorik", "docs/desktop.md", True),
                ("platform/headless/vantorik-driver", "docs/driver.md", False)]
    for program, page, has_man in programs:
        path = os.path.join(tree, program)
        if not os.path.isfile(path):
            faults.append(f"{path} is not built (make build-debug): options not compared")
            continue
        text = subprocess.run([path, "--help"], capture_output=True, text=True).stdout
        listed = help_options(text) if has_man else set(OPTION.findall(text.splitlines()[0]))
        if has_man:
            scd = read(os.path.join(root, "platform/desktop/packaging/vantorik.6.scd"))
            options = scd.split("# OPTIONS", 1)[-1].split("\n# ", 1)[0]
            man = help_options(options)
            for o in sorted(listed ^ man):
                where = "--help" if o in listed else "the man page"
                faults.append(f"{o} is only in {where}, not in "
                              f"{'the man page' if o in listed else '--help'}")
        written = set(OPTION.findall(docs.get(page, "")))
        for o in sorted(listed - written):
            faults.append(f"{page} does not name {o}, which {os.path.basename(program)} "
                          "--help lists")
    return faults


def link_faults(root, texts):
    """Every relative link and picture path in README.md and docs/ names a file that exists
    (and an anchor that the page it names has)."""
    faults = []
    link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)|<img [^>]*src=\"([^\"]+)\"")
    for page, text in texts:
        base = os.path.dirname(os.path.join(root, page))
        code = False
        for number, line in enumerate(text.splitlines(), 1):
            if line.startswith("```"):
                code = not code
            if code:
                continue
            for m in link.finditer(re.sub(r"`[^`]*`", "", line)):
                target = m.group(1) or m.group(2)
                if re.match(r"[a-z]+:", target):
                    continue
                path, _, anchor = urllib.parse.unquote(target).partition("#")
                full = os.path.normpath(os.path.join(base, path)) if path else \
                    os.path.join(root, page)
                if not os.path.exists(full):
                    faults.append(f"{page}:{number}: {target} does not exist")
                elif anchor and full.endswith(".md") and anchor not in anchors(full):
                    faults.append(f"{page}:{number}: {target}: no heading makes #{anchor}")
    return faults


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def shot_faults(root):
    """Each shot script writes its pictures at the size of the committed copies: the frame its
    header's command names is the size of every picture under docs/ it shoots. The AppStream
    metainfo's screenshots are in the tree at the sizes it gives."""
    faults = []
    scripts = [os.path.join("platform/desktop/shots", n)
               for n in sorted(os.listdir(os.path.join(root, "platform/desktop/shots")))
               if n.endswith(".script")] + ["tools/shots/alphabet.script"]
    for script in scripts:
        text = read(os.path.join(root, script))
        frame = re.search(r"^#.*--frame (\d+)x(\d+)", text, re.M)
        if not frame:
            faults.append(f"{script}: its header names no --frame")
            continue
        size = (int(frame.group(1)), int(frame.group(2)))
        for shot in re.findall(r"^shot (docs/\S+\.png)$", text, re.M):
            path = os.path.join(root, shot)
            if not os.path.isfile(path):
                faults.append(f"{script}: {shot} is not in the tree")
            elif png_size(path) != size:
                faults.append(f"{script}: {shot} is {'x'.join(map(str, png_size(path)))}, "
                              f"the script's --frame {'x'.join(map(str, size))}")
    metainfo = "platform/desktop/packaging/org.vantorik.Vantorik.metainfo.xml"
    if os.path.isfile(os.path.join(root, metainfo)):
        for width, height, shot in re.findall(
                r'<image [^>]*width="(\d+)" height="(\d+)">@VANTORIK_HOMEPAGE@/([^<]+)</image>',
                read(os.path.join(root, metainfo))):
            path = os.path.join(root, shot)
            if not os.path.isfile(path):
                faults.append(f"{metainfo}: its screenshot {shot} is not in the tree")
            elif png_size(path) != (int(width), int(height)):
                faults.append(f"{metainfo}: {shot} is {'x'.join(map(str, png_size(path)))}, "
                              f"the metainfo says {width}x{height}")
    return faults


TREE_PATH = re.compile(r"(?<![\w/.-])((?:engine|game|platform|tools|tests|bench|cmake|assets)/[\w./-]*\w)")
# The page of the planned port names the files it will add.
PLANNED = ("docs/android.md",)


def path_faults(root, texts):
    """Every path of the source tree a page names is there (a source may be named without its
    extension, a folder with or without its slash); what the build makes, and placeholders in
    capitals, are not paths of the tree."""
    faults = []
    for page, text in texts:
        if page in PLANNED:
            continue
        for number, line in enumerate(text.splitlines(), 1):
            for m in TREE_PATH.finditer(line):
                path = m.group(1)
                if "/build/" in path or any(part.isupper() for part in path.split("/")):
                    continue
                full = os.path.join(root, path)
                if not (os.path.exists(full) or glob.glob(glob.escape(full) + ".*")):
                    faults.append(f"{page}:{number}: {path} is not in the tree")
    return faults


def anchors(path):
    """The anchors a page's headings make, as Markdown renderers write them."""
    made = set()
    for line in read(path).splitlines():
        if line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            made.add(re.sub(r"[^\w\- ]", "", title).replace(" ", "-"))
    return made


def renew(root, texts, values):
    def line_renewed(line):
        for m in reversed(markers(line)):
            if m.group(3) in values:
                line = (line[:m.start()] + f"{values[m.group(3)]}{m.group(2)}"
                        f"<!-- figure {m.group(3)} -->" + line[m.end():])
        return line
    for page, text in texts:
        new = "\n".join(line_renewed(line) for line in text.split("\n"))
        if new != text:
            with open(os.path.join(root, page), "w", encoding="utf-8") as f:
                f.write(new)
            print(f"renewed {page}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("values", "check", "renew", "links"))
    parser.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "../..")))
    parser.add_argument("--values")
    parser.add_argument("--programs", help="the build tree whose programs' --help is compared "
                        "(default: ROOT/build/debug)")
    args = parser.parse_args()
    root = args.root
    texts = pages(root)
    if args.what == "links":
        faults = link_faults(root, texts) + path_faults(root, texts) + shot_faults(root)
        print("\n".join(faults) or "docs: every relative link, picture path and path of the "
              "tree resolves, and every shot script writes the size of its committed pictures")
        return 1 if faults else 0
    if args.values:
        values, missing = json.loads(read(args.values)), []
    else:
        values, missing = compute(root)
    if args.what == "values":
        for name, value in sorted(values.items()):
            print(f"{name:20} {value}")
        for m in missing:
            print(f"not computed: {m}")
        return 0
    if args.what == "renew":
        renew(root, texts, values)
        return 0
    faults = (figure_faults(texts, values, missing) + link_faults(root, texts)
              + path_faults(root, texts) + shot_faults(root))
    faults += option_faults(root, texts, args.programs or os.path.join(root, "build/debug"))
    for m in missing:
        faults.append(f"not computed: {m}")
    if faults:
        print("docs-check: the docs and the build differ:\n  " + "\n  ".join(faults))
        print(f"({RENEW}; the options and links are mended by hand)")
        return 1
    print(f"docs-check: {len(list(marked(texts)))} figures, the options and every link agree "
          "with the build")
    return 0


if __name__ == "__main__":
    sys.exit(main())
