#!/usr/bin/env python3
"""The desktop player as a process, against the bare SDL2 program of bench/bare_window.cpp.

Each figure is measured on a real window under a private Xvfb display (Mesa's software GL):

  first-frame  time from starting the program to its "first frame" line on stderr, the player
               and the bare program in pairs, alternating; the median of their ratios, and
               the player's start as a timeline: the median time of each of its steps
               (its "start: ..." lines, written with VANTORIK_VERBOSE=1)
  idle         the share of one core the player uses on each screen of the screen table
               (against a bare window drawing its whole picture again every frame)
               (opened with --screen, a first launch each time) once its entrance is over, in
               a phone-sized window and a fullscreen one; MainScreen is the start itself, which
               moves on to the menu after 4 s
  drag         the share of one core while a finger (the mouse, through xdotool) drags the
               sorting board's part round in circles, against the bare window redrawing
  memory       peak RSS of the player's script mode over a tour of every screen with a shot
               of each, against the bare program's one shot of the same frame

  desktop_bench.py BUILD_DIR [--runs 15] [--only first-frame,idle,drag,memory] [--screens A,B]
                   [--json FILE]
"""
import argparse
import json
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "desktop"))
from xwindow import Xvfb  # noqa: E402  (the private X server the window test uses too)
PICTURE = os.path.join(ROOT, "assets", "MS_BG.png")
SCREEN = "1920x1080"
FRAME = "1080x2340"


def env_for(display):
    env = dict(os.environ)
    env["DISPLAY"] = display
    env["VANTORIK_VERBOSE"] = "1"  # the player's "first frame" and "start:" lines
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def time_to_first_frame(cmd, env, timeout=20.0, steps=None):
    """Seconds from spawning cmd to its 'first frame' line on stderr; the process is ended.
    With `steps` (a dict), the seconds at which each "start: STEP" line came are added to it,
    a list per step."""
    # The X server finishes with the previous program first: a killed client's windows are
    # cleaned up after it has gone, and would slow down whichever program comes next.
    time.sleep(0.5)
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    seen = None
    try:
        for line in proc.stderr:
            at = time.perf_counter() - start
            if steps is not None and ": start: " in line:
                steps.setdefault(line.rstrip().split(": start: ", 1)[1], []).append(at)
            if line.rstrip().endswith("first frame"):
                seen = at
                break
            if time.perf_counter() - start > timeout:
                break
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    if seen is None:
        raise RuntimeError(f"no first frame from {' '.join(cmd)}")
    return seen


def cpu_seconds(pid):
    """User plus system CPU time of a process and all its threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def idle_share(cmd, env, settle=5.0, measure=4.0):
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        if proc.poll() is not None:
            raise RuntimeError(f"{' '.join(cmd)} ended early")
        c0, t0 = cpu_seconds(proc.pid), time.perf_counter()
        time.sleep(measure)
        c1, t1 = cpu_seconds(proc.pid), time.perf_counter()
        return (c1 - c0) / (t1 - t0)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def drag_share(x, cmd, env, settle=5.0, measure=4.0):
    """The share of a core the player uses while the mouse, held down on the middle of its
    window, goes round in circles."""
    import math
    import threading
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        found = x.wait_for_windows("Vantorik", 1)
        if proc.poll() is not None or not found:
            raise RuntimeError(f"{' '.join(cmd)} shows no window")
        geometry = dict(line.split("=", 1) for line in x.run(
            "xdotool", "getwindowgeometry", "--shell", str(found[0][0])).stdout.split())
        left, top = int(geometry["X"]), int(geometry["Y"])
        w, h = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        cx, cy = left + w // 2, top + h // 2
        x.run("xdotool", "mousemove", str(cx), str(cy))
        x.run("xdotool", "mousedown", "1")
        done = threading.Event()

        def circles():
            step = 0
            while not done.is_set():
                a = step * 0.15
                x.run("xdotool", "mousemove", str(int(cx + w * 0.2 * math.cos(a))),
                      str(int(cy + w * 0.2 * math.sin(a))))
                step += 1
                time.sleep(1 / 60)
        mover = threading.Thread(target=circles)
        mover.start()
        time.sleep(0.5)
        c0, t0 = cpu_seconds(proc.pid), time.perf_counter()
        time.sleep(measure)
        c1, t1 = cpu_seconds(proc.pid), time.perf_counter()
        done.set()
        mover.join()
        x.run("xdotool", "mouseup", "1")
        return (c1 - c0) / (t1 - t0)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def peak_rss_mb(cmd, env, stdin=None):
    """Peak resident memory of a child process, in MB (from wait4)."""
    proc = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE if stdin else None,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if stdin:
        proc.stdin.write(stdin.encode())
        proc.stdin.close()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed with {proc.returncode}")
    return usage.ru_maxrss / 1024.0


def screens(player):
    out = subprocess.run([player, "--script", "-", "--seed", "1"], input="screens\n",
                         capture_output=True, text=True, env=dict(os.environ,
                                                                  SDL_VIDEODRIVER="offscreen"))
    return json.loads(out.stdout.strip().splitlines()[-1])["screens"]


def tour_script(names, folder):
    """Every screen opened in turn, settled, and shot: what the memory figure plays."""
    lines = ["wait 1", f"shot {folder}/title.png", "wait 4", f"shot {folder}/menu.png"]
    for name in names:
        lines += [f"open {name}", "wait 2", f"shot {folder}/{name}.png"]
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="a build folder, e.g. build/release")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--only", default="first-frame,idle,drag,memory")
    ap.add_argument("--screens", help="the idle figure on these screens only, e.g. PlayArea_6")
    ap.add_argument("--json")
    args = ap.parse_args()
    player = os.path.join(args.build, "platform", "desktop", "vantorik")
    bare = os.path.join(args.build, "bench", "bare_window")
    for exe in (player, bare):
        if not os.access(exe, os.X_OK):
            sys.exit(f"missing {exe}: build it first")
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed (the Makefile's deps install it)")
    wanted = set(args.only.split(","))
    settings = tempfile.mkdtemp(prefix="vantorik-bench-")
    common = ["--settings", os.path.join(settings, "settings")]
    results = {}

    # The first free display from VANTORIK_DISPLAYS (a machine's share of them), else 140.
    first = int(os.environ.get("VANTORIK_DISPLAYS", "140").split("-")[0])
    with Xvfb(SCREEN, first=first) as x:
        env = env_for(x.display)
        if "first-frame" in wanted:
            # Warm the page cache and the shader cache first: every run then starts alike.
            time_to_first_frame([player] + common, env)
            time_to_first_frame([bare, PICTURE], env)
            ratios, ours, theirs, steps = [], [], [], {}
            for _ in range(args.runs):
                b = time_to_first_frame([bare, PICTURE, "--frame", FRAME], env)
                p = time_to_first_frame([player, "--frame", FRAME] + common, env, steps=steps)
                ours.append(p)
                theirs.append(b)
                ratios.append(p / b)
            results["first_frame"] = {
                "player_ms": round(statistics.median(ours) * 1000, 1),
                "bare_ms": round(statistics.median(theirs) * 1000, 1),
                "ratio_median": round(statistics.median(ratios), 3),
                "runs": args.runs,
            }
            print(f"first frame: player {results['first_frame']['player_ms']} ms, bare "
                  f"{results['first_frame']['bare_ms']} ms, median ratio "
                  f"{results['first_frame']['ratio_median']} (lowest {min(ratios):.3f}, "
                  f"highest {max(ratios):.3f}) over {args.runs} paired runs, load "
                  f"{os.getloadavg()[0]:.1f}", flush=True)
            timeline = {step: round(statistics.median(ats) * 1000, 1)
                        for step, ats in steps.items()}
            results["first_frame"]["start_timeline_ms"] = timeline
            last = 0.0
            for step, at in sorted(timeline.items(), key=lambda kv: kv[1]):
                print(f"  start {at:7.1f} ms  (+{at - last:5.1f})  {step}", flush=True)
                last = at
            print(f"  first frame {results['first_frame']['player_ms']:7.1f} ms", flush=True)
        if "idle" in wanted:
            rows = {}
            # The yardstick: a bare window drawing its whole picture again every frame.
            redraw = round(idle_share([bare, PICTURE, "--frame", FRAME, "--redraw"], env) * 100, 1)
            print(f"idle bare window redrawing every frame: phone window {redraw:6.1f} % of a core",
                  flush=True)
            results["bare_redraw_percent_of_a_core"] = redraw
            names = ["MainScreen"] + [n for n in screens(player) if n != "MainScreen"]
            if args.screens:
                names = [n for n in names if n in args.screens.split(",")]
            for name in names:
                row = {}
                for window, extra in (("phone", []), ("fullscreen", ["--fullscreen"])):
                    # A first launch every time: the same hints show in every run.
                    fresh = ["--settings", tempfile.mktemp(dir=settings)]
                    cmd = [player, "--frame", FRAME, "--screen", name] + extra + fresh
                    if name == "MainScreen":
                        cmd = [player, "--frame", FRAME] + extra + fresh
                    row[window] = round(idle_share(cmd, env) * 100, 1)
                rows[name] = row
                print(f"idle {name:24s} phone window {row['phone']:6.1f} % of a core, "
                      f"fullscreen {row['fullscreen']:6.1f} %", flush=True)
            results["idle_percent_of_a_core"] = rows
        if "drag" in wanted:
            bare_share = round(idle_share([bare, PICTURE, "--frame", FRAME, "--redraw"], env) * 100, 1)
            cmd = [player, "--frame", FRAME, "--screen", "PlayArea_6",
                   "--settings", tempfile.mktemp(dir=settings)]
            share = round(drag_share(x, cmd, env) * 100, 1)
            results["drag_percent_of_a_core"] = {"sorting": share, "bare_redraw": bare_share}
            print(f"drag on the sorting board, phone window: {share:6.1f} % of a core, against the "
                  f"bare window redrawing every frame {bare_share:.1f} %", flush=True)

    if "memory" in wanted:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        shots = tempfile.mkdtemp(prefix="vantorik-shots-")
        script = tour_script(screens(player), shots)
        tour = peak_rss_mb([player, "--script", "-", "--frame", FRAME, "--seed", "1"] + common,
                           env, stdin=script)
        base = peak_rss_mb([bare, PICTURE, "--frame", FRAME, "--shot",
                            os.path.join(shots, "bare.png")], env)
        shutil.rmtree(shots, ignore_errors=True)
        results["peak_rss"] = {"tour_mb": round(tour, 1), "bare_mb": round(base, 1),
                               "above_bare_mb": round(tour - base, 1)}
        print(f"peak RSS: tour of every screen with a shot each {tour:.1f} MB, bare shot "
              f"{base:.1f} MB: {tour - base:.1f} MB above", flush=True)

    shutil.rmtree(settings, ignore_errors=True)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)


if __name__ == "__main__":
    main()
