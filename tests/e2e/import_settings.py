#!/usr/bin/env python3
"""The desktop player's --import-settings: a whole settings file from another computer becomes
the settings the game plays with (the corner then shows its figures); a damaged one is refused
with a message and the settings stay as they were, byte for byte.

    import_settings.py VANTORIK
"""
import json
import os
import subprocess
import sys
import tempfile

WHOLE = ("vantorik-settings 1\nbool PG_FirstTimeLaunch true\nbool PG_FirstTimeLaunch2 true\n"
         "int PA8_Open_Level 4\nint GC_Finished_7 2\nint GC_Last_Played_7 29968380\nend\n")


def play(vantorik, *args, script="open GrownUpsCorner\nwait 1.2\ndump\nquit\n"):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    return subprocess.run([vantorik, *args, "--script", "-"], input=script, text=True,
                          capture_output=True, env=env, timeout=120)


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
        print("a whole file imported; damaged ones refused")


if __name__ == "__main__":
    main(sys.argv[1])
