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
  hint         the hint hands of a first launch (the sorting board's and the alphabet's), in
               rounds that alternate with their yardsticks: the bare window redrawing every
               frame and Tux Paint's paint stroke (see below)
  drag         the share of one core while a finger (the mouse, through xdotool) drags the
               sorting board's part round in circles, alternating with Tux Paint's stroke and
               the bare window redrawing
  burst        the share of one core over the missing part's celebration (the piece flying
               onto the body with its sparkle), turn after turn, alternating with the stroke
  memory       peak RSS of the player's script mode over a tour of every screen with a shot
               of each, against the bare program's one shot of the same frame; Tux Paint's
               peak over its stroke beside them

Tux Paint (Debian's children's drawing program) is the reference for what a child's program
may cost while something moves: one stroke of its paint brush, the mouse held down on its
canvas and taken round in circles exactly as the drag is, its CPU read the same way. It runs
in its own default 800x600 window with a private HOME (no sound, a blank canvas, nothing
saved). Without it installed the bench says so and pairs with the bare window only.

Every figure prints the date and the machine's load; a CPU figure's rounds alternate the
player with its references, and the ratios are taken within each round.

  desktop_bench.py BUILD_DIR [--runs 15] [--rounds 3]
                   [--only first-frame,idle,hint,drag,burst,memory] [--screens A,B] [--json FILE]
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
# The missing part's four boxes, in the design's 768x1024 (y up): the turn's right box is one
# of them, and a tap on any other does nothing.
MISSING_PART_BOXES = [(94.8, 256.2), (286.8, 256.2), (478.8, 256.2), (670.8, 256.2)]
TUXPAINT_RC = """# Tux Paint as the benchmark starts it: in its window, quiet, on a blank canvas
windowed=yes
nosound=yes
startblank=yes
nolockfile=yes
noprint=yes
noautosave=yes
"""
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


def stamp():
    """The date and the machine's load, printed with every figure."""
    one, five, _ = os.getloadavg()
    return f"{time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime())} UTC, load {one:.1f} / {five:.1f}"


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def peak_rss_of(pid):
    """The highest resident memory the process has had so far, in MB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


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
        stop(proc)


def wait_until_quiet(proc, at_least, timeout=30.0):
    """Waits `at_least` seconds, then until the process has used under 2 % of a core over
    the last second."""
    time.sleep(at_least)
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        c0 = cpu_seconds(proc.pid)
        time.sleep(1.0)
        if cpu_seconds(proc.pid) - c0 < 0.02:
            return
    raise RuntimeError("the program never went quiet")


def window_of(x, proc, name):
    """The place and size of the program's window called `name`, once it shows."""
    found = x.wait_for_windows(name, 1)
    if proc.poll() is not None or not found:
        raise RuntimeError(f"{name} shows no window")
    geometry = dict(line.split("=", 1) for line in x.run(
        "xdotool", "getwindowgeometry", "--shell", str(found[0][0])).stdout.split())
    return (int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"]),
            int(geometry["HEIGHT"]))


def circling_share(x, proc, window, centre, measure=4.0):
    """The share of a core the process uses while the mouse, held down at `centre` (fractions
    of the window), goes round in circles whose radius is a fifth of the window's width, at 60
    moves a second; and its peak RSS by the end."""
    import math
    import threading
    left, top, w, h = window
    cx, cy = left + int(w * centre[0]), top + int(h * centre[1])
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
    try:
        time.sleep(0.5)
        c0, t0 = cpu_seconds(proc.pid), time.perf_counter()
        time.sleep(measure)
        c1, t1 = cpu_seconds(proc.pid), time.perf_counter()
    finally:
        done.set()
        mover.join()
        x.run("xdotool", "mouseup", "1")
    return (c1 - c0) / (t1 - t0), peak_rss_of(proc.pid)


def drag_share(x, cmd, env, settle=5.0, measure=4.0):
    """The share of a core the player uses while the mouse, held down on the middle of its
    window, goes round in circles."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        window = window_of(x, proc, "Vantorik")
        return circling_share(x, proc, window, (0.5, 0.5), measure)[0]
    finally:
        stop(proc)


class TuxPaint:
    """Tux Paint in a private HOME; `stroke` is one paint stroke's share of a core and its
    peak RSS, or None where it is not installed."""

    def __init__(self, x, env):
        self.exe = shutil.which("tuxpaint")
        self.x = x
        self.home = tempfile.mkdtemp(prefix="vantorik-tuxpaint-")
        with open(os.path.join(self.home, ".tuxpaintrc"), "w") as f:
            f.write(TUXPAINT_RC + f"savedir={os.path.join(self.home, 'saved')}\n")
        self.env = dict(env, HOME=self.home, SDL_AUDIODRIVER="dummy")
        self.env.pop("VANTORIK_VERBOSE", None)

    def stroke(self, settle=2.0, measure=4.0):
        if not self.exe:
            return None
        proc = subprocess.Popen([self.exe], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            # Its splash shows while it loads its brushes, stamps and fonts (5 to 8 s here) and
            # a press then is lost: it is ready once it goes quiet. Then the paint brush is
            # chosen on a blank canvas; the canvas is the window less the tool columns (left,
            # right) and the colours below.
            window = window_of(self.x, proc, "Tux Paint")
            wait_until_quiet(proc, settle)
            got = circling_share(self.x, proc, window, (0.5, 0.39), measure)
            if got[0] < 0.05:
                # A quiet moment inside its loading was taken for the end of it, and the press
                # went nowhere: the stroke once more, now that it is surely up.
                print("  (Tux Paint was not ready for the stroke: once more)", flush=True)
                time.sleep(2.0)
                got = circling_share(self.x, proc, window, (0.5, 0.39), measure)
            return got
        finally:
            stop(proc)

    def close(self):
        shutil.rmtree(self.home, ignore_errors=True)


def burst_share(x, cmd, env, turns=4, settle=5.0, measure=2.0):
    """The share of a core over the missing part's celebrations: each turn's four boxes
    tapped (only the right one answers), then `measure` seconds from the first tap, before
    the next turn comes in (2.3 s after the tap)."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        left, top, w, h = window_of(x, proc, "Vantorik")
        cpu = seconds = 0.0
        for _ in range(turns):
            c0, t0 = cpu_seconds(proc.pid), time.perf_counter()
            for bx, by in MISSING_PART_BOXES:
                x.run("xdotool", "mousemove", str(left + int(w * bx / 768)),
                      str(top + int(h * (1 - by / 1024))), "click", "1")
            time.sleep(max(0.0, measure - (time.perf_counter() - t0)))
            cpu += cpu_seconds(proc.pid) - c0
            seconds += time.perf_counter() - t0
            time.sleep(3.0)  # the next turn's scene comes in and settles
        return cpu / seconds
    finally:
        stop(proc)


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


def paired_rounds(title, measures, rounds):
    """Each measure once a round, the order turned by one each round so that none always
    follows another; a measure that has nothing to measure gives None. Returns every
    round's figures and their medians."""
    names = list(measures)
    runs = []
    for r in range(rounds):
        row = {}
        for name in names[r % len(names):] + names[:r % len(names)]:
            row[name] = measures[name]()
        runs.append(row)
        shown = ", ".join(f"{n} {row[n]} %" for n in names if row[n] is not None)
        print(f"{title}, round {r + 1} of {rounds}: {shown} ({stamp()})", flush=True)
    median = {n: statistics.median(row[n] for row in runs) for n in names
              if all(row[n] is not None for row in runs)}
    return {"rounds": runs, "median": median}


def report_against(figure, ours, goals):
    """Each of `ours` against each reference of `goals` (a name and the most it may be, as a
    multiple of it, or None to show it only): the median of the rounds' own ratios."""
    ratios = figure.setdefault("ratios", {})
    for name in ours:
        parts = [f"{figure['median'][name]:.1f} % of a core"]
        for ref, most in goals.items():
            if ref not in figure["median"]:
                continue
            per_round = [row[name] / row[ref] for row in figure["rounds"] if row[ref]]
            if not per_round:
                continue
            ratio = round(statistics.median(per_round), 3)
            ratios[f"{name}/{ref}"] = ratio
            text = f"{ratio:.2f}x {ref.replace('_', ' ')} ({figure['median'][ref]:.1f} %)"
            if most is not None:
                text += f", goal <= {most}x: {'met' if ratio <= most else 'MISSED'}"
            parts.append(text)
        print(f"  {name}: " + "; ".join(parts), flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="a build folder, e.g. build/release")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--rounds", type=int, default=3,
                    help="rounds of each paired CPU figure (hint, drag, burst)")
    ap.add_argument("--only", default="first-frame,idle,hint,drag,burst,memory")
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
    print(f"desktop bench: {stamp()}, {os.cpu_count()} cores", flush=True)

    # The first free display from VANTORIK_DISPLAYS (a machine's share of them), else 140.
    first = int(os.environ.get("VANTORIK_DISPLAYS", "140").split("-")[0])
    with Xvfb(SCREEN, first=first) as x:
        env = env_for(x.display)
        tux = TuxPaint(x, env)
        if not tux.exe and wanted & {"hint", "drag", "burst", "memory"}:
            print("Tux Paint is not installed (apt-get install -y tuxpaint, or make bench-deps): "
                  "its stroke is not measured, the bare window is the only reference", flush=True)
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
                  f"highest {max(ratios):.3f}) over {args.runs} paired runs, {stamp()}", flush=True)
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
            print(f"idle bare window redrawing every frame: phone window {redraw:6.1f} % of a core"
                  f" ({stamp()})", flush=True)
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
            print(f"idle: done, {stamp()}", flush=True)
        fresh = lambda: ["--settings", tempfile.mktemp(dir=settings)]  # a first launch
        redraw = [bare, PICTURE, "--frame", FRAME, "--redraw"]
        tux_peaks = []

        def stroke():
            got = tux.stroke()
            if got is None:
                return None
            tux_peaks.append(got[1])
            return round(got[0] * 100, 1)

        if "hint" in wanted:
            measures = {
                "bare_redraw": lambda: round(idle_share(redraw, env) * 100, 1),
                "tuxpaint_stroke": stroke,
                "sorting": lambda: round(idle_share(
                    [player, "--frame", FRAME, "--screen", "PlayArea_6"] + fresh(), env) * 100, 1),
                "alphabet": lambda: round(idle_share(
                    [player, "--frame", FRAME, "--screen", "PlayArea8_ABCD"] + fresh(), env) * 100, 1),
            }
            results["hint_hand"] = paired_rounds("hint hand", measures, args.rounds)
            report_against(results["hint_hand"], ["sorting", "alphabet"],
                           {"tuxpaint_stroke": 1.0, "bare_redraw": 0.5})
        if "drag" in wanted:
            measures = {
                "tuxpaint_stroke": stroke,
                "sorting": lambda: round(drag_share(
                    x, [player, "--frame", FRAME, "--screen", "PlayArea_6"] + fresh(), env) * 100, 1),
                "bare_redraw": lambda: round(idle_share(redraw, env) * 100, 1),
            }
            results["drag"] = paired_rounds("finger drag", measures, args.rounds)
            report_against(results["drag"], ["sorting"], {"tuxpaint_stroke": 1.0, "bare_redraw": None})
            # As before: the sorting figure and the bare window's, for older readers of the JSON.
            results["drag_percent_of_a_core"] = {
                "sorting": results["drag"]["median"]["sorting"],
                "bare_redraw": results["drag"]["median"]["bare_redraw"]}
        if "burst" in wanted:
            measures = {
                "missing_part": lambda: round(burst_share(
                    x, [player, "--frame", FRAME, "--screen", "PlayArea_5"] + fresh(), env) * 100, 1),
                "tuxpaint_stroke": stroke,
            }
            results["burst"] = paired_rounds("burst", measures, args.rounds)
            report_against(results["burst"], ["missing_part"], {"tuxpaint_stroke": 1.0})
        if "memory" in wanted and tux.exe and not tux_peaks:
            stroke()
        tux.close()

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
        beside = "Tux Paint not measured"
        if tux_peaks:
            results["peak_rss"]["tuxpaint_stroke_mb"] = round(max(tux_peaks), 1)
            beside = f"Tux Paint over its stroke {max(tux_peaks):.1f} MB"
        verdict = "met" if tour - base <= 40 else "MISSED"
        print(f"peak RSS: tour of every screen with a shot each {tour:.1f} MB, bare shot "
              f"{base:.1f} MB: {tour - base:.1f} MB above (goal 40 MB: {verdict}); {beside}; "
              f"{stamp()}", flush=True)

    shutil.rmtree(settings, ignore_errors=True)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)


if __name__ == "__main__":
    main()
