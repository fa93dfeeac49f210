"""Subjects of the picture cards: each a drawing in a 200 by 200 box.

Where an emoji of the Fluent set shows the part, it is used as is. Where no emoji
shows it, the body region is drawn (or an emoji is used as the region) and the
named part is marked with a glowing ring and an arrow, so the child sees which
part the name means.
"""
import math

import characters as C
from style import (INK, WHITE, SKIN, SKIN_D, RED, PINK, PINK_D, BLUE, BLUE_D, HAIR_BOY, ORGAN, GLOW,
                   circle, ellipse, path, rect, line, group, emoji, ring, pointer, glow, fmt, doc)

U = 200 / 32.0  # one emoji unit in the box


def em(name, rings=(), arrow=None, extra=""):
    """An emoji filling the box, with rings given in the emoji's own 32-unit grid."""
    out = emoji(name, 0, 0, 200) + extra
    for r in rings:
        x, y, rx, ry = r[:4]
        rot = r[4] if len(r) > 4 else 0
        out += ring(x * U, y * U, rx * U, ry * U, rot)
    if arrow:
        x, y, a = arrow[:3]
        out += pointer(x * U, y * U, a, *arrow[3:])
    return out


def small_em(name, x, y, size):
    return emoji(name, x, y, size)


# --- the body drawn as a torso, for parts inside or on the trunk ---------------------------------

def _torso_shapes(back=False):
    s = ""
    for sx in (-1, 1):  # arms hanging down beside the trunk
        s += path("M%s,70 L%s,196" % (fmt(100 + sx * 56), fmt(100 + sx * 66)), fill="none", stroke=INK, sw=38)
        s += path("M%s,70 L%s,196" % (fmt(100 + sx * 56), fmt(100 + sx * 66)), fill="none", stroke=SKIN, sw=26)
    s += rect(86, 44, 28, 28, 8, fill=SKIN_D)
    s += path("M40,84 Q40,62 64,60 L136,60 Q160,62 160,84 L150,146 Q146,166 154,204 L46,204 Q54,166 50,146 Z",
              fill=SKIN)
    if back:
        s += line(100, 74, 100, 190, stroke=SKIN_D, sw=4)
        for sx in (-1, 1):
            s += path("M%s,88 Q%s,112 %s,126" % (fmt(100 + sx * 22), fmt(100 + sx * 40), fmt(100 + sx * 30)),
                      fill="none", stroke=SKIN_D, sw=4)
        s += circle(70, 30, 7, fill=SKIN, sw=4) + circle(130, 30, 7, fill=SKIN, sw=4)
        s += circle(100, 26, 30, fill=HAIR_BOY)
        s += path("M74,40 Q100,30 126,40", fill="none", stroke=INK, sw=3, opacity=0.4)
    else:
        s += circle(100, 26, 30, fill=SKIN)
        s += path("M70,22 Q72,-6 100,-4 Q128,-6 130,22 Q116,10 100,14 Q84,10 70,22 Z", fill=HAIR_BOY, sw=4)
        for sx in (-1, 1):
            s += ellipse(100 + sx * 11, 28, 3.6, 5, fill=INK, sw=0) + circle(100 + sx * 11 + 1.2, 26.4, 1.4, fill=WHITE, sw=0)
        s += path("M90,40 Q100,48 110,40", fill="none", stroke=INK, sw=3.5)
    return s


def _heart(cx, cy, s, fill):
    return path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        fmt(cx), fmt(cy + s * 0.9), fmt(cx - s * 1.4), fmt(cy), fmt(cx - s * 0.6), fmt(cy - s * 1.1), fmt(cx), fmt(cy - s * 0.35),
        fmt(cx + s * 0.6), fmt(cy - s * 1.1), fmt(cx + s * 1.4), fmt(cy), fmt(cx), fmt(cy + s * 0.9)), fill=fill, sw=3)


ORGANS = {
    "lungs": lambda: ellipse(76, 102, 19, 30, fill=ORGAN["lung"], sw=4) + ellipse(124, 102, 19, 30, fill=ORGAN["lung"], sw=4),
    "heart": lambda: _heart(108, 112, 11, ORGAN["heart"]),
    "liver": lambda: path("M60,126 Q58,146 80,148 Q104,146 114,128 Q90,118 60,126 Z", fill=ORGAN["liver"], sw=4),
    "stomach": lambda: path("M118,118 Q140,116 142,136 Q144,160 124,162 Q108,162 104,150 Q118,150 120,140 Q120,128 114,124 Z",
                            fill=ORGAN["stomach"], sw=4),
    "gut": lambda: rect(70, 156, 60, 38, 16, fill=ORGAN["gut"], sw=4) +
    path("M80,166 Q92,160 100,168 Q108,176 120,168 M80,182 Q92,176 100,184 Q108,190 120,182",
         fill="none", stroke=INK, sw=3),
    "kidneys": lambda: ellipse(72, 152, 10, 16, fill=ORGAN["kidney"], sw=4) + ellipse(128, 152, 10, 16, fill=ORGAN["kidney"], sw=4),
    "ovary": lambda: path("M88,170 Q100,162 112,170 L106,194 L94,194 Z", fill=ORGAN["ovary"], sw=3.5) +
    path("M90,172 Q80,166 76,176 M110,172 Q120,166 124,176", fill="none", stroke=INK, sw=3) +
    ellipse(72, 180, 8, 6, fill=ORGAN["ovary"], sw=3.5) + ellipse(128, 180, 8, 6, fill=ORGAN["ovary"], sw=3.5),
}


def _ribs():
    s = rect(95, 74, 10, 84, 5, fill=ORGAN["bone"], sw=3.5)
    for k in range(5):
        y = 82 + k * 14
        w = 46 - k * 3
        for sx in (-1, 1):
            d = "M100,%s Q%s,%s %s,%s" % (fmt(y), fmt(100 + sx * w * 1.2), fmt(y - 6), fmt(100 + sx * w), fmt(y + 14))
            s += path(d, fill="none", stroke=INK, sw=10) + path(d, fill="none", stroke=ORGAN["bone"], sw=5)
    return s


def torso(mark):
    """The trunk; `mark` names what is shown and ringed."""
    return group(_torso(mark), transform="translate(10 12) scale(0.9)")


def _torso(mark):
    back = mark == "back"
    s = _torso_shapes(back=back)
    organ_views = {"lungs", "heart", "liver", "stomach", "gut", "kidneys", "ovary"}
    if mark in organ_views:
        s += path("M48,84 Q48,68 66,66 L134,66 Q152,68 152,84 L144,146 Q140,166 148,204 L52,204 Q60,166 56,146 Z",
                  fill=WHITE, sw=0, opacity=0.55)
        for name, draw in ORGANS.items():
            if name == mark or (mark == "gut" and name == "stomach"):
                continue
            s += group(draw(), opacity=0.25)
        if mark == "gut":
            s += glow(100, 160, 44) + path("M116,96 L118,120", fill="none", stroke=INK, sw=9) + \
                path("M116,96 L118,120", fill="none", stroke=ORGAN["stomach"], sw=4) + ORGANS["stomach"]() + ORGANS["gut"]()
        else:
            centre = {"liver": (86, 136, 30), "stomach": (124, 140, 26), "kidneys": (100, 152, 40),
                      "ovary": (100, 180, 36), "lungs": (100, 102, 46), "heart": (108, 112, 18)}[mark]
            s += glow(centre[0], centre[1], centre[2]) + ORGANS[mark]()
        rings = {"liver": [(86, 136, 34, 22)], "stomach": [(124, 140, 26, 30)],
                 "kidneys": [(72, 152, 17, 23), (128, 152, 17, 23)], "ovary": [(100, 180, 38, 18)],
                 "gut": [(104, 156, 48, 44)]}
        for r in rings.get(mark, []):
            s += ring(*r, sw=5)
        return s
    if mark == "ribs":
        s += path("M48,84 Q48,68 66,66 L134,66 Q152,68 152,84 L144,146 Q140,166 148,204 L52,204 Q60,166 56,146 Z",
                  fill=WHITE, sw=0, opacity=0.45)
        s += glow(100, 110, 50) + _ribs() + ring(100, 112, 58, 46, sw=5)
        return s
    marks = {
        "shoulder": (ring(52, 76, 26, 22, sw=6), pointer(52, 102, 90)),
        "waist": (ring(100, 148, 56, 14, sw=6), pointer(164, 148, 0)),
        "chest": (ring(100, 100, 46, 30, sw=6), pointer(150, 100, 0)),
        "belly": (circle(100, 164, 4, fill=SKIN_D, sw=2.5) + ring(100, 162, 34, 26, sw=6), pointer(138, 162, 0)),
        "larynx": (path("M96,62 Q100,56 104,62", fill="none", stroke=INK, sw=3.5) + ring(100, 62, 18, 12, sw=5),
                   pointer(122, 62, 0)),
        "back": (ring(100, 118, 44, 46, sw=6), pointer(160, 118, 0)),
    }
    a, b = marks[mark]
    return s + a + b


# --- other drawn regions -------------------------------------------------------------------------

def eye_lashes():
    s = path("M14,112 Q100,20 186,112 Q100,180 14,112 Z", fill=WHITE, sw=7)
    s += circle(100, 110, 42, fill="#7B4A2A", sw=5) + circle(100, 110, 20, fill=INK, sw=0) + circle(114, 96, 9, fill=WHITE, sw=0)
    for k in range(7):
        a = math.radians(200 + k * 23.3)
        x0, y0 = 100 + 84 * math.cos(a), 112 + 70 * math.sin(a) + 8
        x1, y1 = 100 + 118 * math.cos(a), 112 + 100 * math.sin(a) + 4
        s += line(x0, y0, x1, y1, stroke=INK, sw=9)
    return s + ring(100, 46, 86, 34, sw=6)


def gums():
    s = path("M16,80 Q100,50 184,80 Q180,170 100,176 Q20,170 16,80 Z", fill="#E53950", sw=7)
    s += path("M30,84 Q100,66 170,84 Q168,150 100,158 Q32,150 30,84 Z", fill="#7A1633", sw=0)
    s += path("M30,84 Q100,66 170,84 L168,104 Q100,94 32,104 Z", fill=PINK, sw=4)
    for k in range(6):
        x = 44 + k * 22.4
        s += rect(x, 96, 20, 26, 6, fill=WHITE, sw=3.5)
    s += path("M62,150 Q100,120 138,150 Q100,164 62,150 Z", fill="#FF8FA3", sw=0)
    return s + ring(100, 90, 80, 20, sw=6)


def forearm(mark):
    s = rect(66, 118, 68, 100, 22, fill=SKIN)
    s += emoji("raised-hand", 28, -6, 144)
    if mark == "wrist":
        s += ring(100, 128, 42, 14, sw=6) + pointer(150, 128, 0)
    elif mark == "forearm":
        s += ring(100, 172, 44, 40, sw=6) + pointer(156, 172, 0)
    elif mark == "veins":
        vein = "M92,204 Q88,176 96,150 Q100,136 92,124 M96,150 Q110,140 112,122 M108,204 Q114,180 104,160"
        s += glow(100, 160, 40, opacity=0.6)
        s += path(vein, fill="none", stroke=WHITE, sw=10) + path(vein, fill="none", stroke=BLUE, sw=6)
        s += ring(100, 166, 44, 46, sw=5)
    return s


def character_pose(character, arms="down", rings=(), view=(30, 40, 540, 540)):
    """A character seen through `view` (x, y, w, h of the full-body canvas, a square);
    `rings` are given in full-body canvas pixels."""
    parts = C.parts_of(character) if arms == "down" else C.boy_parts(pose="tpose")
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
    s = character_pose(1, arms="tpose", view=(20, 30, 560, 560))
    y = (C.cy(676) - 30) * 200.0 / 560
    return s + pointer(198, y - 30, 180, length=44) + pointer(2, y - 30, 0, length=44)


SUBJECTS = {
    # face
    "nostril": lambda: em("nose", rings=[(7.6, 24.4, 3.4, 2.8), (24.2, 24.4, 3.4, 2.8)]),
    "nose": lambda: em("nose"),
    "chin": lambda: em("boy", rings=[(16, 29.4, 5.5, 2.6)]),
    "lips": lambda: em("mouth"),
    "mouth": lambda: em("grinning-face-with-big-eyes", rings=[(16, 22, 10, 7)]),
    "eyebrow": lambda: em("face-with-raised-eyebrow", rings=[(21.5, 4.2, 4.6, 2.6)], arrow=(26.5, 4.2, 0)),
    "eyelash": eye_lashes,
    "eye": lambda: em("eye"),
    "ear": lambda: em("ear"),
    # leg and foot
    "heel": lambda: em("foot", rings=[(25, 24.5, 4, 4)], arrow=(25, 20, -90)),
    "foot": lambda: em("foot"),
    "ankle": lambda: em("leg", rings=[(23.6, 25.4, 3.6, 3)], arrow=(19, 25.4, 180)),
    "shin": lambda: em("leg", rings=[(24.6, 18, 3, 6)], arrow=(26.8, 22.5, 50, 30)),
    "calf": lambda: em("leg", rings=[(20.6, 17.5, 3.2, 5.5)], arrow=(16.5, 17.5, 180)),
    "knee": lambda: em("leg", rings=[(24.4, 10.6, 4.2, 4.2)], arrow=(27.6, 7.2, -45, 34)),
    "leg": lambda: em("leg"),
    "toe": lambda: em("foot", rings=[(3.2, 25, 3.4, 3)], arrow=(3.6, 21.6, -90)),
    "quadricep": lambda: em("leg", rings=[(17, 6.5, 8, 4, 33)], arrow=(12, 13, 135)),
    # arm and hand
    "hand": lambda: em("raised-hand"),
    "upper_arm": lambda: em("flexed-biceps", rings=[(23.5, 16.5, 7.5, 6.5)]),
    "thumbs_up": lambda: em("thumbs-up"),
    "shoulder": lambda: torso("shoulder"),
    "arm": lambda: em("person-raising-hand", rings=[(5, 11.5, 4.6, 10.5)], arrow=(13, 12, 0)),
    "elbow": lambda: em("flexed-biceps", rings=[(9.5, 20.5, 4, 4)], arrow=(9.5, 25.2, 90, 38)),
    "wrist": lambda: forearm("wrist"),
    "forearm": lambda: forearm("forearm"),
    "finger": lambda: em("index-pointing-up"),
    "palm": lambda: em("palm-up-hand", rings=[(15.5, 20, 7, 4.5)], arrow=(15.5, 25, 90, 36)),
    # body and organs
    "muscles": lambda: em("flexed-biceps", extra=emoji("sparkles", 130, 0, 70)),
    "veins": lambda: forearm("veins"),
    "waist": lambda: torso("waist"),
    "rib_cage": lambda: torso("ribs"),
    "back": lambda: torso("back"),
    "teeth": lambda: em("beaming-face-with-smiling-eyes", rings=[(16, 16.8, 10, 5)]),
    "tongue": lambda: em("tongue"),
    "bones": lambda: em("bone"),
    "kidneys": lambda: torso("kidneys"),
    "stomach": lambda: torso("stomach"),
    "liver": lambda: torso("liver"),
    "brain": lambda: em("brain"),
    "lungs": lambda: em("lungs"),
    "heart": lambda: em("anatomical-heart"),
    # fingers
    "thumb": lambda: em("hand-with-fingers-splayed", rings=[(27.5, 16.5, 3.6, 4.4, 40)]),
    "index_finger": lambda: em("hand-with-fingers-splayed", rings=[(22.5, 7, 3.2, 5.8, 22)]),
    "middle_finger": lambda: em("hand-with-fingers-splayed", rings=[(15.5, 5.6, 3.2, 6, 4)]),
    "ring_finger": lambda: em("hand-with-fingers-splayed", rings=[(9.6, 7.4, 3.2, 5.8, -12)]),
    "little_finger": lambda: em("hand-with-fingers-splayed", rings=[(4.6, 11.5, 3, 4.6, -20)]),
    "nail": lambda: em("nail-polish"),
    "knuckle": lambda: em("raised-fist", rings=[(16, 6, 11.5, 3.8)]),
    # alphabet extras
    "arms": arms,
    "chest": lambda: torso("chest"),
    "digestive": lambda: torso("gut"),
    "gums": gums,
    "jaw": lambda: em("boy", rings=[(16, 24.5, 10.5, 6.5)]),
    "kidney": lambda: torso("kidneys"),
    "ovary": lambda: torso("ovary"),
    "ribs": lambda: torso("ribs"),
    "tooth": lambda: em("tooth"),
    "larynx": lambda: torso("larynx"),
    "belly": lambda: torso("belly"),
    "stretch": stretch,
    "index_up": lambda: em("index-pointing-up"),
}


def preview(key, size=200):
    return doc(size, size, '<rect width="200" height="200" fill="#FFF6DF"/>' + SUBJECTS[key]())
