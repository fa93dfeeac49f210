#!/usr/bin/env python3
"""The desktop player's --import-settings: a whole settings file from another computer becomes
the settings the game plays with (the corner then shows its figures), and keeps its level
across a restart even without the first-launch flags; a damaged one is refused with a message
and the settings stay as they were, byte for byte. An import that cannot be kept (a full disk,
a read-only folder, no HOME, a folder as the target) says so, exits 1 and writes nothing
anywhere else. A file-size limit with standard error in a file does not kill the game.

    import_settings.py VANTORIK
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

WHOLE = ("vantorik-settings 1\nbool PG_FirstTimeLaunch true\nbool PG_FirstTimeLaunch2 true\n"
         "int PA8_Open_Level 4\nint GC_Finished_7 2\nint GC_Last_Played_7 29968380\nend\n")


CORNER = "open GrownUpsCorner\nwait 1.2\ndump\nquit\n"


def play(vantorik, *args, script=CORNER, env=None, prefix=(), cwd=None):
    env = dict(env if env is not None else os.environ, SDL_VIDEODRIVER="offscreen")
    return subprocess.run([*prefix, vantorik, *args, "--script", "-"], input=script, text=True,
                          capture_output=True, env=env, timeout=120, cwd=cwd)


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder)
                  for d, _, names in os.walk(folder) for f in names)


def cannot_keep(vantorik, tmp, other):
    """Imports that cannot be kept: each says so, exits 1, and leaves no file behind."""
    root = os.geteuid() == 0 and shutil.which("unshare")
    ro = os.path.join(tmp, "read-only")
    os.makedirs(ro)
    cases = [
        # ulimit -f 0: every write of a file fails (EFBIG), as on a full disk.
        ("a full disk", ["--settings", os.path.join(tmp, "full", "settings")],
         ["sh", "-c", 'ulimit -f 0; exec "$@"', "sh"], None),
        ("a folder as the target", ["--settings", tmp], (), None),
        ("no HOME", [], (), {k: v for k, v in os.environ.items()
                             if k not in ("HOME", "XDG_DATA_HOME")}),
    ]
    if root:
        # Root writes anywhere: a real full disk and a read-only folder need mounts of their own.
        cases.append(("a really full disk", ["--settings", "/mnt/settings"],
                      ["unshare", "-m", "sh", "-c",
                       "mount -t tmpfs -o size=4k tmpfs /mnt && head -c 4096 /dev/zero > /mnt/fill;"
                       ' exec "$@"', "sh"], None))
        cases.append(("a read-only folder", ["--settings", os.path.join(ro, "settings")],
                      ["unshare", "-m", "sh", "-c", f"mount -t tmpfs -o ro tmpfs {ro}; exec \"$@\"",
                       "sh"], None))
    else:
        os.chmod(ro, 0o555)
        cases.append(("a read-only folder", ["--settings", os.path.join(ro, "settings")], (), None))
    os.makedirs(os.path.join(tmp, "links"))
    os.symlink(os.path.join(tmp, "nowhere", "settings"), os.path.join(tmp, "links", "dangling"))
    os.symlink("loop", os.path.join(tmp, "links", "loop"))
    cases += [("a dangling link as the target", ["--settings", os.path.join(tmp, "links", "dangling")],
               (), None),
              ("a loop of links as the target", ["--settings", os.path.join(tmp, "links", "loop")],
               (), None)]
    for what, args, prefix, env in cases:
        started_in = os.path.join(tmp, "started-in-" + what.replace(" ", "-"))
        os.makedirs(started_in)
        before = files_under(tmp)
        r = play(vantorik, *args, "--import-settings", other, prefix=prefix, env=env, cwd=started_in)
        assert r.returncode == 1, f"{what}: exit {r.returncode}: {r.stderr}"
        assert "nothing was changed" in r.stderr, f"{what}: {r.stderr}"
        assert "loaded" not in r.stderr and "is now in" not in r.stderr, f"{what}: {r.stderr}"
        assert r.stdout == "", f"{what}: the game started: {r.stdout[:200]}"
        assert files_under(tmp) == before, f"{what}: {set(files_under(tmp)) - set(before)} made"
        print(f"{what}: refused, said so, nothing written")


def labels(dump_line):
    """Every named node's text in a dump."""
    out = {}

    def walk(n):
        if n.get("name"):
            out[n["name"]] = n.get("text")
        for c in n.get("children", []):
            walk(c)
    walk(json.loads(dump_line)["tree"])
    return out


def main(vantorik):
    with tempfile.TemporaryDirectory() as tmp:
        mine = os.path.join(tmp, "home", "settings")
        other = os.path.join(tmp, "from-the-tablet")
        with open(other, "w") as f:
            f.write(WHOLE)
        r = play(vantorik, "--settings", mine, "--import-settings", other)
        assert r.returncode == 0, r.stderr
        shown = labels(r.stdout.splitlines()[0])
        assert shown["figures_7"] == "Memory: 2 games finished, last played 24 Dec 2026, 09:00", shown
        assert shown["alphabet_level"] == 'Alphabet: next word 4 of 26, "Digestivesystem"', shown
        with open(mine) as f:
            kept = f.read()

        refused = (("cut short", WHOLE[:-4]),
                   ("a bad line", WHOLE.replace("int GC_Finished_7 2", "int GC_Finished_7 two")),
                   ("not ours", "PA8_Open_Level=26\n"),
                   ("missing", None),
                   ("a folder", "folder"))
        for what, text in refused:
            damaged = os.path.join(tmp, what.replace(" ", "-"))
            if text == "folder":
                os.mkdir(damaged)
            elif text is not None:
                with open(damaged, "w") as f:
                    f.write(text)
            r = play(vantorik, "--settings", mine, "--import-settings", damaged)
            assert r.returncode == 1, f"{what}: {r.returncode} {r.stderr}"
            assert "nothing was changed" in r.stderr, f"{what}: {r.stderr}"
            with open(mine) as f:
                assert f.read() == kept, f"{what}: the settings changed"
            print(f"{what}: refused, nothing changed")

        # Refusals that name the line, through the command line.
        for what, text, said in (
                ("a key twice", WHOLE.replace("end\n", "int PA8_Open_Level 9\nend\n"),
                 "line 7: PA8_Open_Level again, after line 4"),
                ("a wrong type", WHOLE.replace("int PA8_Open_Level", "bool PA8_Open_Level")
                 .replace(" 4\n", " true\n", 1), "line 4: PA8_Open_Level must be a number"),
                ("too large", WHOLE + " " * (1 << 20), "too large")):
            damaged = os.path.join(tmp, what.replace(" ", "-"))
            with open(damaged, "w") as f:
                f.write(text)
            r = play(vantorik, "--settings", mine, "--import-settings", damaged)
            assert r.returncode == 1 and said in r.stderr, f"{what}: {r.returncode} {r.stderr}"
            print(f"{what}: refused with {said!r}")

        # Progress without the first-launch flags keeps its level at once and after a restart.
        bare = os.path.join(tmp, "bare")
        with open(bare, "w") as f:
            f.write("vantorik-settings 1\nint PA8_Open_Level 9\nend\n")
        fresh = os.path.join(tmp, "fresh", "settings")
        nine = 'Alphabet: next word 9 of 26, "Indexfinger"'
        r = play(vantorik, "--settings", fresh, "--import-settings", bare)
        assert r.returncode == 0, r.stderr
        assert labels(r.stdout.splitlines()[0])["alphabet_level"] == nine, r.stdout[:300]
        r = play(vantorik, "--settings", fresh)
        assert labels(r.stdout.splitlines()[0])["alphabet_level"] == nine, "lost at the restart"
        print("a file without the launch flags keeps level 9 across a restart")

        # A settings path that is a link: the import goes into the file it leads to.
        real = os.path.join(tmp, "elsewhere", "kept")
        os.makedirs(os.path.dirname(real))
        with open(real, "w") as f:
            f.write(kept)
        linked = os.path.join(tmp, "linked")
        os.symlink(real, linked)
        r = play(vantorik, "--settings", linked, "--import-settings", bare)
        assert r.returncode == 0, r.stderr
        assert os.path.islink(linked) and os.readlink(linked) == real, "the link was replaced"
        with open(real) as f:
            assert "int PA8_Open_Level 9\n" in f.read(), "not written through the link"
        print("an import through a settings path that is a link writes the file it leads to")

        cannot_keep(vantorik, tmp, other)

        # ulimit -f 0 with standard error in a file: the first log line must not kill the game.
        log = os.path.join(tmp, "log")
        r = subprocess.run(["sh", "-c", f'ulimit -f 0; exec "$@" 2> {log}', "sh", vantorik,
                            "--settings", os.path.join(tmp, "limited"), "--script", "-"],
                           input="wait 1\ndump\nquit\n", text=True, capture_output=True,
                           env=dict(os.environ, SDL_VIDEODRIVER="offscreen"), timeout=120)
        assert r.returncode == 0, f"a file-size limit: exit {r.returncode}"
        assert r.stdout.count("\n") == 1, "no dump under a file-size limit"
        print("a file-size limit with standard error in a file: the game plays on")
        print("a whole file imported; damaged ones refused")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
