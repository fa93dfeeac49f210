#!/usr/bin/env python3
"""Measures the keys' focus ring in screenshots: how wide it is in millimetres on the device and
how it stands out against what it covers and what lies around it.

    ring_contrast.py DIR PPI

DIR holds, per screen NAME, NAME-before.png (the screen before the first key) and NAME-after.png
(the same screen with the ring), full size, and rings.jsonl: one line {"name", "frame", "box",
"band", "dark"} per screen, where box is the focused item's box on the 768 by 1024 canvas and
band the ring's broad band in canvas points (x, y), as the game draws them. PPI is the device's
pixels per inch (a 6.1-inch phone of 1080 by 2340: 422; a 9.7-inch tablet of 1536 by 2048: 264).

Per screen and side of the ring it compares, by WCAG's contrast ratio, each of the ring's two
tones (the broad band, the two lines) with what it covers (the same pixels before the ring
came), and both tones with the pixels just outside and just inside the ring; a side passes when
a tone stands out 3:1 from what it covers and from each neighbour.
Prints one line per screen and exits non-zero when a screen falls short of 3:1 or of 2 mm on a
phone-sized frame.
"""
import json
import os
import statistics
import subprocess
import sys

INK = (59, 42, 74)
YELLOW = (255, 210, 63)
LIGHT = (255, 246, 200)  # the broad band on dark, and where the ring is drawn inside
LINE_PART = 0.3


def luminance(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Picture:
    def __init__(self, path):
        out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        self.w, self.h = int(size[0]), int(size[1])
        self.data = out

    def at(self, x, y):
        x = min(max(int(x), 0), self.w - 1)
        y = min(max(int(y), 0), self.h - 1)
        i = 3 * (y * self.w + x)
        return tuple(self.data[i:i + 3])

    def median(self, points):
        px = [self.at(x, y) for x, y in points]
        if not px:
            return None
        return tuple(int(statistics.median(p[c] for p in px)) for c in range(3))


def measure(folder, ring, ppi):
    before = Picture(os.path.join(folder, ring["name"] + "-before.png"))
    after = Picture(os.path.join(folder, ring["name"] + "-after.png"))
    fw, fh = ring["frame"]
    sx, sy = fw / 768.0, fh / 1024.0
    bx, by, bw, bh = ring["box"]
    band_x, band_y = ring["band"]
    reach_x, reach_y = band_x * (1 + 2 * LINE_PART), band_y * (1 + 2 * LINE_PART)
    # The outer edge on the canvas, kept inside the window, then in pixels (y from the top).
    x0, y0 = max(bx - reach_x, 0), max(by - reach_y, 0)
    x1, y1 = min(bx + bw + reach_x, 768), min(by + bh + reach_y, 1024)
    left, right = x0 * sx, x1 * sx
    top, bottom = (1024 - y1) * sy, (1024 - y0) * sy
    line_px = (band_x * LINE_PART * sx, band_y * LINE_PART * sy)
    band_px = (band_x * sx, band_y * sy)
    broad, thin = (LIGHT, INK) if ring["dark"] else (INK, YELLOW)
    # Sides drawn inside the item at the window's edge: the band's outer half light.
    inside = {"left": bx - reach_x < 0, "right": bx + bw + reach_x > 768,
              "top": by + bh + reach_y > 1024, "bottom": by - reach_y < 0}
    worst_cover = worst_around = 99.0
    for side in ("left", "right", "top", "bottom"):
        across = 0 if side in ("left", "right") else 1
        line, band = line_px[across], band_px[across]
        # Sample along the middle third of the side, at depths measured from its outer edge.
        if across == 0:
            edge, sign = (left, 1) if side == "left" else (right - 1, -1)
            along = [top + (bottom - top) * (1 + k) / 12 for k in range(4, 8)]
            point = lambda depth, a: (edge + sign * depth, a)  # noqa: E731
            room_out = edge if side == "left" else fw - 1 - edge
        else:
            edge, sign = (top, 1) if side == "top" else (bottom - 1, -1)
            along = [left + (right - left) * (1 + k) / 12 for k in range(4, 8)]
            point = lambda depth, a: (a, edge + sign * depth)  # noqa: E731
            room_out = edge if side == "top" else fh - 1 - edge
        covered = before.median([point(line + band * f, a) for a in along
                                 for f in (0.25, 0.5, 0.75)])
        under_lines = before.median([point(line * f, a) for a in along for f in (0.3, 0.7)] +
                                    [point(line + band + line * f, a) for a in along
                                     for f in (0.3, 0.7)])
        best = max(contrast(broad, covered), contrast(thin, under_lines))
        if inside[side] and not ring["dark"]:
            outer_half = before.median([point(line + band * f, a) for a in along
                                        for f in (0.1, 0.25, 0.4)])
            inner_half = before.median([point(line + band * f, a) for a in along
                                        for f in (0.6, 0.75, 0.9)])
            best = max(best, contrast(LIGHT, outer_half), contrast(INK, inner_half))
        worst_cover = min(worst_cover, best)
        neighbours = []
        if room_out > 4:
            neighbours.append(after.median([point(-3, a) for a in along]))
        neighbours.append(after.median([point(2 * line + band + 3, a) for a in along]))
        for n in neighbours:
            worst_around = min(worst_around, max(contrast(broad, n), contrast(thin, n)))
    mm = lambda px: px / ppi * 25.4  # noqa: E731
    band_mm = min(mm(band_px[0]), mm(band_px[1]))
    ring_mm = min(mm(band_px[0] + 2 * line_px[0]), mm(band_px[1] + 2 * line_px[1]))
    return worst_cover, worst_around, band_mm, ring_mm


def main(folder, ppi):
    failures = 0
    with open(os.path.join(folder, "rings.jsonl")) as f:
        rings = [json.loads(line) for line in f if line.strip()]
    for ring in rings:
        cover, around, band_mm, ring_mm = measure(folder, ring, ppi)
        phone = min(ring["frame"]) <= 1200
        ok = cover >= 3 and around >= 3 and (ring_mm >= 2 or not phone)
        failures += not ok
        print(f"{ring['name']:24} covers {cover:5.1f}:1  around {around:5.1f}:1  "
              f"band {band_mm:.2f} mm  ring {ring_mm:.2f} mm  {'ok' if ok else 'SHORT'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], float(sys.argv[2])))
