#!/usr/bin/env python3
"""The web module's budget: the wasm, its JS and the page, each gzipped at level 9 as a host
compresses them, together at most BUDGET bytes. A module that has grown over it fails.

  module_size.py SITE_DIR [--budget BYTES]
"""
import argparse
import gzip
import os
import sys

PARTS = ("vantorik.wasm", "vantorik.js", "index.html")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--budget", type=int, default=200 * 1024)
    args = ap.parse_args()
    total = 0
    for name in PARTS:
        path = os.path.join(args.site, name)
        if not os.path.isfile(path):
            sys.exit(f"module_size: {path} is missing: build the web player first (make web)")
        with open(path, "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, compresslevel=9, mtime=0))
        total += packed
        print(f"{name:14s} {len(data):8d} bytes, gzip -9 {packed:7d}")
    print(f"{'together':14s} gzip -9 {total} bytes ({total / 1024:.1f} KB), "
          f"budget {args.budget} ({args.budget / 1024:.1f} KB)")
    if total > args.budget:
        sys.exit(f"module_size: {total - args.budget} bytes over the budget")


if __name__ == "__main__":
    main()
