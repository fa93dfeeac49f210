#!/usr/bin/env python3
"""What the programs say of themselves:

  command_line_test.py VERSION MAN_SOURCE PROGRAM DRIVER

- `--version` prints the program's name and the project's version, and exits 0;
- `vantorik --help` names every option the man page describes and no other, its synopsis
  (the usage lines at its top) names every one of them too, and it says where the settings
  live;
- an unknown option is refused with status 2.
"""
import re
import subprocess
import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True, timeout=30)


def main():
    version, man_source, program, driver = sys.argv[1:5]
    for path, name in ((program, "vantorik"), (driver, "vantorik-driver")):
        out = run(path, "--version")
        if out.returncode != 0 or out.stdout != f"{name} {version}\n":
            fail(f"{name} --version said {out.stdout!r} ({out.returncode}), "
                 f"not {name} {version}")

    out = run(program, "--help")
    if out.returncode != 0:
        fail(f"vantorik --help exited with {out.returncode}")
    helped = set(re.findall(r"(?m)^\s+(?:-h, )?(--[a-z][a-z-]*)", out.stdout))
    documented = set(re.findall(r"(?m)^(?:\*-h\*, )?\*(--[a-z][a-z-]*)\*", open(man_source).read()))
    if helped != documented:
        fail(f"--help names {sorted(helped)}, the man page {sorted(documented)}")
    synopsis = []
    for line in out.stdout.splitlines():
        if not (line.startswith("usage:") or line.startswith(" ")):
            break
        synopsis.append(line)
    in_synopsis = set(re.findall(r"--[a-z][a-z-]*", "\n".join(synopsis)))
    if in_synopsis != helped:
        fail(f"the synopsis leaves out {sorted(helped - in_synopsis)} and names "
             f"{sorted(in_synopsis - helped)} beyond the options")
    if "$XDG_DATA_HOME/vantorik/settings" not in out.stdout:
        fail("--help does not say where the settings live")

    out = run(program, "--no-such-option")
    if out.returncode != 2 or "--no-such-option" not in out.stderr:
        fail(f"an unknown option gave {out.returncode}: {out.stderr!r}")
    print(f"--version: {version}; --help names the {len(helped)} options of the man page "
          "and where the settings live")


if __name__ == "__main__":
    main()
