#!/usr/bin/env python3
"""The player installs like a desktop game and starts from anywhere once installed.

  install_test.py BUILD_DIR SOURCE_DIR

1. `cmake --install` into a scratch prefix: the program, every packaged asset, the desktop
   entry, the icons in each size and the AppStream metainfo in their standard places (and
   both files pass their validators where those are installed).
2. The installed program, started from another working folder, plays a script: it finds its
   assets beside itself (not the source tree's), reaches the menu and writes a screenshot.
3. The Debian package CPack makes: its control fields, its file list, and the program
   unpacked from it playing the same script.
"""
import glob
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

APP = "org.vantorik.Vantorik"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
SCRIPT = "wait 5\nshot {shot}\ndump\nquit\n"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def check_tree(usr, where):
    """The installed files under a /usr-like folder."""
    program = os.path.join(usr, "games", "vantorik")
    if not os.access(program, os.X_OK):
        fail(f"{where}: no program at games/vantorik")
    share = os.path.join(usr, "share")
    assets = os.path.join(share, "vantorik", "assets")
    for name in ("Font.ttf", "MS_BG.png", "Ostrelin_BGMusic.mp3", "CREDITS"):
        if not os.path.isfile(os.path.join(assets, name)):
            fail(f"{where}: share/vantorik/assets/{name} missing")
    for name in ("doc/vantorik/copyright", "doc/vantorik/changelog.gz", "man/man6/vantorik.6.gz"):
        if not os.path.isfile(os.path.join(share, name)):
            fail(f"{where}: share/{name} missing")
    desktop = os.path.join(share, "applications", APP + ".desktop")
    metainfo = os.path.join(share, "metainfo", APP + ".metainfo.xml")
    for f in (desktop, metainfo):
        if not os.path.isfile(f):
            fail(f"{where}: {os.path.relpath(f, usr)} missing")
    with open(desktop) as f:
        entry = f.read()
    for line in ("Exec=vantorik", "Icon=" + APP, "Type=Application"):
        if line not in entry.splitlines():
            fail(f"{where}: the desktop entry lacks {line}")
    for size in ICON_SIZES:
        icon = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", APP + ".png")
        if not os.path.isfile(icon):
            fail(f"{where}: no {size}x{size} icon")
        if png_size(icon) != (size, size):
            fail(f"{where}: the {size}x{size} icon is {png_size(icon)}")
    return program, desktop, metainfo


def validate(desktop, metainfo):
    if shutil.which("desktop-file-validate"):
        out = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
        if out.returncode != 0 or out.stdout.strip():
            fail("desktop-file-validate: " + out.stdout + out.stderr)
    else:
        print("desktop-file-validate not installed: desktop entry not validated")
    if shutil.which("appstreamcli"):
        out = subprocess.run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                             capture_output=True, text=True)
        if out.returncode != 0:
            fail("appstreamcli validate: " + out.stdout + out.stderr)
    else:
        print("appstreamcli not installed: metainfo not validated")


def play(program, usr, scratch):
    """Runs the program's script mode from a folder of its own; returns the dump."""
    shot = os.path.join(scratch, "menu.png")
    cwd = tempfile.mkdtemp(dir=scratch)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               XDG_DATA_HOME=os.path.join(scratch, "data"))
    out = subprocess.run([program, "--script", "-", "--seed", "1"], cwd=cwd, env=env,
                         input=SCRIPT.format(shot=shot), capture_output=True, text=True,
                         timeout=120)
    if out.returncode != 0:
        fail(f"{program} exited with {out.returncode}: {out.stderr[-2000:]}")
    expected = os.path.join(usr, "share", "vantorik", "assets")
    if f"assets: {os.path.realpath(expected)}" not in out.stderr and \
            f"assets: {expected}" not in out.stderr:
        fail(f"{program} did not read its installed assets:\n{out.stderr[-2000:]}")
    if "missing" in out.stderr:
        fail(f"{program} missed files:\n{out.stderr[-2000:]}")
    dump = json.loads(out.stdout.strip().splitlines()[-1])
    if dump.get("screen") != "LevelScreen":
        fail(f"{program} is on {dump.get('screen')!r} after 5 s, not the menu")
    if not os.path.isfile(shot) or os.path.getsize(shot) < 10000:
        fail(f"{program} wrote no screenshot of the menu")
    if png_size(shot) != (1080, 2340):
        fail(f"the screenshot is {png_size(shot)}")
    os.remove(shot)


def main():
    build, source = sys.argv[1], sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="vantorik-install-")
    try:
        prefix = os.path.join(scratch, "prefix")
        out = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                             capture_output=True, text=True)
        if out.returncode != 0:
            fail("cmake --install: " + out.stdout + out.stderr)
        program, desktop, metainfo = check_tree(prefix, "install")
        validate(desktop, metainfo)
        play(program, prefix, scratch)
        print("installed tree: every file in place, the program plays from "
              + os.path.relpath(prefix, scratch))

        packages = os.path.join(scratch, "packages")
        out = subprocess.run(["cpack", "-G", "DEB", "-B", packages, "--config",
                              os.path.join(build, "CPackConfig.cmake")],
                             capture_output=True, text=True)
        if out.returncode != 0:
            fail("cpack: " + out.stdout + out.stderr)
        debs = glob.glob(os.path.join(packages, "*.deb"))
        if len(debs) != 1:
            fail(f"cpack made {debs}")
        info = subprocess.run(["dpkg-deb", "--field", debs[0], "Package", "Depends"],
                              capture_output=True, text=True).stdout
        if "Package: vantorik" not in info:
            fail("the package is not called vantorik: " + info)
        for needed in ("libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libegl1 | libgl1"):
            if needed not in info:
                fail(f"the package does not depend on {needed}: {info}")
        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg-deb", "-x", debs[0], root], check=True)
        program, _, _ = check_tree(os.path.join(root, "usr"), "package")
        play(program, os.path.join(root, "usr"), scratch)
        print(f"package {os.path.basename(debs[0])}: control fields and files in place, the "
              "unpacked program plays")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
