#!/usr/bin/env python3
"""The docs' check on a copy of the pages: it passes on the pages as they are (with the values
they state), fails on each planted fault naming it, and the renewal mends a wrong figure.

    figures_test.py ROOT BUILD_TREE
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT, TREE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
FIGURES = os.path.join(ROOT, "tools/docs/figures.py")
sys.path.insert(0, os.path.dirname(FIGURES))
import figures  # noqa: E402


# What the test edits is copied; everything else of the tree is linked.
COPIED = ("README.md", "docs", "platform/desktop/shots", "tools/shots",
          "platform/desktop/packaging/vantorik.6.scd",
          "platform/desktop/packaging/org.vantorik.Vantorik.metainfo.xml")


def copy_tree(to, at=""):
    for name in sorted(os.listdir(os.path.join(ROOT, at))):
        if at == "" and name in ("build", ".git", "node_modules"):
            continue
        path = os.path.join(at, name)
        source, target = os.path.join(ROOT, path), os.path.join(to, path)
        if path == "docs":
            shutil.copytree(source, target, ignore=shutil.ignore_patterns("images"))
            os.symlink(os.path.join(source, "images"), os.path.join(target, "images"))
        elif path in COPIED:
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
        elif any(c.startswith(path + "/") for c in COPIED):
            os.makedirs(target)
            copy_tree(to, path)
        else:
            os.symlink(source, target)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def edit(path, old, new):
    text = read(path)
    if old not in text:
        raise AssertionError(f"{path} holds no {old!r} to plant a fault in")
    write(path, text.replace(old, new, 1))


class DocsCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="vantorik-docs-")
        self.addCleanup(shutil.rmtree, self.root)
        copy_tree(self.root)
        # The values the pages state now: the check on the copy then fails only on what is planted.
        stated = {name: written for _, _, name, written in figures.marked(figures.pages(self.root))}
        self.values = {name: int(v) if v == int(v) else v for name, v in stated.items()}
        self.values_file = os.path.join(self.root, "values.json")
        with open(self.values_file, "w") as f:
            json.dump(self.values, f)

    def run_figures(self, what):
        return subprocess.run([sys.executable, FIGURES, what, "--root", self.root, "--values",
                               self.values_file, "--programs", TREE],
                              capture_output=True, text=True)

    def page_with(self, name):
        for page, text in figures.pages(self.root):
            for line in text.splitlines():
                m = [m for m in figures.markers(line) if m.group(3) == name]
                if m:
                    return os.path.join(self.root, page), m[0].group(0)
        self.fail(f"no page marks {name}")

    def test_the_pages_as_they_are_pass(self):
        result = self.run_figures("check")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_planted_fault_fails_and_is_named(self):
        page, figure = self.page_with("web-module-gzip-kb")
        wrong = re.sub(r"^\d+", "1", figure)
        cases = [
            ("a wrong figure", page, figure, wrong, "web-module-gzip-kb says 1, the build gives"),
            ("a picture that is not there", "README.md", "docs/images/menu-phone.png",
             "docs/images/no-such-picture.png", "no-such-picture.png does not exist"),
            ("a heading that is not there", "README.md", "docs/web.md#on-any-static-web-host",
             "docs/web.md#nowhere", "no heading makes #nowhere"),
            ("an option the docs leave out", "docs/desktop.md", "| `--seed N` |", "| seed |",
             "docs/desktop.md does not name --seed"),
            ("a shot script's frame that is not its pictures' size",
             "platform/desktop/shots/phone.script", "--frame 540x1170", "--frame 1080x2340",
             "title-phone.png is 540x1170, the script's --frame 1080x2340"),
            ("a path of the tree that moved", "docs/playing.md", "game/tables/AlphabetLevels.hpp",
             "game/alphabet/AlphabetLevels.hpp", "game/alphabet/AlphabetLevels.hpp is not in the tree"),
            ("a metainfo screenshot that is not there",
             "platform/desktop/packaging/org.vantorik.Vantorik.metainfo.xml",
             "@VANTORIK_HOMEPAGE@/docs/images/menu-phone.png", "@VANTORIK_HOMEPAGE@/docs/menu-phone.png",
             "its screenshot docs/menu-phone.png is not in the tree"),
        ]
        for what, where, old, new, said in cases:
            with self.subTest(what):
                path = os.path.join(self.root, where)
                original = read(path)
                edit(path, old, new)
                result = self.run_figures("check")
                write(path, original)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(said, result.stdout)

    def test_a_wrong_figure_says_how_to_renew_and_renewing_mends_it(self):
        page, figure = self.page_with("build-steps-all")
        edit(page, figure, re.sub(r"^\d+", "1", figure))
        # A figure in `code` is an example, not a figure: the renewal leaves it alone.
        with open(page, "a", encoding="utf-8") as f:
            f.write("\nAn example: `7 steps<!-- figure build-steps-all -->`.\n")
        result = self.run_figures("check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("make docs-renew", result.stdout)
        self.assertEqual(self.run_figures("renew").returncode, 0)
        text = read(page)
        self.assertIn(figure, text)
        self.assertIn("`7 steps<!-- figure build-steps-all -->`", text)
        result = self.run_figures("check")
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
