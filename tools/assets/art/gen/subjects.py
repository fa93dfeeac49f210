"""Subjects of the picture cards: each a drawing in a 200 by 200 box.

Where an emoji of the Fluent set shows the part, it is used as is. Where no emoji
shows it, the body region is drawn (or an emoji is used as the region) and the
named part is marked with a glowing ring and an arrow, so the child sees which
part the name means. Parts that are small or look like their neighbours are drawn
close up in closeups.py.
"""
import math

import characters as C
import closeups as Z
from style import (RING as RING_PINK, INK, WHITE, SKIN, SKIN_D, HAIR_BOY, ORGAN,
                   circle, ellipse, path, rect, line, group, emoji, ring, pointer, glow, fmt, doc)

U = 200 / 32.0  # one emoji unit in the box

# The Fluent emoji's own flat colours, for parts drawn to sit beside them.
EMOJI_SKIN, EMOJI_SKIN_SHADE, EMOJI_SKIN_DARK = "#FFC83D", "#F1A11E", "#D67D00"
EMOJI_IRIS, EMOJI_PUPIL = "#7D4533", "#1C1C1C"


def em(name, rings=(), arrow=None, extra="", at=(0, 0, 200)):
    """An emoji in the square `at` (x, y, size; the whole box by default), with rings and
    an arrow given in the emoji's own 32-unit grid."""
    ox, oy, size = at
    u = size / 32.0
    out = emoji(name, ox, oy, size) + extra
    for r in rings:
        x, y, rx, ry = r[:4]
        rot = r[4] if len(r) > 4 else 0
        out += ring(ox + x * u, oy + y * u, rx * u, ry * u, rot)
    if arrow:
        x, y, a = arrow[:3]
        out += pointer(ox + x * u, oy + y * u, a, *arrow[3:])
    return out


def eyebrow():
    """The boy's face close up, both brows drawn bold, one ringed."""
    ox, oy, size = -40, -34, 280
    u = size / 32.0
    out = emoji("boy", ox, oy, size)
    for x0, x1 in ((9.0, 13.0), (19.0, 23.0)):
        d = "M%s,%s Q%s,%s %s,%s" % (fmt(ox + x0 * u), fmt(oy + 14.4 * u), fmt(ox + (x0 + x1) / 2 * u),
                                     fmt(oy + 12.6 * u), fmt(ox + x1 * u), fmt(oy + 14.4 * u))
        out += path(d, fill="none", stroke=HAIR_BOY, sw=2.4 * u)
    cx, cy = ox + 21 * u, oy + 13.6 * u
    # No glow: it would wash over the eye just below the brow.
    return out + ring(cx, cy, 4.2 * u, 2.6 * u, sw=5, halo=False) + pointer(cx, cy - 2.6 * u - 8, -90, length=36)


# --- the body drawn as a torso, for parts inside or on the trunk ---------------------------------

TRUNK = "M40,84 Q40,62 64,60 L136,60 Q160,62 160,84 L150,146 Q146,166 154,204 L46,204 Q54,166 50,146 Z"
SEE_THROUGH = "M48,84 Q48,68 66,66 L134,66 Q152,68 152,84 L144,146 Q140,166 148,204 L52,204 Q60,166 56,146 Z"


def _arms():
    """Both arms hanging down beside the trunk."""
    s = ""
    for sx in (-1, 1):
        d = "M%s,70 L%s,196" % (fmt(100 + sx * 56), fmt(100 + sx * 66))
        s += path(d, fill="none", stroke=INK, sw=38) + path(d, fill="none", stroke=SKIN, sw=26)
    return s


def _face_head(hair=HAIR_BOY, girl=False):
    s = ""
    if girl:
        for sx in (-1, 1):
            s += circle(100 + sx * 34, 22, 12, fill=hair, sw=4)
    s += circle(100, 26, 30, fill=SKIN)
    s += path("M70,22 Q72,-6 100,-4 Q128,-6 130,22 Q116,10 100,14 Q84,10 70,22 Z", fill=hair, sw=4)
    for sx in (-1, 1):
        s += ellipse(100 + sx * 11, 28, 3.6, 5, fill=INK, sw=0) + circle(100 + sx * 11 + 1.2, 26.4, 1.4, fill=WHITE, sw=0)
    s += path("M90,40 Q100,48 110,40", fill="none", stroke=INK, sw=3.5)
    return s


def _torso_shapes():
    s = _arms()
    s += rect(86, 44, 28, 28, 8, fill=SKIN_D)
    s += path(TRUNK, fill=SKIN)
    return s + _face_head()


def _heart(cx, cy, s, fill):
    return path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        fmt(cx), fmt(cy + s * 0.9), fmt(cx - s * 1.4), fmt(cy), fmt(cx - s * 0.6), fmt(cy - s * 1.1), fmt(cx), fmt(cy - s * 0.35),
        fmt(cx + s * 0.6), fmt(cy - s * 1.1), fmt(cx + s * 1.4), fmt(cy), fmt(cx), fmt(cy + s * 0.9)), fill=fill, sw=3)


# Every organ where it lies in the body, in its own colour (the body's right is the
# screen's left), from the back of the body to the front: the Body category's button shows
# them all, the lungs in full colour (the organ cards draw each organ on its own).
ORGANS = {
    "kidneys": lambda: (path("M64,144 Q54,146 56,160 Q58,174 70,172 Q78,170 76,162 Q72,158 76,152 Q76,144 64,144 Z",
                             fill=ORGAN["kidney"], sw=3.5) +
                        path("M136,144 Q146,146 144,160 Q142,174 130,172 Q122,170 124,162 Q128,158 124,152 Q124,144 136,144 Z",
                             fill=ORGAN["kidney"], sw=3.5)),
    "ovary": lambda: (path("M84,174 Q100,164 116,174 L108,200 L92,200 Z", fill=ORGAN["ovary"], sw=3.5) +
                      path("M86,176 Q76,166 70,176 M114,176 Q124,166 130,176", fill="none", stroke=INK, sw=3.5) +
                      ellipse(66, 184, 11, 8, fill=ORGAN["ovary"], sw=3.5) + ellipse(134, 184, 11, 8, fill=ORGAN["ovary"], sw=3.5)),
    "gut": lambda: (rect(66, 160, 68, 36, 16, fill=ORGAN["gut"], sw=3.5) +
                    path("M76,170 Q88,164 98,172 Q108,180 124,170 M76,186 Q88,180 98,188 Q108,194 124,184",
                         fill="none", stroke=INK, sw=3)),
    "stomach": lambda: path("M116,128 Q144,122 148,144 Q150,166 128,168 Q110,168 104,156 Q118,156 122,148 "
                            "Q124,138 116,136 Z", fill=ORGAN["stomach"], sw=3.5),
    "liver": lambda: path("M50,130 Q46,160 70,162 Q98,160 122,140 Q128,130 116,126 Q84,122 50,130 Z",
                          fill=ORGAN["liver"], sw=3.5),
    "lungs": lambda: (path("M94,74 Q70,68 58,88 Q50,110 54,130 Q72,138 94,130 Q98,102 94,74 Z", fill=ORGAN["lung"], sw=3.5) +
                      path("M106,74 Q130,68 142,88 Q150,110 146,130 Q130,138 118,132 Q120,118 110,112 Q106,96 106,74 Z",
                           fill=ORGAN["lung"], sw=3.5)),
    "heart": lambda: _heart(108, 116, 10, ORGAN["heart"]),
}
# Where a see-through trunk puts the glow behind the organ it shows (cx, cy, r).
ORGAN_GLOW = {"lungs": (100, 104, 50)}


def _organs(mark):
    """The see-through trunk with every organ; `mark` in full colour and glowing."""
    s = path(SEE_THROUGH, fill=WHITE, sw=0, opacity=0.55)
    for name, draw in ORGANS.items():
        if name != mark:
            s += group(draw(), opacity=0.45)
    return s + glow(*ORGAN_GLOW[mark]) + ORGANS[mark]()


def torso(mark):
    """The trunk; `mark` names what is shown and ringed."""
    return group(_torso(mark), transform="translate(10 12) scale(0.9)")


def _ribs():
    s = rect(95, 74, 10, 84, 5, fill=ORGAN["bone"], sw=3.5)
    for k in range(5):
        y = 82 + k * 14
        w = 46 - k * 3
        for sx in (-1, 1):
            d = "M100,%s Q%s,%s %s,%s" % (fmt(y), fmt(100 + sx * w * 1.2), fmt(y - 6), fmt(100 + sx * w), fmt(y + 14))
            s += path(d, fill="none", stroke=INK, sw=10) + path(d, fill="none", stroke=ORGAN["bone"], sw=5)
    return s


def _torso(mark):
    if mark in ORGAN_GLOW:
        return _torso_shapes() + _organs(mark)
    if mark == "ribs":
        s = _torso_shapes()
        s += path(SEE_THROUGH, fill=WHITE, sw=0, opacity=0.45)
        s += glow(100, 110, 50) + _ribs() + ring(100, 112, 58, 46, sw=5)
        return s
    s = _torso_shapes()
    marks = {
        "shoulder": (ring(52, 76, 26, 22, sw=6), pointer(52, 102, 90)),
        "chest": (ring(100, 100, 46, 30, sw=6), pointer(150, 100, 0)),
        "belly": (circle(100, 164, 4, fill=SKIN_D, sw=2.5) + ring(100, 162, 34, 26, sw=6), pointer(138, 162, 0)),
    }
    a, b = marks[mark]
    return s + a + b


# --- other drawn regions -------------------------------------------------------------------------

def eye_lashes():
    """An eye in the emoji's flat colours, long lashes along its upper lid ringed."""
    s = path("M4,124 Q100,12 196,124 Q100,204 4,124 Z", fill=EMOJI_SKIN, sw=0)
    s += path("M10,132 Q100,206 190,132 Q100,184 10,132 Z", fill=EMOJI_SKIN_SHADE, sw=0)
    lid = (22, 124), (100, 44), (178, 124)
    s += path("M22,124 Q100,44 178,124 Q100,172 22,124 Z", fill=WHITE, sw=0)
    s += circle(100, 120, 35, fill=EMOJI_IRIS, sw=0) + circle(100, 120, 17, fill=EMOJI_PUPIL, sw=0)
    s += circle(112, 107, 8, fill=WHITE, sw=0)
    (x0_, y0_), (x1_, y1_), (x2_, y2_) = lid
    for k in range(9):
        t = 0.1 + k * 0.1
        x0 = (1 - t) ** 2 * x0_ + 2 * (1 - t) * t * x1_ + t ** 2 * x2_
        y0 = (1 - t) ** 2 * y0_ + 2 * (1 - t) * t * y1_ + t ** 2 * y2_
        a = math.radians(-90 + (t - 0.5) * 140)
        x1, y1 = x0 + 32 * math.cos(a), y0 + 32 * math.sin(a)
        cx, cy = x0 + 19 * math.cos(a - 0.4), y0 + 19 * math.sin(a - 0.4)
        s += path("M%s,%s Q%s,%s %s,%s" % (fmt(x0), fmt(y0), fmt(cx), fmt(cy), fmt(x1), fmt(y1)),
                  fill="none", stroke=EMOJI_PUPIL, sw=7)
    s += path("M22,124 Q100,44 178,124", fill="none", stroke=EMOJI_PUPIL, sw=6)
    return s + ring(100, 58, 84, 32, sw=6)


# --- the ankle in the emoji's flat colours -----------------------------------------------------


def ankle():
    """A lower leg and foot from the side, toes to the right; the ankle joint ringed."""
    leg = ("M76,-4 L122,-4 L120,118 Q122,138 136,146 L174,154 Q194,158 192,172 Q190,184 174,184 "
           "L72,184 Q52,184 54,164 L62,140 Q66,122 64,104 Q54,52 76,-4 Z")
    s = path(leg, fill=EMOJI_SKIN, sw=0)
    s += path("M54,170 Q58,184 72,184 L174,184 Q190,184 192,172 Q184,178 170,176 L74,176 Q60,176 54,170 Z",
              fill=EMOJI_SKIN_DARK, sw=0, opacity=0.7)                            # the sole's edge
    s += ellipse(98, 140, 11, 9, fill=EMOJI_SKIN_SHADE, sw=0)                    # the ankle bone
    for x in (160, 172, 182):
        s += path("M%d,160 Q%d,168 %d,176" % (x, x + 3, x), fill="none", stroke=EMOJI_SKIN_DARK, sw=3, opacity=0.6)
    return s + ring(96, 138, 34, 24, sw=6) + pointer(58, 138, 180, length=40)


def wrist():
    """A raised hand on the start of its forearm, the wrist ringed."""
    s = rect(66, 118, 68, 100, 22, fill=SKIN)
    s += emoji("raised-hand", 28, -6, 144)
    return s + ring(100, 128, 42, 14, sw=6) + pointer(150, 128, 0)


def character_pose(character, arms="down", rings=(), view=(30, 40, 540, 540)):
    """A character seen through `view` (x, y, w, h of the full-body canvas, a square);
    `rings` are given in full-body canvas pixels."""
    parts = C.parts_of(character, "relaxed" if arms == "down" else "tpose")
    body = "".join(parts[n] for n in C.DRAW_ORDER)
    vx, vy, vw, vh = view
    k = 200.0 / vw
    out = '<svg x="0" y="0" width="200" height="200" viewBox="%s %s %s %s">%s</svg>' % (
        fmt(vx), fmt(vy), fmt(vw), fmt(vh), body)
    for x, y, rx, ry, rot in rings:
        out += ring((x - vx) * k, (y - vy) * k, rx * k, ry * k, rot, sw=5)
    return out


def arms():
    a = C.cx(391 - 56), C.cy(676)
    b = C.cx(391 - 229), C.cy(602)
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])) - 180
    rings = [(mid[0], mid[1], 112, 40, ang), (2 * C.cx(391) - mid[0], mid[1], 112, 40, -ang)]
    return character_pose(1, rings=rings, view=(20, 60, 560, 560))


def stretch():
    """The girl stretching her arms straight out to the sides (the arms card shows the boy),
    a long arrow along each arm pointing outward."""
    s = character_pose(2, arms="tpose", view=(20, 40, 560, 560))
    y = (C.cy(664) - 40) * 200.0 / 560
    out = ""
    for sx in (-1, 1):
        x0, x1 = 100 + sx * 40, 100 + sx * 92
        out += line(x0, y - 30, x1, y - 30, stroke=WHITE, sw=14) + line(x0, y - 30, x1, y - 30, stroke=RING_PINK, sw=7)
        out += pointer(x1 + sx * 6, y - 30, 180 if sx > 0 else 0, length=26)
    return s + out


SUBJECTS = {
    # face
    "nostril": lambda: em("nose", rings=[(7.6, 24.4, 3.4, 2.8), (24.2, 24.4, 3.4, 2.8)]),
    "nose": lambda: em("nose"),
    "chin": lambda: em("boy", rings=[(16, 29.6, 5.2, 2.6)], at=(16, 2, 168)),
    "lips": lambda: em("mouth"),
    "mouth": lambda: em("grinning-face-with-big-eyes", rings=[(16, 22, 10, 7)]),
    "eyebrow": eyebrow,
    "eyelash": eye_lashes,
    "eye": lambda: em("eye"),
    "ear": lambda: em("ear"),
    # leg and foot
    "heel": lambda: em("foot", rings=[(27.3, 26.2, 3.9, 3.4)], arrow=(30, 23.8, -45, 34), at=(0, 10, 172)),
    "foot": lambda: em("foot"),
    "ankle": ankle,
    "shin": Z.shin,
    "calf": Z.calf,
    "knee": lambda: em("leg", rings=[(24.4, 10.6, 4.2, 4.2)], arrow=(27.6, 7.2, -45, 34)),
    "leg": lambda: em("leg"),
    "toe": Z.toes,
    "quadricep": Z.quadricep,
    # arm and hand
    "hand": lambda: em("raised-hand"),
    "upper_arm": Z.upper_arm,
    "thumbs_up": lambda: em("thumbs-up"),
    "shoulder": lambda: torso("shoulder"),
    "arm": lambda: em("person-raising-hand", rings=[(5, 11.5, 4.6, 10.5)], arrow=(13, 12, 0)),
    "elbow": Z.elbow,
    "wrist": wrist,
    "forearm": Z.forearm,
    "finger": lambda: em("index-pointing-up"),
    "palm": Z.palm,
    # body and organs
    "muscles": Z.muscles,
    "veins": Z.veins,
    "waist": Z.waist,
    "rib_cage": lambda: torso("ribs"),
    "back": Z.back,
    "teeth": lambda: em("beaming-face-with-smiling-eyes", rings=[(16, 16.8, 10, 5)]),
    "tongue": Z.tongue_out,
    "bones": lambda: em("bone"),
    "kidneys": Z.kidneys,
    "stomach": Z.stomach,
    "liver": Z.liver,
    "brain": lambda: em("brain"),
    "lungs": Z.lungs,
    "heart": lambda: em("anatomical-heart"),
    # fingers
    "thumb": lambda: em("hand-with-fingers-splayed", rings=[(27.5, 16.5, 3.6, 4.4, 40)]),
    "index_finger": lambda: em("hand-with-fingers-splayed", rings=[(22.5, 7, 3.2, 5.8, 22)]),
    "middle_finger": lambda: em("hand-with-fingers-splayed", rings=[(15.5, 5.6, 3.2, 6, 4)]),
    "ring_finger": lambda: em("hand-with-fingers-splayed", rings=[(9.6, 7.4, 3.2, 5.8, -12)]),
    "little_finger": lambda: em("hand-with-fingers-splayed", rings=[(4.6, 11.5, 3, 4.6, -20)]),
    "nail": Z.fingertip_nail,
    "knuckle": Z.knuckle,
    # alphabet extras
    "arms": arms,
    "chest": lambda: torso("chest"),
    "digestive": Z.digestive,
    "gums": Z.gums,
    "jaw": Z.jaw,
    "kidney": Z.kidney,
    "ovary": Z.ovary,
    "ribs": lambda: torso("ribs"),
    "tooth": lambda: em("tooth"),
    "larynx": Z.larynx,
    "belly": lambda: torso("belly"),
    "stretch": stretch,
    "index_up": lambda: em("index-pointing-up"),
}


def preview(key, size=200):
    return doc(size, size, '<rect width="200" height="200" fill="#FFF6DF"/>' + SUBJECTS[key]())
