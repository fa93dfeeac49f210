#!/usr/bin/env python3
"""Plays a driver script and checks its dumps.

A script is the driver's own protocol; lines of the form `#? EXPRESSION` are checks, written
as Python expressions about the dump printed last before them:
  d            the dump (a dict)
  screen       d["screen"]
  effects      the file names of the effects started since the dump before
  nodes(**kw)  every node of the tree whose fields equal the given values
                  (texture="LS_Level_1.png", type="sprite", tag=2, ...)
  node(**kw)   the one such node (fails when there is not exactly one)
A failing check prints the line and the dump and exits 1.
"""
import json
import subprocess
import sys

from live_driver import record_path, walk


def main():
    driver, script = sys.argv[1], sys.argv[2]
    extra = sys.argv[3:]
    lines = open(script, encoding="utf-8").read().splitlines()
    proc = subprocess.run([driver, "--script", script, "--seed", "7", *extra],
                          capture_output=True, text=True, timeout=600)
    if proc.returncode != 0:
        print(proc.stderr[-4000:])
        print(f"driver exited with {proc.returncode}")
        return 1
    record = record_path()
    if record:
        with open(record, "w", encoding="utf-8") as out:
            out.write(proc.stdout)
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.strip()]
    checks = check_dumps(script, lines, dumps)
    if checks is None:
        return 1
    print(f"{script}: {checks} checks passed over {len(dumps)} dumps")
    return 0


def commands(lines):
    """The script's commands, without its comments and checks."""
    return [l.strip() for l in lines if l.strip() and not l.strip().startswith("#")]


def check_dumps(script, lines, dumps):
    """Evaluates the script's checks on its dumps: the number of checks, or None (with the
    failing check and its dump printed) when one fails."""
    index = -1
    checks = 0
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped == "dump":
            index += 1
            continue
        if not stripped.startswith("#?"):
            continue
        expression = stripped[2:].strip()
        if index < 0 or index >= len(dumps):
            print(f"{script}:{number}: no dump before this check")
            return None
        d = dumps[index]

        def nodes(**kw):
            return [n for n in walk(d["tree"]) if all(n.get(k) == v for k, v in kw.items())]

        def node(**kw):
            found = nodes(**kw)
            if len(found) != 1:
                raise AssertionError(f"{len(found)} nodes match {kw}")
            return found[0]

        env = {"d": d, "screen": d["screen"], "effects": [e["file"] for e in d["effects"]],
               "nodes": nodes, "node": node}
        try:
            ok = eval(expression, env)
        except Exception as error:  # a check that cannot be evaluated is a failure too
            ok, why = False, repr(error)
        else:
            why = ""
        checks += 1
        if not ok:
            print(f"{script}:{number}: check failed: {expression} {why}")
            shown = dict(d)
            shown["tree"] = "..."
            print(json.dumps(shown, indent=1)[:4000])
            return None
    return checks


if __name__ == "__main__":
    sys.exit(main())
