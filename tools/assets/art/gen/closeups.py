"""Body parts drawn close up, each in a 200 by 200 box, for the cards whose part is small or
looks like its neighbours: the part fills the card, drawn flat in the emoji's colours (no
outlines), the named part ringed where the picture shows more than it.
"""
import math

import figures as F
from style import emoji, WHITE, BLUE, BLUE_D, HAIR_BOY, ORGAN, WOOD, WOOD_D, path, circle, ellipse, rect, group, ring, \
    ring_path, pointer, fmt

SKIN, SHADE, DARK = "#FFC83D", "#F1A11E", "#D67D00"    # the Fluent emoji's flat skin colours
NAIL, NAIL_EDGE = "#FFE1D6", "#FFF7F2"
VEIN = "#4F7FE8"
TONGUE, TONGUE_D, MOUTH = "#FF7E95", "#E0556F", "#6B1230"
GUM, GUM_D = "#FF8FB0", "#E86A92"


def limb(points, width, fill=SKIN):
    """A rounded limb through design points, flat."""
    d = "M" + " L".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in points)
    return path(d, fill="none", stroke=fill, sw=width)


def mitten(cx, cy, r, thumb_dx, thumb_dy, fill=SKIN):
    """A closed hand: a round fist with its thumb on the side (thumb_dx, thumb_dy from it)."""
    return (circle(cx, cy, r, fill=fill, sw=0) +
            ellipse(cx + thumb_dx, cy + thumb_dy, r * 0.42, r * 0.56, fill=fill, sw=0) +
            path("M%s,%s Q%s,%s %s,%s" % (fmt(cx - r * 0.5), fmt(cy - r * 0.1), fmt(cx), fmt(cy + r * 0.15),
                                          fmt(cx + r * 0.5), fmt(cy - r * 0.1)), fill="none", stroke=SHADE, sw=4))


# --- leg and foot ----------------------------------------------------------------------------------

def toes():
    """A bare right foot from above, its five toes big, the big toe ringed."""
    s = path("M26,112 Q22,78 58,76 L168,82 Q196,92 190,126 L172,210 L44,210 Z", fill=SKIN, sw=0)
    s += path("M40,210 Q52,160 44,120", fill="none", stroke=SHADE, sw=5)             # the arch's edge
    for cx, cy, rx, ry in ((56, 62, 27, 34), (106, 46, 17, 23), (138, 54, 15, 20), (164, 68, 13, 17), (184, 88, 11, 14)):
        s += ellipse(cx, cy, rx, ry, fill=SKIN, stroke=SHADE, sw=4)
        s += ellipse(cx, cy - ry * 0.42, rx * 0.62, ry * 0.42, fill=NAIL, sw=0)
    return s + ring(56, 60, 34, 42, sw=6) + pointer(80, 100, 50, length=36)


def shin():
    """A whole leg from the side, the toes to the left: the shin, the front of the leg between
    knee and ankle, in colour and ringed, the rest muted."""
    leg, shorts = F.side_leg()
    s = F.spot(leg + shorts, F.oval(94, 136, 22, 34), "shin")
    return s + ring(94, 136, 24, 36, rot=-6, sw=5, halo=False) + pointer(62, 130, 180, length=34)


def calf():
    """The same leg: the calf, swelling at the back of the leg below the knee, in colour and
    ringed, the rest muted."""
    leg, shorts = F.side_leg()
    s = F.spot(leg + shorts, F.oval(130, 126, 24, 34), "calf")
    return s + ring(130, 126, 26, 36, sw=5, halo=False) + pointer(166, 160, 50, length=30)


# --- arm -------------------------------------------------------------------------------------------

def _along(a, b):
    """Centre, length and rotation of a ring that lies along the segment a-b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    return ((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, math.hypot(dx, dy), math.degrees(math.atan2(-dx, dy)))


KID_ZOOM = 1.25   # a child from head to hips fills the card, its hands inside it


def upper_arm():
    """A child, muted, its upper arm (shoulder to elbow) in colour and ringed."""
    k = KID_ZOOM
    s = F.kid(shown={"upper_r"}, zoom=k)
    cx, cy, n, rot = _along(F.at(F.R_SHOULDER, k), F.at(F.DOWN.r_elbow, k))
    return s + pointer(cx - 20, cy, 180, length=34)


ON_HIPS = F.Pose((46, 110), (72, 134), "hip", (154, 110), (128, 134), "hip")


def elbow():
    """A child with its hands on its hips, the elbows sticking out: one arm in colour, its
    elbow ringed."""
    k = KID_ZOOM
    s = F.kid(ON_HIPS, shown={"upper_r", "fore_r", "hand_r"}, zoom=k, marked=False)
    x, y = F.at(ON_HIPS.r_elbow, k)
    return s + ring(x, y, 20, sw=5) + pointer(x + 4, y - 26, -80, length=30)


WAVE = F.Pose((36, 94), (30, 52), "open", (148, 122), (154, 152), "fist")


def forearm():
    """A child waving, muted: its forearm, elbow to wrist, in colour and ringed."""
    k = KID_ZOOM
    s = F.kid(WAVE, shown={"fore_r"}, zoom=k)
    cx, cy, n, rot = _along(F.at(WAVE.r_elbow, k), F.at(WAVE.r_hand, k))
    return s + pointer(cx + 20, cy + 8, 0, length=34)


def palm():
    """An open hand from the front, fingers up: its palm, the hand's middle below the fingers,
    in colour and ringed, the fingers and thumb muted."""
    s = F.spot(emoji("raised-hand", 0, 0, 200), F.oval(96, 136, 44, 40), "palm")
    return s + ring(96, 136, 46, 42, sw=6, halo=False) + pointer(52, 164, 145, length=32)


def knuckle():
    """A fist knocking on a door, the knuckles to the door: the row of knuckles in colour and
    ringed, the rest of the fist muted."""
    s = rect(150, -10, 70, 220, 0, fill=WOOD, sw=0) + rect(150, -10, 8, 220, 0, fill=WOOD_D, sw=0)
    s += rect(170, 30, 40, 60, 6, fill=WOOD_D, sw=0, opacity=0.5) + rect(170, 116, 40, 60, 6, fill=WOOD_D, sw=0,
                                                                          opacity=0.5)
    fist = limb([(-20, 120), (50, 110)], 54) + group(emoji("raised-fist", 20, 24, 150), transform="rotate(90 95 99)")
    s += F.spot(fist, F.oval(140, 98, 20, 56), "knuckle")
    for y, a in ((44, -30), (100, 0), (156, 30)):
        s += group(path("M0,0 L16,0", fill="none", stroke="#6B5B7B", sw=5), transform="translate(158 %d) rotate(%d) translate(8 0)" % (y, a))
    return s + ring(136, 98, 22, 58, sw=6, halo=False) + pointer(118, 34, -135, length=30)


def muscles():
    """A flexed arm alone, its biceps bulging, with a flash of strength."""
    s = limb([(0, 150), (112, 150)], 46) + limb([(112, 150), (124, 62)], 40)
    s += path("M22,134 Q34,90 72,90 Q110,92 112,136 Z", fill=SKIN, sw=0)              # the biceps
    s += path("M38,122 Q50,102 74,102", fill="none", stroke=WHITE, sw=6, opacity=0.5)
    s += path("M26,166 Q70,176 112,164", fill="none", stroke=SHADE, sw=4)
    s += rect(-20, 112, 40, 80, 14, fill=BLUE, sw=0)                                 # the sleeve
    s += mitten(126, 48, 30, -26, 6)
    for x1, y1, x2, y2 in ((40, 52, 32, 30), (74, 44, 76, 20), (106, 54, 118, 34)):
        s += path("M%d,%d L%d,%d" % (x1, y1, x2, y2), fill="none", stroke=DARK, sw=7)
    return s


def veins():
    """A whole arm held out, its inside to the front, from the shirt's sleeve to the open hand:
    blue veins branching under the skin of the forearm and wrist, ringed."""
    s = path("M-10,70 L24,72 L28,152 L-10,156 Z", fill=BLUE, sw=0)                  # the sleeve
    s += limb([(14, 112), (112, 112)], 52)
    s += group(emoji("raised-hand", 88, 46, 120), transform="rotate(90 148 106)")   # fingers to the right
    v = ("M30,110 Q56,102 80,110 Q98,116 118,108 M54,104 Q72,92 100,96 M80,110 Q96,128 118,126 "
         "M40,118 Q62,130 86,126")
    s += path(v, fill="none", stroke=WHITE, sw=11, opacity=0.45) + path(v, fill="none", stroke=VEIN, sw=6)
    return s + ring(74, 112, 56, 36, sw=5, halo=False) + pointer(74, 156, 90, length=34)


def fingertip_nail():
    """A finger pointing up, close up: the nail on its tip, no polish, ringed."""
    s = path("M56,210 L56,74 Q56,14 100,14 Q144,14 144,74 L144,210 Z", fill=SKIN, sw=0)
    s += path("M68,170 Q100,180 132,170", fill="none", stroke=SHADE, sw=5)           # the knuckle's creases
    s += path("M72,184 Q100,192 128,184", fill="none", stroke=SHADE, sw=5)
    s += path("M74,96 L74,52 Q74,30 100,30 Q126,30 126,52 L126,96 Q100,108 74,96 Z", fill=NAIL, stroke=SHADE, sw=4)
    s += path("M78,46 Q80,32 100,32 Q120,32 122,46 Q100,40 78,46 Z", fill=NAIL_EDGE, sw=0)   # the white tip
    s += path("M80,92 Q100,98 120,92", fill="none", stroke=WHITE, sw=5, opacity=0.8)         # the half-moon
    return s + ring(100, 66, 38, 50, sw=6) + pointer(146, 66, 0, length=40)


# --- face and trunk --------------------------------------------------------------------------------

def tongue_out():
    """A face winking, its tongue stuck out far over the chin; the tongue ringed."""
    s = circle(100, 72, 66, fill=SKIN, sw=0)
    s += ellipse(74, 60, 8, 11, fill="#1C1C1C", sw=0)                                # one eye open
    s += path("M114,60 Q126,50 138,60", fill="none", stroke="#1C1C1C", sw=6)          # one winking
    s += ellipse(60, 88, 11, 7, fill="#FF8A80", sw=0, opacity=0.7) + ellipse(140, 88, 11, 7, fill="#FF8A80", sw=0,
                                                                             opacity=0.7)
    s += ellipse(100, 104, 30, 14, fill=MOUTH, sw=0)
    s += path("M76,104 L124,104 L124,160 Q124,192 100,192 Q76,192 76,160 Z", fill=TONGUE, sw=0)
    s += path("M100,112 L100,164", fill="none", stroke=TONGUE_D, sw=5)
    return s + ring(100, 150, 36, 46, sw=6)


def back():
    """A child seen from behind: the back of the head with its ears, the bare back with the
    spine and the shoulder blades, shorts; the back ringed."""
    s = ""
    for sx in (-1, 1):
        s += path("M%s,72 L%s,196" % (fmt(100 + sx * 56), fmt(100 + sx * 66)), fill="none", stroke=SKIN, sw=28)
    s += rect(86, 44, 28, 30, 8, fill=SHADE, sw=0)
    s += path("M40,84 Q40,62 64,60 L136,60 Q160,62 160,84 L150,146 Q146,166 154,204 L46,204 Q54,166 50,146 Z",
              fill=SKIN, sw=0)
    s += circle(70, 30, 8, fill=SKIN, sw=0) + circle(130, 30, 8, fill=SKIN, sw=0)   # the ears
    s += circle(100, 28, 30, fill=HAIR_BOY, sw=0)                                    # the back of the head
    s += path("M100,70 Q96,120 100,170", fill="none", stroke=SHADE, sw=5)            # the spine
    for sx in (-1, 1):                                                               # the shoulder blades
        s += path("M%s,82 Q%s,102 %s,122" % (fmt(100 + sx * 20), fmt(100 + sx * 14), fmt(100 + sx * 38)),
                  fill="none", stroke=SHADE, sw=5)
    s += path("M48,176 L152,176 L156,204 L44,204 Z", fill=BLUE, sw=0) + rect(48, 176, 104, 7, 3, fill=BLUE_D, sw=0)
    return s + ring(100, 118, 44, 46, sw=6) + pointer(164, 118, 0, length=34)


# --- the organs, each on its own -------------------------------------------------------------------

KIDNEY, KIDNEY_L = ORGAN["kidney"], "#E0675A"
STOMACH, STOMACH_D = ORGAN["stomach"], "#E8637D"
LIVER, LIVER_L = ORGAN["liver"], "#D4735A"


def _kidney(cx, cy, k, side):
    """One kidney, a bean whose dent faces the screen's right (side 1) or left (-1)."""
    def p(x, y):
        return "%s,%s" % (fmt(cx + side * x * k), fmt(cy + y * k))
    d = ("M%s C%s %s %s C%s %s %s C%s %s %s C%s %s %s Z" % (
        p(10, -50), p(-40, -54), p(-46, 4), p(-34, 30), p(-22, 56), p(20, 56), p(14, 30),
        p(6, 16), p(-8, 6), p(4, -8), p(14, -20), p(30, -44), p(10, -50)))
    return (path(d, fill=KIDNEY, sw=0) +
            ellipse(cx + side * -18 * k, cy - 18 * k, 9 * k, 15 * k, fill=KIDNEY_L, sw=0, opacity=0.8))


def kidneys():
    """Both kidneys, dark red beans, their tubes running down to the bladder."""
    s = path("M76,112 Q86,150 94,168 M124,112 Q114,150 106,168", fill="none", stroke="#F3C47A", sw=7)
    s += ellipse(100, 178, 22, 16, fill="#F3C47A", sw=0)
    return s + _kidney(58, 86, 1.15, 1) + _kidney(142, 86, 1.15, -1)


def kidney():
    """One kidney, big, with its tube."""
    return path("M104,116 Q120,160 114,206", fill="none", stroke="#F3C47A", sw=9) + _kidney(90, 98, 1.6, 1)


def stomach():
    """The stomach on its own: a pink bag in a J, the food pipe coming down into its top and
    the gut leaving at its right, all one smooth shape, both tubes with rounded ends."""
    bag = ("M66,12 Q66,0 79,0 Q92,0 92,12 L92,36 Q96,62 120,72 Q144,80 160,70 Q170,64 176,60 L186,59 "
           "Q198,58 198,72 Q198,86 186,87 L180,90 Q176,136 142,162 Q100,190 64,164 Q28,134 36,86 Q40,48 58,38 "
           "Q64,34 66,28 Z")
    s = path(bag, fill=STOMACH, sw=0)
    s += path("M176,62 Q182,74 178,88", fill="none", stroke=STOMACH_D, sw=5)          # the outlet's ring muscle
    for d in ("M56,104 Q80,118 88,150", "M78,92 Q108,110 122,146", "M110,96 Q138,112 150,134"):
        s += path(d, fill="none", stroke=STOMACH_D, sw=5)
    return s + path("M50,72 Q44,96 50,118", fill="none", stroke=WHITE, sw=6, opacity=0.5)


def liver():
    """The liver on its own: a big brown-red wedge with its two lobes and the small green
    gall bladder tucked under it."""
    s = ellipse(98, 150, 14, 22, fill="#6FBF4A", sw=0, transform="rotate(-20 98 150)")
    s += path("M10,92 Q12,42 80,40 Q150,36 192,64 Q196,82 176,94 Q136,112 100,150 Q74,178 46,162 Q10,138 10,92 Z",
              fill=LIVER, sw=0)
    s += path("M120,44 Q112,80 118,110", fill="none", stroke="#8E3A28", sw=5)        # between the lobes
    return s + path("M32,84 Q40,60 74,56", fill="none", stroke=LIVER_L, sw=9)


def lungs():
    """Both lungs in a strong pink, the windpipe branching into them."""
    s = ""
    for sx in (-1, 1):
        d = "M%s,52 Q%s,42 %s,80 Q%s,130 %s,182 Q%s,192 %s,176 Q%s,120 %s,52 Z" % tuple(
            fmt(100 + sx * v) for v in (14, 56, 88, 96, 90, 52, 18, 10, 14))
        s += path(d, fill="#FF7A9C", sw=0)
        s += path("M%s,80 Q%s,110 %s,150" % (fmt(100 + sx * 50), fmt(100 + sx * 66), fmt(100 + sx * 60)),
                  fill="none", stroke=WHITE, sw=6, opacity=0.45)
    s += path("M100,-6 L100,54 M100,54 Q84,62 74,84 M100,54 Q116,62 126,84", fill="none", stroke="#F7D0D8", sw=14)
    s += path("M100,-6 L100,54 M100,54 Q84,62 74,84 M100,54 Q116,62 126,84", fill="none", stroke="#E86A8A", sw=4)
    return s


# --- the alphabet's harder words -----------------------------------------------------------------

def _down_arrow(x, y, s=1.0):
    d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(fmt(v) for v in (
        x - 6 * s, y - 14 * s, x + 6 * s, y - 14 * s, x + 6 * s, y, x + 13 * s, y, x, y + 14 * s, x - 13 * s, y, x - 6 * s, y))
    return path(d, fill="#FF3D7F", stroke=WHITE, sw=3)


def digestive():
    """Food going down: a bite goes in at the mouth, down the food pipe into the stomach and
    on through the coiled gut, arrows showing the way."""
    s = path("M40,84 Q40,62 64,60 L136,60 Q160,62 160,84 L150,146 Q146,166 154,204 L46,204 Q54,166 50,146 Z",
             fill="#FFE7A8", sw=0)                                                    # the body, pale
    s += circle(100, 30, 30, fill=SKIN, sw=0) + path("M70,22 Q72,-6 100,-4 Q128,-6 130,22 Q100,10 70,22 Z",
                                                      fill=HAIR_BOY, sw=0)
    s += ellipse(88, 26, 3.5, 5, fill="#1C1C1C", sw=0) + ellipse(112, 26, 3.5, 5, fill="#1C1C1C", sw=0)
    s += ellipse(100, 44, 9, 7, fill=MOUTH, sw=0)
    s += path("M100,50 L100,92 Q102,104 112,108", fill="none", stroke=STOMACH, sw=12)            # the food pipe
    s += path("M104,100 Q128,92 140,110 Q150,136 124,142 Q104,144 100,130 Q116,128 118,118 Z", fill=STOMACH, sw=0)
    s += path("M120,140 Q70,142 70,156 Q70,168 130,166 Q146,168 134,180 Q110,192 66,184", fill="none",
              stroke="#F7A072", sw=14)                                                # the gut
    for x, y in ((100, 64), (100, 80), (124, 122), (98, 158), (118, 175)):
        s += circle(x, y, 4.5, fill="#7A4A2A", sw=0)                                 # the food on its way
    s += circle(118, 40, 9, fill="#FF5C5C", sw=0) + path("M118,31 L121,25", fill="none", stroke="#4CC76A", sw=3)
    return s + _down_arrow(78, 80) + _down_arrow(162, 124) + _down_arrow(46, 170)


def ovary():
    """A girl, muted, from her face to her hips, seen into below her belly: the womb with its
    two tubes, each reaching out to an ovary; both ovaries ringed."""
    s = group(F.kid(F.DOWN, girl=True, shown=()), transform="translate(0 -30) translate(100 0) scale(1.6) translate(-100 0)")
    cx, cy = 100, 158
    s += ellipse(cx, cy, 46, 30, fill=WHITE, sw=0, opacity=0.85)
    o = ORGAN["ovary"]
    s += path("M100,152 Q78,132 64,156 M100,152 Q122,132 136,156", fill="none", stroke=o, sw=6)   # the tubes
    s += path("M86,144 Q100,139 114,144 Q117,166 105,172 L105,184 L95,184 L95,172 Q83,166 86,144 Z", fill=o, sw=0)
    for sx in (-1, 1):
        s += ellipse(cx + sx * 34, 162, 10, 7.5, fill="#EC6F9B", sw=0)
    return s + ring(66, 162, 15, 13, sw=4, halo=False) + ring(134, 162, 15, 13, sw=4, halo=False)


def gums():
    """A wide grin close up, as the lips card draws lips: the big pink gums in full colour, the
    upper one ringed, holding small pale teeth."""
    lip = "#E0245E"
    s = path("M16,72 Q100,36 184,72 Q176,180 100,188 Q24,180 16,72 Z", fill=lip, sw=0)     # the lips
    s += path("M28,80 Q100,56 172,80 Q162,170 100,176 Q38,170 28,80 Z", fill=MOUTH, sw=0)  # the open mouth
    for k in range(6):                                                                # the teeth, the gums over their roots
        x = 42 + k * 19.3
        t = (x + 9.6 - 100) / 60.0
        s += rect(x, 98 + 10 * t * t, 19.3, 30, 5, fill="#EEEAF2", stroke="#D9D2E0", sw=1.5)
        s += rect(x + 3, 128 - 8 * t * t, 17.3, 26, 5, fill="#EEEAF2", stroke="#D9D2E0", sw=1.5)
    s += path("M28,80 Q100,56 172,80 L166,118 Q100,94 34,118 Z", fill=GUM, sw=0)       # the upper gum
    s += path("M40,146 Q100,160 160,146 Q146,174 100,176 Q54,174 40,146 Z", fill=GUM, sw=0)   # the lower gum
    s += ring_path("M22,76 Q100,46 178,76 L170,120 Q100,94 30,120 Z", sw=5, halo=False)
    return s + pointer(100, 44, -90, length=30)


JAWLINE = "M26,100 Q26,192 100,196 Q174,192 174,100"


def jaw():
    """A face, its lower part, the jaw that moves when it chews, in colour from ear to ear
    below the nose, the rest muted; the jawline ringed."""
    s = F.spot(emoji("boy", 0, 0, 200), "M0,118 Q100,168 200,118 L200,210 L0,210 Z", "jaw")
    s += ring_path(JAWLINE, sw=6, halo=False)
    return group(s, transform="translate(14 0) scale(0.86)") + pointer(100, 174, 90, length=24)


def quadricep():
    """A whole leg from the side kicking a ball, from the leg of the shorts to the foot: the
    big muscle along the front of the thigh in colour and ringed, the rest muted."""
    leg = group(emoji("leg", 0, 0, 200), transform="translate(-22 -2)")
    shorts = group(path("M-30,-20 L46,-20 Q70,16 60,58 Q50,80 24,84 L-30,84 Z", fill=BLUE, sw=0) +
                   path("M46,-18 Q70,16 60,58 Q54,72 40,80", fill="none", stroke=BLUE_D, sw=7),
                   transform="translate(-22 -2)")
    s = F.spot(leg + shorts, F.oval(84, 58, 48, 20, 28), "quad")
    s += emoji("soccer-ball", 144, 146, 50)
    return s + ring(86, 58, 54, 26, rot=28, sw=6, halo=False) + pointer(140, 36, -30, length=34)


def larynx():
    """A child's head and shoulders, the voice box drawn inside its neck and ringed, the sound
    of its voice coming from there; the mouth shut, humming."""
    s = path("M0,210 Q0,166 44,158 L156,158 Q200,166 200,210 Z", fill=BLUE, sw=0)      # the shoulders
    s += rect(70, 90, 60, 80, 18, fill=SKIN, sw=0) + rect(70, 90, 60, 22, 0, fill=SHADE, sw=0)   # the neck
    s += path("M86,118 Q100,112 114,118 L112,156 Q100,160 88,156 Z", fill="#F7A8B8", sw=0)     # the voice box
    for y in (126, 136, 146):
        s += path("M90,%d Q100,%d 110,%d" % (y, y + 3, y), fill="none", stroke="#E0556F", sw=3)
    s += emoji("boy", 34, -22, 132)
    s += ring(100, 138, 24, 26, sw=5, halo=False)
    for sx in (-1, 1):
        for k, r in enumerate((36, 48)):
            a0 = "M%s,%s Q%s,%s %s,%s" % (fmt(100 + sx * r), fmt(124 - k * 5), fmt(100 + sx * (r + 9)), fmt(138),
                                          fmt(100 + sx * r), fmt(152 + k * 5))
            s += path(a0, fill="none", stroke="#7347C7", sw=5)
    return s


HOORAY = F.Pose((50, 62), (42, 28), "open", (150, 62), (158, 28), "open")


def waist():
    """A whole child with its arms up, muted: a band round its middle, where the shirt meets
    the shorts, in colour, ringed all the way round, arrows pointing in at its sides."""
    s = F.spot(F.kid(HOORAY), "M50,120 L150,120 L150,148 L50,148 Z", "waist")
    s += ring(100, 134, 42, 14, sw=5, halo=False)
    return s + pointer(50, 134, 180, length=30) + pointer(150, 134, 0, length=30)
