#!/usr/bin/env python3
"""The software centre's view of the game: the AppStream metainfo and the desktop entry pass
the validators a distribution runs, with no error and no warning.

  validate_metadata.py METAINFO DESKTOP_ENTRY

- appstreamcli validate --pedantic (AppStream itself): no E: or W: line (I: and P: hints
  are printed; docs/packaging.md says why those that stay do);
- appstream-util validate-strict (appstream-glib, what Debian's tools still run): OK;
- desktop-file-validate: silent;
- and what the issue of a docked window needs: the entry's StartupWMClass is the component
  id, the entry names its icon, and the metainfo's release carries a description.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(command):
    out = subprocess.run(command, capture_output=True, text=True)
    return out.returncode, out.stdout + out.stderr


def main():
    metainfo, desktop = sys.argv[1], sys.argv[2]
    for tool in ("appstreamcli", "appstream-util", "desktop-file-validate"):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (make deps installs it)")

    code, text = run(["appstreamcli", "validate", "--pedantic", "--no-net", "--explain",
                      metainfo])
    print(text.strip())
    bad = [line for line in text.splitlines() if line[:2] in ("E:", "W:")]
    if code != 0 or bad:
        fail("appstreamcli validate --pedantic: " + "; ".join(bad))

    # appstream-util tells a metainfo file by its name.
    with tempfile.TemporaryDirectory() as scratch:
        named = os.path.join(scratch, os.path.basename(metainfo))
        shutil.copy(metainfo, named)
        code, text = run(["appstream-util", "validate-strict", "--nonet", named])
    print(text.strip())
    if code != 0 or "FAILED" in text:
        fail("appstream-util validate-strict: " + text)

    code, text = run(["desktop-file-validate", desktop])
    if code != 0 or text.strip():
        fail("desktop-file-validate: " + text)

    component = ET.parse(metainfo).getroot()
    app_id = component.findtext("id")
    entry = open(desktop, encoding="utf-8").read().splitlines()
    for line in (f"StartupWMClass={app_id}", f"Icon={app_id}"):
        if line not in entry:
            fail(f"the desktop entry lacks {line}")
    for release in component.iter("release"):
        if release.find("description") is None:
            fail(f"release {release.get('version')} has no description")
    if component.find("content_rating[@type='oars-1.1']") is None:
        fail("no OARS content rating")
    print(f"{os.path.basename(metainfo)} and {os.path.basename(desktop)}: valid, "
          "no errors and no warnings")


if __name__ == "__main__":
    main()
