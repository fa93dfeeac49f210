"""Subjects of the picture cards: each a drawing in a 200 by 200 box.

Where an emoji of the Fluent set shows the part, it is used as is. Where no emoji
shows it, the body region is drawn (or an emoji is used as the region) and the
named part is marked with a glowing ring and an arrow, so the child sees which
part the name means.
"""
import math

import characters as C
from style import (INK, WHITE, SKIN, SKIN_D, RED, PINK, PINK_D, BLUE, BLUE_D, HAIR_BOY, HAIR_GIRL, ORGAN, GLOW,
                   circle, ellipse, path, rect, line, group, emoji, ring, ring_path, pointer, glow, fmt, doc)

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
        out += path(d, fill="none", stroke=HAIR_BOY, sw=2.0 * u)
    cx, cy = ox + 21 * u, oy + 13.4 * u
    return out + ring(cx, cy, 3.2 * u, 1.6 * u) + pointer(cx, cy - 1.6 * u - 6, -90, length=40)


def jaw():
    """The boy's face, the jawline ringed from ear to ear (the chin card rings only its tip)."""
    ox, oy, size = 20, 0, 160
    u = size / 32.0
    pt = lambda x, y: "%s,%s" % (fmt(ox + x * u), fmt(oy + y * u))  # noqa: E731
    d = "M%s C%s %s %s C%s %s %s" % (pt(5.6, 20.5), pt(6.6, 27.5), pt(11, 31.6), pt(16, 31.6),
                                     pt(21, 31.6), pt(25.4, 27.5), pt(26.4, 20.5))
    return emoji("boy", ox, oy, size) + ring_path(d) + pointer(ox + 26.2 * u + 4, oy + 27.5 * u + 4, 40, length=36)


def tongue():
    return em("face-with-tongue", rings=[(16, 24.6, 4.6, 5.2)])


def small_em(name, x, y, size):
    return emoji(name, x, y, size)


# --- the body drawn as a torso, for parts inside or on the trunk ---------------------------------

TRUNK = "M40,84 Q40,62 64,60 L136,60 Q160,62 160,84 L150,146 Q146,166 154,204 L46,204 Q54,166 50,146 Z"
# The trunk with a narrow waist above the hips, for the waist card.
TRUNK_WAIST = ("M40,84 Q40,62 64,60 L136,60 Q160,62 160,84 L142,126 Q132,146 144,162 L156,204 L44,204 "
               "L56,162 Q68,146 58,126 Z")
SEE_THROUGH = "M48,84 Q48,68 66,66 L134,66 Q152,68 152,84 L144,146 Q140,166 148,204 L52,204 Q60,166 56,146 Z"


def _arms(on_hips=False):
    s = ""
    for sx in (-1, 1):
        if on_hips:   # elbows out, hands on the waist
            d = "M%s,72 L%s,124 L%s,146" % (fmt(100 + sx * 54), fmt(100 + sx * 86), fmt(100 + sx * 46))
        else:         # hanging down beside the trunk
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


def _torso_shapes(back=False, head="boy", trunk=TRUNK):
    s = _arms(on_hips=trunk == TRUNK_WAIST)
    s += rect(86, 44, 28, 28, 8, fill=SKIN_D)
    s += path(trunk, fill=SKIN)
    if back:
        s += circle(70, 30, 7, fill=SKIN, sw=4) + circle(130, 30, 7, fill=SKIN, sw=4)
        s += circle(100, 26, 30, fill=HAIR_BOY)
        s += path("M76,44 Q100,36 124,44", fill="none", stroke=INK, sw=3, opacity=0.35)
    else:
        s += _face_head(HAIR_GIRL if head == "girl" else HAIR_BOY, girl=head == "girl")
    return s


def _heart(cx, cy, s, fill):
    return path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        fmt(cx), fmt(cy + s * 0.9), fmt(cx - s * 1.4), fmt(cy), fmt(cx - s * 0.6), fmt(cy - s * 1.1), fmt(cx), fmt(cy - s * 0.35),
        fmt(cx + s * 0.6), fmt(cy - s * 1.1), fmt(cx + s * 1.4), fmt(cy), fmt(cx), fmt(cy + s * 0.9)), fill=fill, sw=3)


# Every organ where it lies in the body, in its own colour (the body's right is the
# screen's left), from the back of the body to the front: each organ card shows them all,
# the one it names in full colour and ringed.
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
# Where each organ card puts its glow and its rings (cx, cy, rx, ry).
ORGAN_MARKS = {
    "lungs": ((100, 104, 50), []),
    "heart": ((108, 116, 18), []),
    "liver": ((86, 143, 34), [(86, 143, 42, 23)]),
    "stomach": ((128, 148, 26), [(127, 147, 27, 27)]),
    "kidneys": ((100, 158, 40), [(66, 158, 17, 22), (134, 158, 17, 22)]),
    "ovary": ((100, 184, 40), [(66, 184, 17, 14), (134, 184, 17, 14)]),
    "gut": ((100, 160, 44), [(104, 156, 48, 44)]),
}


def _organs(mark):
    """The see-through trunk with every organ; `mark` (one of ORGANS, or "gut" for the
    stomach and the intestines together) in full colour, glowing and ringed."""
    s = path(SEE_THROUGH, fill=WHITE, sw=0, opacity=0.55)
    shown = {"gut": ("stomach", "gut")}.get(mark, (mark,))
    for name, draw in ORGANS.items():
        if name not in shown:
            s += group(draw(), opacity=0.45)
    g = ORGAN_MARKS[mark][0]
    s += glow(*g)
    if mark == "gut":
        s += path("M116,96 L118,126", fill="none", stroke=INK, sw=9) + \
            path("M116,96 L118,126", fill="none", stroke=ORGAN["stomach"], sw=4)
    for name in shown:
        s += ORGANS[name]()
    for r in ORGAN_MARKS[mark][1]:
        s += ring(*r, sw=5)
    return s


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


def _back_marks():
    """Shoulder blades, the spine's bumps and back pockets: the trunk seen from behind."""
    s = ""
    for sx in (-1, 1):
        s += path("M%s,80 L%s,80 Q%s,104 %s,122 Q%s,100 %s,80 Z" % (
            fmt(100 + sx * 14), fmt(100 + sx * 44), fmt(100 + sx * 42), fmt(100 + sx * 22), fmt(100 + sx * 16), fmt(100 + sx * 14)),
            fill=SKIN_D, sw=3.5, opacity=0.8)
    for k in range(9):
        s += ellipse(100, 72 + k * 12, 4.5, 3.2, fill=SKIN_D, sw=2.5)
    s += path("M44,178 L156,178 L156,204 L44,204 Z", fill=BLUE, sw=5)
    for x in (58, 112):
        s += rect(x, 184, 30, 18, 5, fill=BLUE_D, sw=3)
    return s


def _torso(mark):
    if mark in ORGAN_MARKS:
        return _torso_shapes(head="girl" if mark == "ovary" else "boy") + _organs(mark)
    if mark == "ribs":
        s = _torso_shapes()
        s += path(SEE_THROUGH, fill=WHITE, sw=0, opacity=0.45)
        s += glow(100, 110, 50) + _ribs() + ring(100, 112, 58, 46, sw=5)
        return s
    if mark == "back":
        s = _torso_shapes(back=True) + _back_marks()
        return s + ring(100, 110, 46, 40, sw=6) + pointer(164, 110, 0)
    if mark == "waist":
        s = _torso_shapes(trunk=TRUNK_WAIST)
        s += path("M57,166 L143,166 L156,204 L44,204 Z", fill=BLUE, sw=5)     # shorts on the hips
        s += line(100, 166, 100, 192, stroke=BLUE_D, sw=4)
        for sx in (-1, 1):   # the hands, over the waist
            s += circle(100 + sx * 44, 146, 14, fill=SKIN, sw=6)
        return s + ring(100, 146, 40, 12, sw=6) + pointer(100, 128, -90, length=34)
    s = _torso_shapes()
    marks = {
        "shoulder": (ring(52, 76, 26, 22, sw=6), pointer(52, 102, 90)),
        "chest": (ring(100, 100, 46, 30, sw=6), pointer(150, 100, 0)),
        "belly": (circle(100, 164, 4, fill=SKIN_D, sw=2.5) + ring(100, 162, 34, 26, sw=6), pointer(138, 162, 0)),
    }
    a, b = marks[mark]
    return s + a + b


def larynx():
    """Head and neck close up; the voice box seen through the neck, ringed, a song coming out."""
    s = path("M10,200 Q12,168 52,160 L148,160 Q188,168 190,200 Z", fill=SKIN)   # the shoulders
    s += rect(70, 92, 60, 80, 16, fill=SKIN_D)                                  # the neck
    s += group(_face_head(), transform="translate(-40 22) scale(1.4)")
    s += rect(78, 104, 44, 62, 12, fill=WHITE, sw=0, opacity=0.5)               # see-through
    for k in range(4):                                                          # the windpipe
        s += rect(90, 142 + k * 7, 20, 6, 3, fill=ORGAN["bone"], sw=2.5)
    s += path("M84,112 L116,112 L112,130 Q100,142 88,130 Z", fill="#FFD9D0", sw=3.5)   # the voice box
    s += path("M100,112 L100,126", fill="none", stroke=INK, sw=2.5)
    s += glow(100, 124, 24, opacity=0.5)
    s += emoji("musical-notes", 146, 40, 44)
    return s + ring(100, 124, 28, 22, sw=5) + pointer(130, 124, 0, length=38)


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


# --- lower legs in the emoji's flat colours: the ankle from the side, shins from the front,
# calves from behind ------------------------------------------------------------------------

SHORTS, SHORTS_D = "#3E8EF7", "#2766C4"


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


def _front_leg(cx):
    """One leg from the front, knee to toes, centred on x = cx."""
    d = ("M%s,20 L%s,20 Q%s,60 %s,100 Q%s,130 %s,150 L%s,150 Q%s,130 %s,100 Q%s,60 %s,20 Z" % tuple(
        fmt(v) for v in (cx - 24, cx + 24, cx + 26, cx + 20, cx + 16, cx + 15, cx - 15, cx - 16, cx - 20, cx - 26, cx - 24)))
    s = path(d, fill=EMOJI_SKIN, sw=0)
    s += ellipse(cx, 52, 13, 11, fill=EMOJI_SKIN_SHADE, sw=0)                    # the kneecap
    s += path("M%s,144 Q%s,138 %s,144 L%s,172 Q%s,184 %s,184 Q%s,184 %s,172 Z" % tuple(
        fmt(v) for v in (cx - 17, cx, cx + 17, cx + 30, cx + 28, cx, cx - 28, cx - 30)), fill=EMOJI_SKIN, sw=0)
    for k in range(5):                                                            # the toes, seen end on
        tx, r = cx - 22 + k * 11, 6.4 if k in (0, 4) else 5.6
        s += circle(tx, 185, r, fill=EMOJI_SKIN, sw=0)
        s += ellipse(tx, 187, r * 0.6, r * 0.45, fill="#FEEFC2", sw=0)          # the nails
    return s


def _back_leg(cx):
    """One leg from behind, knee to heel, the calf swelling below the knee."""
    d = ("M%s,20 L%s,20 Q%s,50 %s,84 Q%s,118 %s,150 L%s,150 Q%s,118 %s,84 Q%s,50 %s,20 Z" % tuple(
        fmt(v) for v in (cx - 24, cx + 24, cx + 26, cx + 30, cx + 22, cx + 14, cx - 14, cx - 22, cx - 30, cx - 26, cx - 24)))
    s = path(d, fill=EMOJI_SKIN, sw=0)
    s += path("M%s,44 Q%s,50 %s,44" % (fmt(cx - 14), fmt(cx), fmt(cx + 14)), fill="none",
              stroke=EMOJI_SKIN_DARK, sw=4, opacity=0.7)                         # the back of the knee
    s += path("M%s,62 Q%s,92 %s,120" % (fmt(cx), fmt(cx + 3), fmt(cx)), fill="none",
              stroke=EMOJI_SKIN_SHADE, sw=4)                                      # the two calf muscles
    s += path("M%s,146 L%s,146 Q%s,170 %s,182 Q%s,192 %s,192 Q%s,192 %s,182 Q%s,170 %s,146 Z" % tuple(
        fmt(v) for v in (cx - 14, cx + 14, cx + 18, cx + 18, cx + 14, cx, cx - 14, cx - 18, cx - 18, cx - 14)),
        fill=EMOJI_SKIN, sw=0)
    s += ellipse(cx, 182, 12, 9, fill=EMOJI_SKIN_SHADE, sw=0)                    # the heel
    return s


def _shorts(back):
    s = path("M28,-6 L172,-6 L174,34 L104,34 L100,26 L96,34 L26,34 Z", fill=SHORTS, sw=0)
    s += rect(26, 28, 148, 8, 4, fill=SHORTS_D, sw=0)
    if back:
        for x in (44, 118):
            s += rect(x, 2, 38, 20, 6, fill=SHORTS_D, sw=0)                      # back pockets
    else:
        s += line(100, -6, 100, 24, stroke=SHORTS_D, sw=4)
    return s


def shins():
    """Both legs from the front (knees, toes); one shin ringed."""
    s = _front_leg(62) + _front_leg(138) + _shorts(back=False)
    return s + ring(138, 104, 22, 40, sw=6) + pointer(166, 104, 0, length=30)


def calves():
    """Both legs from behind (the backs of the knees, the heels); one calf ringed."""
    s = _back_leg(62) + _back_leg(138) + _shorts(back=True)
    return s + ring(138, 90, 32, 34, sw=6) + pointer(164, 116, 45, length=36)


def gums():
    """An open mouth close up in flat colours: the pink gum above the upper teeth, ringed
    along its arch (the ring stays on the gum, the teeth below it show whole)."""
    s = path("M8,104 Q26,44 100,40 Q174,44 192,104 Q170,180 100,184 Q30,180 8,104 Z", fill="#E8384F", sw=0)
    s += path("M26,104 Q56,58 100,60 Q144,58 174,104 Q144,164 100,166 Q56,164 26,104 Z", fill="#6B1230", sw=0)
    s += path("M70,150 Q100,118 130,150 Q100,166 70,150 Z", fill="#FF7E95", sw=0)          # the tongue
    s += path("M28,102 Q56,56 100,58 Q144,56 172,102 L162,116 Q132,82 100,84 Q68,82 38,116 Z", fill="#FF8FB0", sw=0)
    for k in range(6):                                           # upper teeth, hanging from the gum
        x = 53 + k * 18.8
        y = 84 + 32 * ((x - 100) / 62.0) ** 2
        s += rect(x - 9.6, y - 6, 19.2, 26, 6, fill=WHITE, sw=0)
        s += rect(x - 9.6, y + 14, 19.2, 6, 3, fill="#E6E1EA", sw=0)
        s += line(x + 9.4, y - 2, x + 9.4, y + 16, stroke="#E6E1EA", sw=1.6)
    s += path("M52,146 Q100,172 148,146 L142,158 Q100,180 58,158 Z", fill="#FF8FB0", sw=0)  # lower gum
    for k in range(5):
        x = 64 + k * 18
        y = 154 - 14 * (1 - ((x - 100) / 48.0) ** 2)
        s += rect(x - 9, y - 14, 18, 18, 5, fill=WHITE, sw=0)
        s += line(x + 8.8, y - 12, x + 8.8, y + 2, stroke="#E6E1EA", sw=1.6)
    arch = "M40,100 Q68,66 100,68 Q132,66 160,100"
    return s + ring_path(arch, sw=5) + pointer(132, 56, -60, length=36)


def forearm(mark):
    """A raised hand on the start of its forearm, for the wrist and the veins (the forearm
    card shows the whole bent arm instead)."""
    s = rect(66, 118, 68, 100, 22, fill=SKIN)
    s += emoji("raised-hand", 28, -6, 144)
    if mark == "wrist":
        s += ring(100, 128, 42, 14, sw=6) + pointer(150, 128, 0)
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
    "shin": shins,
    "calf": calves,
    "knee": lambda: em("leg", rings=[(24.4, 10.6, 4.2, 4.2)], arrow=(27.6, 7.2, -45, 34)),
    "leg": lambda: em("leg"),
    "toe": lambda: em("foot", rings=[(3.4, 25.4, 3.3, 3)], arrow=(3.6, 21.6, -90), at=(24, 10, 172)),
    "quadricep": lambda: em("leg", rings=[(17, 6.5, 8, 4, 33)], arrow=(12, 13, 135)),
    # arm and hand
    "hand": lambda: em("raised-hand"),
    "upper_arm": lambda: em("flexed-biceps", rings=[(23.5, 16.5, 7.5, 6.5)]),
    "thumbs_up": lambda: em("thumbs-up"),
    "shoulder": lambda: torso("shoulder"),
    "arm": lambda: em("person-raising-hand", rings=[(5, 11.5, 4.6, 10.5)], arrow=(13, 12, 0)),
    "elbow": lambda: em("flexed-biceps", rings=[(9.5, 20.5, 4, 4)], arrow=(9.5, 25.2, 90, 38)),
    "wrist": lambda: forearm("wrist"),
    "forearm": lambda: em("flexed-biceps", rings=[(7.2, 16.4, 4.2, 7.6, 18)], at=(14, 4, 186)),
    "finger": lambda: em("index-pointing-up"),
    "palm": lambda: em("palm-up-hand", rings=[(15.5, 20, 7, 4.5)], arrow=(15.5, 25, 90, 36)),
    # body and organs
    "muscles": lambda: em("flexed-biceps", extra=emoji("sparkles", 130, 0, 70)),
    "veins": lambda: forearm("veins"),
    "waist": lambda: torso("waist"),
    "rib_cage": lambda: torso("ribs"),
    "back": lambda: torso("back"),
    "teeth": lambda: em("beaming-face-with-smiling-eyes", rings=[(16, 16.8, 10, 5)]),
    "tongue": tongue,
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
    "jaw": jaw,
    "kidney": lambda: torso("kidneys"),
    "ovary": lambda: torso("ovary"),
    "ribs": lambda: torso("ribs"),
    "tooth": lambda: em("tooth"),
    "larynx": larynx,
    "belly": lambda: torso("belly"),
    "stretch": stretch,
    "index_up": lambda: em("index-pointing-up"),
}


def preview(key, size=200):
    return doc(size, size, '<rect width="200" height="200" fill="#FFF6DF"/>' + SUBJECTS[key]())
