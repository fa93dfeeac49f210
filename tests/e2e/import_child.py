#!/usr/bin/env python3
"""One child moves between computers. On the first, the children's list saves the playing
child (Ben, the second child) as a file of his own beside the settings; that file reads as a
device with Ben alone. The second computer's --import-child adds him to its own child, with
his figures, and the first child there keeps hers; a damaged file is refused and changes
nothing.

    import_child.py VANTORIK
"""
import json
import os
import subprocess
import sys
import tempfile

HOME = ("vantorik-settings 1\nint Child_2.GC_Finished_7 2\nbool Child_2.Name.Ben true\n"
        "int Child_2.PA8_Open_Level 5\nint Child_2.Picture 4\nint PA8_Open_Level 9\n"
        "bool PG_FirstTimeLaunch true\nbool PG_FirstTimeLaunch2 true\nend\n")
OTHER = ("vantorik-settings 1\nint GC_Finished_3 1\nint PA8_Open_Level 2\n"
         "bool PG_FirstTimeLaunch true\nbool PG_FirstTimeLaunch2 true\nend\n")


def play(vantorik, *args, script):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    return subprocess.run([vantorik, *args, "--script", "-"], input=script, text=True,
                          capture_output=True, env=env, timeout=120)


def nodes(dump):
    out = {}

    def walk(n):
        if n.get("name"):
            out[n["name"]] = n
        for c in n.get("children", []):
            walk(c)
    walk(dump["tree"])
    return out


def centre(node):
    x, y, w, h = node["box"]
    return f"{x + w / 2:.1f} {y + h / 2:.1f}"


def main(vantorik):
    with tempfile.TemporaryDirectory() as tmp:
        home = os.path.join(tmp, "home")
        with open(home, "w") as f:
            f.write(HOME)
        # Ben plays; the corner's children list saves him.
        r = play(vantorik, "--settings", home, "--child", "2",
                 script="open GrownUpsCorner\nwait 1.2\ntap 672 965\nwait 1.2\ndump\n")
        assert r.returncode == 0, r.stderr
        save = nodes(json.loads(r.stdout.splitlines()[0]))["save_child"]
        r = play(vantorik, "--settings", home, "--child", "2",
                 script=f"open GrownUpsCorner\nwait 1.2\ntap 672 965\nwait 1.2\n"
                        f"tap {centre(save)}\nwait 0.2\ndump\n")
        assert r.returncode == 0, r.stderr
        message = nodes(json.loads(r.stdout.splitlines()[0]))["message"]["text"]
        saved = home + ".child-2"
        assert message == f"Saved as {saved}.", message
        with open(saved) as f:
            text = f.read()
        assert "int PA8_Open_Level 5\n" in text and "int GC_Finished_7 2\n" in text, text
        assert "Child_2." not in text and "int Child_1.Picture 4\n" in text, text

        other = os.path.join(tmp, "other")
        with open(other, "w") as f:
            f.write(OTHER)
        damaged = os.path.join(tmp, "damaged")
        with open(damaged, "w") as f:
            f.write(text.replace("int PA8_Open_Level 5", "int PA8_Open_Level five"))
        r = play(vantorik, "--settings", other, "--import-child", damaged, script="quit\n")
        assert r.returncode == 1 and "damaged" in r.stderr, r.stderr
        with open(other) as f:
            assert f.read() == OTHER, "a refused file changes nothing"

        r = play(vantorik, "--settings", other, "--import-child", saved,
                 script="wait 0.1\nchildren\nchild 2\nopen GrownUpsCorner\nwait 1.2\ndump\n")
        assert r.returncode == 0, r.stderr
        lines = r.stdout.splitlines()
        listed = json.loads(lines[0])["children"]
        assert [(c["place"], c["picture"], c["name"]) for c in listed] == \
            [(1, 1, ""), (2, 4, "Ben")], listed
        shown = nodes(json.loads(lines[1]))
        assert shown["figures_7"]["text"].startswith("Memory: 2 games finished"), shown["figures_7"]
        assert shown["alphabet_level"]["text"].startswith("Alphabet: next word 5 of 26"), \
            shown["alphabet_level"]
        with open(other) as f:
            now = f.read()
        assert "int PA8_Open_Level 2\n" in now and "int GC_Finished_3 1\n" in now, now
    print("one child saved alone, refused when damaged, added beside the child on the other side")


if __name__ == "__main__":
    main(sys.argv[1])
