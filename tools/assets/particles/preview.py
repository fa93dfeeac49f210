#!/usr/bin/env python3
"""Draw a few frames of each particle burst, to look at them without the game.

    preview.py ASSETS_DIR OUT.png

Reads the .plist files and their textures from ASSETS_DIR, simulates them in
gravity mode with the conventions described in make_particles.py (fixed random
seed), and draws one row of frames per effect on a dark background: the small
sparkle at full size, the big confetti burst at half size on a canvas the width
of the game's 768-point design screen.  Python 3 standard library only.
"""

import math
import plistlib
import random
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_particles import png  # noqa: E402

FRAME_STEP = 1 / 60
BACKGROUND = (40, 52, 74)
# effect -> (frame times in s, canvas size in pixels, points per pixel)
VIEWS = {
    "Tool_Completion.plist": ([0.05, 0.15, 0.3, 0.45, 0.6], 300, 1.0),
    "PhaseCompleteParticle.plist": ([0.1, 0.3, 0.6, 0.9, 1.2, 1.5, 1.8], 384, 2.0),
}


def read_png(path):
    """RGBA rows of an 8-bit RGBA, non-interlaced PNG (what make_particles.py writes)."""
    data = Path(path).read_bytes()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit("%s: preview reads only 8-bit RGBA PNG files" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        prev = line
    return rows


def simulate(desc, until, rng):
    """Particles alive at time `until`: list of (x, y, size, rotation, rgba)."""
    def var(key):
        return desc[key] + desc[key + "Variance"] * rng.uniform(-1, 1)
    rate = desc["maxParticles"] / desc["particleLifespan"]
    particles, emitted, t = [], 0.0, 0.0
    while t < until - 1e-9:
        if t < desc["duration"]:
            emitted += rate * FRAME_STEP
            while emitted >= 1 and len(particles) < desc["maxParticles"]:
                emitted -= 1
                life = max(0.01, var("particleLifespan"))
                angle, speed = math.radians(var("angle")), var("speed")
                colours = []
                for which in ("startColor", "finishColor"):
                    colours.append([min(1.0, max(0.0, desc[which + ch] + desc[which + "Variance" + ch] * rng.uniform(-1, 1)))
                                    for ch in ("Red", "Green", "Blue", "Alpha")])
                particles.append({
                    "x": desc["sourcePositionx"] + desc["sourcePositionVariancex"] * rng.uniform(-1, 1),
                    "y": desc["sourcePositiony"] + desc["sourcePositionVariancey"] * rng.uniform(-1, 1),
                    "vx": math.cos(angle) * speed, "vy": math.sin(angle) * speed,
                    "radial": desc["radialAcceleration"] + desc["radialAccelVariance"] * rng.uniform(-1, 1),
                    "tangential": desc["tangentialAcceleration"] + desc["tangentialAccelVariance"] * rng.uniform(-1, 1),
                    "size0": max(0.0, var("startParticleSize")), "size1": max(0.0, var("finishParticleSize")),
                    "rot0": var("rotationStart"), "rot1": var("rotationEnd"),
                    "c0": colours[0], "c1": colours[1], "life": life, "age": 0.0,
                })
        for p in particles:
            dx, dy = p["x"] - desc["sourcePositionx"], p["y"] - desc["sourcePositiony"]
            dist = math.hypot(dx, dy) or 1.0
            rx, ry = dx / dist * p["radial"], dy / dist * p["radial"]
            tx, ty = -dy / dist * p["tangential"], dx / dist * p["tangential"]
            p["vx"] += (rx + tx + desc["gravityx"]) * FRAME_STEP
            p["vy"] += (ry + ty + desc["gravityy"]) * FRAME_STEP
            p["x"] += p["vx"] * FRAME_STEP
            p["y"] += p["vy"] * FRAME_STEP
            p["age"] += FRAME_STEP
        particles = [p for p in particles if p["age"] < p["life"]]
        t += FRAME_STEP
    out = []
    for p in particles:
        k = p["age"] / p["life"]
        rgba = [a + (b - a) * k for a, b in zip(p["c0"], p["c1"])]
        out.append((p["x"], p["y"], p["size0"] + (p["size1"] - p["size0"]) * k,
                    p["rot0"] + (p["rot1"] - p["rot0"]) * k, rgba))
    return out


def draw(canvas, size, scale, texture, particles, additive):
    tex_h, tex_w = len(texture), len(texture[0])
    for x, y, psize, rotation, (r, g, b, a) in particles:
        cx, cy, half = size / 2 + x / scale, size / 2 - y / scale, psize / scale / 2
        if half < 0.5:
            continue
        cos, sin = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
        reach = int(half * 1.5) + 1
        for py in range(max(0, int(cy) - reach), min(size, int(cy) + reach + 1)):
            for px in range(max(0, int(cx) - reach), min(size, int(cx) + reach + 1)):
                # pixel -> texture coordinates, rotating clockwise by `rotation` as the engines do
                ux, uy = px + 0.5 - cx, py + 0.5 - cy
                lx, ly = ux * cos + uy * sin, -ux * sin + uy * cos
                tx, ty = int((lx / half + 1) / 2 * tex_w), int((ly / half + 1) / 2 * tex_h)
                if not (0 <= tx < tex_w and 0 <= ty < tex_h):
                    continue
                tr, tg, tb, ta = texture[ty][tx]
                alpha = ta / 255 * a
                if alpha <= 0:
                    continue
                old = canvas[py][px]
                src = (tr * r, tg * g, tb * b)
                if additive:
                    canvas[py][px] = tuple(min(255, o + s * alpha) for o, s in zip(old, src))
                else:
                    canvas[py][px] = tuple(o * (1 - alpha) + s * alpha for o, s in zip(old, src))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = Path(sys.argv[1]), Path(sys.argv[2])
    strips = []
    for name, (times, size, scale) in VIEWS.items():
        desc = plistlib.loads((assets / name).read_bytes())
        texture = read_png(assets / desc["textureFileName"])
        additive = desc["blendFuncDestination"] == 1
        frames = []
        for t in times:
            canvas = [[BACKGROUND] * size for _ in range(size)]
            draw(canvas, size, scale, texture, simulate(desc, t, random.Random(7)), additive)
            frames.append(canvas)
        strips.append(frames)
    width = max(sum(len(canvas[0]) + 4 for canvas in frames) for frames in strips)
    rows = []
    for frames in strips:
        height = len(frames[0])
        for y in range(height):
            row = []
            for canvas in frames:
                row += [tuple(round(v) for v in px) + (255,) for px in canvas[y]] + [(0, 0, 0, 255)] * 4
            row += [(0, 0, 0, 255)] * (width - len(row))
            rows.append(row)
        rows += [[(0, 0, 0, 255)] * width for _ in range(4)]
    out.write_bytes(png(width, len(rows), rows))
    print("wrote %s" % out)


if __name__ == "__main__":
    main()
