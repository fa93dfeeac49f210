#!/usr/bin/env python3
"""Write the particle descriptions and their textures.

    make_particles.py OUTDIR

Tool_Completion.plist        a small golden sparkle of about half a second, for
                             a part or letter put in its place
PhaseCompleteParticle.plist  a big burst of colourful confetti of about 1.5 s,
                             for a finished game
particle_star.png            64x64 soft four-pointed twinkle
particle_confetti.png        32x32 rounded paper strip

The descriptions are XML property lists with the key set that 2D particle
editors share.  Gravity mode (emitterType 0) throughout.  The conventions the
engine applies when it reads them:
  - the emission rate is maxParticles / particleLifespan per second, and the
    emitter emits for `duration` seconds (-1 would mean forever);
  - angles are in degrees, counter-clockwise from the +x axis (90 = up);
    speeds in points per second; gravity and accelerations in points per s^2
    (y up); sizes in points (the texture is scaled to the size);
  - every "...Variance" value v widens its base value b to b - v .. b + v,
    drawn uniformly for each particle;
  - colours are RGBA in 0..1, interpolated from start to finish over each
    particle's life; textures are white so that the colours tint them;
  - blendFuncSource/Destination are OpenGL blend factors: 770/1 is additive
    (SRC_ALPHA, ONE), 770/771 is plain alpha blending.
"""

import math
import plistlib
import struct
import sys
import zlib
from pathlib import Path

# Values that differ between the two effects, in the editors' key names.
# Every emitter gets all of these keys; COMMON fills in the rest.
EMITTERS = {
    "Tool_Completion.plist": {
        "textureFileName": "particle_star.png",
        # about 30 sparks thrown out within 0.2 s, all gone by about 0.6 s
        "duration": 0.2, "maxParticles": 60,
        "particleLifespan": 0.4, "particleLifespanVariance": 0.1,
        "angle": 90, "angleVariance": 180,
        "speed": 230, "speedVariance": 70,
        "gravityx": 0, "gravityy": -180,
        "radialAcceleration": -80, "radialAccelVariance": 30,
        "sourcePositionVariancex": 12, "sourcePositionVariancey": 12,
        "startParticleSize": 44, "startParticleSizeVariance": 12,
        "finishParticleSize": 10, "finishParticleSizeVariance": 4,
        "rotationStart": 0, "rotationStartVariance": 45,
        "rotationEnd": 0, "rotationEndVariance": 180,
        "startColor": (1.00, 0.86, 0.30, 1.00), "startColorVariance": (0.00, 0.10, 0.15, 0.00),
        "finishColor": (1.00, 0.66, 0.12, 0.10), "finishColorVariance": (0.00, 0.10, 0.05, 0.00),
        # Plain alpha blending: added light washes out to white on the game's pale boards.
        "blendFuncSource": 770, "blendFuncDestination": 771,
    },
    "PhaseCompleteParticle.plist": {
        "textureFileName": "particle_confetti.png",
        # about 150 pieces thrown up and out within 0.35 s; they tumble, fall and
        # fade, the last ones gone about 1.9 s after the start
        "duration": 0.35, "maxParticles": 500,
        "particleLifespan": 1.2, "particleLifespanVariance": 0.3,
        "angle": 90, "angleVariance": 80,
        "speed": 650, "speedVariance": 220,
        "gravityx": 0, "gravityy": -650,
        "radialAcceleration": 0, "radialAccelVariance": 0,
        "sourcePositionVariancex": 40, "sourcePositionVariancey": 20,
        "startParticleSize": 36, "startParticleSizeVariance": 10,
        "finishParticleSize": 30, "finishParticleSizeVariance": 10,
        "rotationStart": 0, "rotationStartVariance": 180,
        "rotationEnd": 360, "rotationEndVariance": 540,
        # bright random colours: each channel 0.65 +- 0.35
        # Wide channel spreads give strong colours more often than muddy ones.
        "startColor": (0.55, 0.55, 0.55, 1.00), "startColorVariance": (0.45, 0.45, 0.45, 0.00),
        "finishColor": (0.55, 0.55, 0.55, 0.85), "finishColorVariance": (0.45, 0.45, 0.45, 0.00),
        "blendFuncSource": 770, "blendFuncDestination": 771,
    },
}

COMMON = {
    "emitterType": 0,
    "sourcePositionx": 0, "sourcePositiony": 0,
    "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
}

COLOR_KEYS = {"startColor": "startColor", "startColorVariance": "startColorVariance",
              "finishColor": "finishColor", "finishColorVariance": "finishColorVariance"}
CHANNELS = ("Red", "Green", "Blue", "Alpha")


def description(values):
    """The property-list dictionary of one emitter: numbers as <real>, as the
    editors write them, except the two OpenGL blend factors (<integer>)."""
    out = {}
    for key, value in {**COMMON, **values}.items():
        if key in COLOR_KEYS:
            for channel, v in zip(CHANNELS, value):
                out[key + channel] = float(v)
        elif key == "textureFileName":
            out[key] = value
        elif key in ("blendFuncSource", "blendFuncDestination"):
            out[key] = int(value)
        else:
            out[key] = float(value)
    return dict(sorted(out.items()))


def png(width, height, pixels):
    """Encode RGBA rows (lists of (r, g, b, a) tuples) as a PNG file."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def coverage(inside, x, y, samples=4):
    """Fraction of the pixel (x, y) for which inside(px, py) holds (supersampled)."""
    hits = 0
    for i in range(samples):
        for j in range(samples):
            hits += inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples)
    return hits / (samples * samples)


def star_texture(size=64):
    """A white four-pointed twinkle with a soft round glow, alpha only."""
    c = size / 2
    def alpha(x, y):
        dx, dy = (x - c) / c, (y - c) / c
        r = math.hypot(dx, dy)
        # the star: |dx|^p + |dy|^p < 1 with p < 1 gives concave sides and sharp points
        p = 0.45
        star = 1.0 if (abs(dx) ** p + abs(dy) ** p) < 0.92 ** p else 0.0
        glow = max(0.0, 1.0 - r / 0.55) ** 2 * 0.75
        core = max(0.0, 1.0 - r / 0.22)
        return min(1.0, max(star * (1.0 - 0.5 * r), glow, core))
    n = 4
    def smooth(x, y):
        return sum(alpha(x + (i + 0.5) / n, y + (j + 0.5) / n) for i in range(n) for j in range(n)) / (n * n)
    rows = []
    for y in range(size):
        rows.append([(255, 255, 255, round(255 * smooth(x, y))) for x in range(size)])
    return png(size, size, rows)


def confetti_texture(size=32):
    """A white rounded strip (22x12 in a 32x32 square) with a light crease, for tinting."""
    w, h, radius = 22, 12, 3
    x0, y0 = (size - w) / 2, (size - h) / 2
    def inside(px, py):
        qx = min(max(px, x0 + radius), x0 + w - radius)
        qy = min(max(py, y0 + radius), y0 + h - radius)
        return math.hypot(px - qx, py - qy) <= radius
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a = coverage(inside, x, y)
            # a slightly darker half makes the tumbling strip read as paper
            shade = 255 if x < size / 2 else 225
            row.append((shade, shade, shade, round(255 * a)))
        rows.append(row)
    return png(size, size, rows)


TEXTURES = {"particle_star.png": star_texture, "particle_confetti.png": confetti_texture}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, make in TEXTURES.items():
        (out / name).write_bytes(make())
    for name, values in EMITTERS.items():
        if values["textureFileName"] not in TEXTURES:
            sys.exit("%s: texture %s is not made here" % (name, values["textureFileName"]))
        with open(out / name, "wb") as f:
            plistlib.dump(description(values), f, fmt=plistlib.FMT_XML, sort_keys=True)
        rate = values["maxParticles"] / values["particleLifespan"]
        print("%s: %d particles over %.2f s, each %.2f +- %.2f s"
              % (name, round(rate * values["duration"]), values["duration"],
                 values["particleLifespan"], values["particleLifespanVariance"]))


if __name__ == "__main__":
    main()
