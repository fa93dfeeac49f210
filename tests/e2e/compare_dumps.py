#!/usr/bin/env python3
"""Compares the dumps the e2e tests kept (build/<preset>/e2e-dumps) between builds byte for byte.

    compare_dumps.py REFERENCE OTHER...

Every folder must hold the same files as REFERENCE, each with the same bytes. For a dump that
differs it prints the file, the dump's number and the first field that differs with both
values, so a number that prints differently on another processor is found at once.
"""
import json
import os
import sys


def first_difference(a, b, path="$"):
    """The path and the two values of the first place two decoded dumps differ, or None."""
    if type(a) is not type(b):
        return path, a, b
    if isinstance(a, dict):
        for key in list(a) + [k for k in b if k not in a]:
            if key not in a or key not in b:
                return f"{path}.{key}", a.get(key, "(missing)"), b.get(key, "(missing)")
            found = first_difference(a[key], b[key], f"{path}.{key}")
            if found:
                return found
        if list(a) != list(b):
            return f"{path} (order of fields)", list(a), list(b)
        return None
    if isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            found = first_difference(x, y, f"{path}[{i}]")
            if found:
                return found
        return None if len(a) == len(b) else (f"{path} (length)", len(a), len(b))
    return None if a == b else (path, a, b)


def describe(name, reference, other):
    """One line on where two files of dumps part."""
    ref_lines, other_lines = reference.splitlines(), other.splitlines()
    for number, (x, y) in enumerate(zip(ref_lines, other_lines), 1):
        if x == y:
            continue
        try:
            found = first_difference(json.loads(x), json.loads(y))
        except ValueError:
            found = None
        if found is None:
            return f"{name}: dump {number} differs in its text only"
        path, a, b = found
        return f"{name}: dump {number}, {path}: {json.dumps(a)[:200]} against {json.dumps(b)[:200]}"
    return f"{name}: {len(ref_lines)} dumps against {len(other_lines)}"


def compare(reference_dir, other_dir):
    """The differences between two folders of dumps, one line each."""
    ref_files, other_files = set(os.listdir(reference_dir)), set(os.listdir(other_dir))
    problems = [f"{name}: only in {reference_dir}" for name in sorted(ref_files - other_files)]
    problems += [f"{name}: only in {other_dir}" for name in sorted(other_files - ref_files)]
    for name in sorted(ref_files & other_files):
        with open(os.path.join(reference_dir, name), "rb") as f:
            reference = f.read()
        with open(os.path.join(other_dir, name), "rb") as f:
            other = f.read()
        if reference != other:
            problems.append(describe(name, reference.decode(), other.decode()))
    return problems


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    reference, others = sys.argv[1], sys.argv[2:]
    for folder in [reference, *others]:
        if not os.path.isdir(folder) or not os.listdir(folder):
            print(f"no dumps in {folder}", file=sys.stderr)
            return 1
    failed = False
    for other in others:
        problems = compare(reference, other)
        files = len(os.listdir(reference))
        if problems:
            failed = True
            print(f"{other} differs from {reference}:")
            print("\n".join("  " + p for p in problems))
        else:
            print(f"{other}: the same {files} files of dumps as {reference}, byte for byte")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
