#!/usr/bin/env python3
"""The Debian package as a packager takes it: reproducible and clean under lintian.

  package_check.py SOURCE_DIR SCRATCH_DIR

Copies the checkout's files into two folders of different names and lengths, the second as a
clone under umask 077 would make them (files and folders for their owner alone), builds the
package in each as `make package` does (the `package` preset, then cpack; the first under
umask 022, the second under 077), and checks:

1. the two .debs are the same bytes (their dates come from the commit, no folder of the
   build is in them, and no mode from the builder's umask); when they differ, says which
   member differs;
2. lintian --pedantic on the package reports no error and no warning (informational tags are
   printed; docs/packaging.md explains those that stay);
3. no folder of either build appears in the program.
"""
import filecmp
import glob
import io
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def checkout_files(source):
    """The files of the checkout, as git knows them (tracked and new, not ignored)."""
    try:
        out = subprocess.run(["git", "-C", source, "ls-files", "-z", "-co", "--exclude-standard"],
                             capture_output=True, check=True)
        return [f for f in out.stdout.decode().split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        skip = {"build", "node_modules", ".git"}
        found = []
        for root, dirs, files in os.walk(source):
            dirs[:] = [d for d in dirs if not (root == source and d in skip)]
            found += [os.path.relpath(os.path.join(root, f), source) for f in files]
        return found


def copy_checkout(source, files, target, umask):
    """The files as a checkout under `umask` has them: git gives 0666 or 0777 (executables)
    less the umask, to the files and to the folders it makes."""
    for name in files:
        src = os.path.join(source, name)
        if not os.path.isfile(src):
            continue  # deleted but not yet committed
        dst = os.path.join(target, name)
        os.makedirs(os.path.dirname(dst), mode=0o777 & ~umask, exist_ok=True)
        shutil.copy2(src, dst)
        full = 0o777 if os.stat(src).st_mode & 0o100 else 0o666
        os.chmod(dst, full & ~umask)
    for root, dirs, _ in os.walk(target):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o777 & ~umask)


def build(tree, env, umask):
    def run(step, cwd):
        return subprocess.run(step, cwd=cwd, env=env, capture_output=True, text=True,
                              preexec_fn=lambda: os.umask(umask))

    for step in (["cmake", "--preset", "package"], ["cmake", "--build", "--preset", "package"]):
        out = run(step, tree)
        if out.returncode != 0:
            fail(f"{' '.join(step)} in {tree}:\n{out.stdout[-3000:]}{out.stderr[-3000:]}")
    binary = os.path.join(tree, "build", "package")
    out = run(["cpack", "-G", "DEB"], binary)
    if out.returncode != 0:
        fail(f"cpack in {binary}:\n{out.stdout}{out.stderr}")
    debs = glob.glob(os.path.join(binary, "*.deb"))
    if len(debs) != 1:
        fail(f"cpack made {debs}")
    return debs[0]


def members(deb, where):
    """The package's control and data members, unpacked into `where`."""
    os.makedirs(where)
    subprocess.run(["dpkg-deb", "-R", deb, where], check=True)
    listing = {}
    for root, _, files in os.walk(where):
        for f in files:
            listing[os.path.relpath(os.path.join(root, f), where)] = os.path.join(root, f)
    return listing


def explain_difference(one, two, scratch):
    a = members(one, os.path.join(scratch, "diff-one"))
    b = members(two, os.path.join(scratch, "diff-two"))
    differing = sorted(n for n in set(a) | set(b)
                       if n not in a or n not in b or not filecmp.cmp(a[n], b[n], shallow=False))
    times, modes = [], []
    for deb in (one, two):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(data)) as tar:
            times.append({m.name: m.mtime for m in tar.getmembers()})
            modes.append({m.name: m.mode for m in tar.getmembers()})
    moved = sorted(n for n in times[0] if times[0].get(n) != times[1].get(n))
    remoded = sorted(f"{n} {modes[0][n]:o}/{modes[1].get(n, 0):o}" for n in modes[0]
                     if modes[0][n] != modes[1].get(n))
    return (f"files that differ: {differing[:10]}; times that differ: {moved[:10]}; "
            f"modes that differ: {remoded[:10]}")


def main():
    source, scratch_parent = sys.argv[1], sys.argv[2]
    for tool in ("lintian", "dpkg-deb", "cpack"):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (make deps installs it)")
    os.makedirs(scratch_parent, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="package-check-", dir=scratch_parent)
    try:
        env = dict(os.environ)
        env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        if not env.get("SOURCE_DATE_EPOCH"):
            out = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                                 capture_output=True, text=True)
            if out.returncode == 0 and out.stdout.strip().isdigit():
                env["SOURCE_DATE_EPOCH"] = out.stdout.strip()
        files = checkout_files(source)
        trees = [(os.path.join(scratch, "one", "vantorik"), 0o022),
                 (os.path.join(scratch, "a-second-folder", "elsewhere", "vantorik-src"), 0o077)]
        debs = []
        for tree, umask in trees:
            copy_checkout(source, files, tree, umask)
            debs.append(build(tree, env, umask))

        if not filecmp.cmp(debs[0], debs[1], shallow=False):
            fail("two builds of the same files give different packages: "
                 + explain_difference(debs[0], debs[1], scratch))
        print(f"reproducible: {os.path.basename(debs[0])} built in two folders, under umask "
              f"022 and 077, is the same {os.path.getsize(debs[0])} bytes")

        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg-deb", "-x", debs[0], root], check=True)
        program = open(os.path.join(root, "usr", "games", "vantorik"), "rb").read()
        for tree in [t for t, _ in trees] + [source]:
            for folder in (tree, os.path.realpath(tree)):
                if folder.encode() in program:
                    fail(f"the program carries the build folder {folder}")

        out = subprocess.run(["lintian", "--pedantic", "--display-info", "--display-experimental",
                              debs[0]], capture_output=True, text=True)
        tags = [line for line in out.stdout.splitlines() if line[:2] in ("E:", "W:", "I:",
                                                                       "P:", "X:")]
        for line in tags:
            print("lintian: " + line)
        bad = [line for line in tags if line[:2] in ("E:", "W:")]
        if bad or out.returncode not in (0, 1) or "E:" in out.stderr:
            fail(f"lintian --pedantic: {len(bad)} errors and warnings\n{out.stderr[-2000:]}")
        print(f"lintian --pedantic: no errors, no warnings, {len(tags)} other tags")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
