"""Body parts drawn close up, each in a 200 by 200 box, for the cards whose part is small or
looks like its neighbours: the part fills the card, drawn flat in the emoji's colours (no
outlines), the named part ringed where the picture shows more than it.
"""
from style import WHITE, BLUE, BLUE_D, HAIR_BOY, ORGAN, WOOD, WOOD_D, path, circle, ellipse, rect, group, ring, \
    ring_path, pointer, fmt

SKIN, SHADE, DARK = "#FFC83D", "#F1A11E", "#D67D00"    # the Fluent emoji's flat skin colours
NAIL, NAIL_EDGE = "#FFE1D6", "#FFF7F2"
BONE, BONE_SHADE = ORGAN["bone"], "#E8DCC0"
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
    """One lower leg from the front, knee to toes, big: the shin bone shows as a light line
    down its front, ringed."""
    leg = "M52,-4 L148,-4 Q152,50 140,100 Q130,136 128,152 L72,152 Q70,136 60,100 Q48,50 52,-4 Z"
    s = path(leg, fill=SKIN, sw=0)
    s += path("M70,146 Q100,138 130,146 L146,176 Q146,196 100,196 Q54,196 54,176 Z", fill=SKIN, sw=0)  # the foot
    for k in range(5):
        s += circle(66 + k * 17, 194, 8.5 if k in (0, 4) else 7.5, fill=SKIN, stroke=SHADE, sw=3)
    s += ellipse(100, 26, 26, 20, fill=SHADE, sw=0)                                  # the kneecap
    s += path("M96,50 Q88,96 94,140", fill="none", stroke=BONE_SHADE, sw=18)         # the shin bone
    s += path("M96,50 Q88,96 94,140", fill="none", stroke=BONE, sw=11)
    return s + ring(94, 96, 30, 54, sw=6) + pointer(128, 96, 0, length=40)


def calf():
    """One lower leg from the side, the toes to the left: the calf swells at its back, ringed."""
    leg = ("M62,-4 L132,-4 Q156,34 160,70 Q162,108 138,134 Q126,148 126,160 L132,176 Q136,194 116,194 L22,194 "
           "Q6,194 8,180 Q12,168 32,164 L62,154 Q76,146 76,128 L72,60 Q66,28 62,-4 Z")
    s = path(leg, fill=SKIN, sw=0)
    s += path("M134,26 Q156,72 134,120", fill="none", stroke=SHADE, sw=5)            # the calf muscle's edge
    s += ellipse(94, 150, 8, 7, fill=SHADE, sw=0)                                    # the ankle bone
    return s + ring(136, 74, 32, 50, sw=6) + pointer(142, 138, 60, length=38)


# --- arm -------------------------------------------------------------------------------------------

def upper_arm():
    """A bare arm hanging from its shoulder: the upper arm, shoulder to elbow, ringed."""
    s = path("M-10,20 Q20,4 44,14 L44,210 L-10,210 Z", fill=BLUE, sw=0)               # the body's vest
    s += circle(50, 40, 30, fill=SKIN, sw=0)                                         # the shoulder
    s += limb([(52, 42), (90, 122)], 46) + limb([(90, 122), (160, 158)], 38)
    s += path("M78,128 Q88,134 98,128", fill="none", stroke=SHADE, sw=4)              # the elbow's crease
    s += mitten(172, 160, 22, 2, -18)
    return s + ring(70, 80, 28, 56, rot=-26, sw=6) + pointer(106, 64, -20, length=40)


def elbow():
    """An elbow resting on the table, the forearm up, the upper arm off to the side; the
    elbow's bend ringed."""
    s = rect(-10, 166, 220, 44, 0, fill=WOOD, sw=0) + rect(-10, 166, 220, 8, 0, fill=WOOD_D, sw=0)
    s += limb([(78, 148), (200, 72)], 50) + limb([(78, 148), (86, 46)], 40)
    s += circle(74, 146, 24, fill=SKIN, sw=0)                                        # the elbow's point
    s += path("M92,122 Q100,112 110,116", fill="none", stroke=SHADE, sw=4)
    s += mitten(88, 34, 26, -20, 4)
    return s + ring(78, 144, 30, 28, sw=6) + pointer(40, 120, 220, length=34)


def forearm():
    """An arm bent at the elbow, the forearm across the card to an open hand: the forearm,
    elbow to wrist, ringed."""
    s = limb([(36, -20), (36, 112)], 46) + limb([(36, 112), (148, 112)], 40)
    s += path("M146,94 L146,130", fill="none", stroke=SHADE, sw=4)                    # the wrist's crease
    s += path("M146,92 L176,86 Q196,90 196,110 Q196,130 176,134 L146,130 Z", fill=SKIN, sw=0)   # the hand
    s += ellipse(162, 84, 9, 15, fill=SKIN, sw=0, transform="rotate(-30 162 84)")     # its thumb
    return s + ring(92, 112, 54, 28, sw=6) + pointer(92, 144, 90, length=36)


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
    """An arm under a magnifying glass: in the glass, blue veins branching under the skin."""
    s = path("M-10,116 L210,100 L210,176 L-10,186 Z", fill=SKIN, sw=0)               # the arm across the card
    s += path("M144,144 L178,178", fill="none", stroke="#6B5B7B", sw=20)              # the glass's handle
    lens = '<clipPath id="lens"><circle cx="96" cy="96" r="70"/></clipPath>'
    v = "M40,170 Q60,120 96,104 Q126,90 140,40 M96,104 Q70,80 64,36 M110,170 Q118,140 150,124 Q170,116 180,90"
    inside = rect(0, 0, 200, 200, 0, fill="#FFD66E", sw=0)
    inside += path(v, fill="none", stroke=WHITE, sw=20, opacity=0.55) + path(v, fill="none", stroke=VEIN, sw=12)
    s += "<defs>%s</defs>" % lens + group(inside, clip_path="url(#lens)")
    s += circle(96, 96, 70, fill="none", stroke="#6B5B7B", sw=12) + circle(96, 96, 70, fill="none", stroke="#C9D6E8", sw=5)
    return s + path("M52,62 Q62,44 82,38", fill="none", stroke=WHITE, sw=8, opacity=0.7)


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
    """The stomach on its own: a pink bag in a J, the food pipe coming in at its top."""
    s = path("M62,-6 L86,-6 L88,40", fill="none", stroke=STOMACH, sw=22)
    s += path("M78,34 Q58,44 48,74 Q34,128 70,162 Q104,190 146,170 Q184,150 178,110 Q176,88 188,74 L198,82 "
              "Q190,96 192,116 L184,116 Q166,80 134,86 Q110,90 100,62 Q98,42 78,34 Z", fill=STOMACH, sw=0)
    for d in ("M64,110 Q90,120 98,150", "M84,96 Q112,112 132,148", "M118,106 Q144,118 160,142"):
        s += path(d, fill="none", stroke=STOMACH_D, sw=5)
    return s + path("M60,70 Q56,92 62,110", fill="none", stroke=WHITE, sw=6, opacity=0.5)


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
    """The womb with its two tubes, each reaching out to an ovary; both ovaries ringed."""
    o = ORGAN["ovary"]
    s = path("M100,84 Q58,56 40,96 M100,84 Q142,56 160,96", fill="none", stroke=o, sw=10)           # the tubes
    s += path("M70,80 Q100,70 130,80 Q136,130 112,150 L112,186 L88,186 L88,150 Q64,130 70,80 Z", fill=o, sw=0)
    s += path("M84,92 Q100,86 116,92 Q116,122 100,132 Q84,122 84,92 Z", fill="#F8BBD0", sw=0)
    for sx in (-1, 1):
        s += ellipse(100 + sx * 62, 118, 18, 13, fill="#EC6F9B", sw=0)
    return s + ring(38, 118, 24, 19, sw=5) + ring(162, 118, 24, 19, sw=5)


def gums():
    """Both rows of teeth held in their gums, as on a dentist's model: the pink gums big
    around the white teeth; the upper gum ringed."""
    s = path("M10,96 Q14,20 100,18 Q186,20 190,96 L162,104 Q150,60 100,58 Q50,60 38,104 Z", fill=GUM, sw=0)
    for k in range(6):
        x = 46 + k * 21.6
        y = 62 + 30 * ((x - 100) / 62.0) ** 2
        s += rect(x - 10, y, 20, 32, 7, fill=WHITE, stroke="#E6E1EA", sw=2)
    s += path("M10,124 Q14,196 100,196 Q186,196 190,124 L162,118 Q150,160 100,160 Q50,160 38,118 Z", fill=GUM, sw=0)
    for k in range(6):
        x = 46 + k * 21.6
        y = 158 - 30 * ((x - 100) / 62.0) ** 2
        s += rect(x - 10, y - 30, 20, 30, 7, fill=WHITE, stroke="#E6E1EA", sw=2)
    s += path("M24,60 Q60,30 100,30 Q140,30 176,60", fill="none", stroke=WHITE, sw=5, opacity=0.5)
    return s + ring_path("M22,92 Q28,34 100,32 Q172,34 178,92", sw=5)


def jaw():
    """A face opening wide, the lower jaw dropped; the jawline ringed, an arrow showing it
    open and shut."""
    s = path("M30,84 Q30,10 100,10 Q170,10 170,84 L166,120 Q160,196 100,196 Q40,196 34,120 Z", fill=SKIN, sw=0)
    s += path("M34,56 Q40,6 100,6 Q160,6 166,56 Q130,30 100,36 Q70,30 34,56 Z", fill=HAIR_BOY, sw=0)
    s += ellipse(74, 70, 8, 11, fill="#1C1C1C", sw=0) + ellipse(126, 70, 8, 11, fill="#1C1C1C", sw=0)
    s += ellipse(100, 134, 26, 36, fill=MOUTH, sw=0) + ellipse(100, 156, 16, 10, fill=TONGUE, sw=0)
    s += ring_path("M36,118 Q44,194 100,194 Q156,194 164,118", sw=5)
    arc = "M184,104 Q198,140 184,176"
    s += path(arc, fill="none", stroke="#FF3D7F", sw=7)
    for x, y, a in ((184, 104, -120), (184, 176, 120)):
        s += group(path("M0,0 L14,-8 L14,8 Z", fill="#FF3D7F", sw=0), transform="translate(%d %d) rotate(%d)" % (x, y, a))
    return s


def quadricep():
    """A leg from the side, lifted to kick a ball: the big muscle along the front of its
    thigh shown and ringed."""
    s = limb([(40, 74), (124, 104)], 58) + limb([(124, 104), (118, 172)], 40)
    s += limb([(112, 180), (166, 182)], 26)                                          # the foot, toes forward
    s += path("M44,48 Q96,50 136,84 Q120,100 90,94 Q60,88 44,80 Z", fill="#FFB13B", stroke=DARK, sw=4)  # the muscle
    s += path("M-10,30 L44,36 Q58,74 44,112 L-10,116 Z", fill=BLUE, sw=0)            # the shorts
    s += circle(170, 148, 13, fill=WHITE, stroke="#6B5B7B", sw=4)                    # the ball
    return s + ring(90, 72, 52, 30, rot=18, sw=6) + pointer(144, 66, 0, length=36)


def _note(x, y, k=1.0):
    return (ellipse(x, y, 7 * k, 5.5 * k, fill="#7347C7", sw=0, transform="rotate(-20 %s %s)" % (fmt(x), fmt(y))) +
            path("M%s,%s L%s,%s Q%s,%s %s,%s" % (fmt(x + 6 * k), fmt(y), fmt(x + 6 * k), fmt(y - 28 * k), fmt(x + 16 * k),
                                                   fmt(y - 22 * k), fmt(x + 18 * k), fmt(y - 12 * k)),
                 fill="none", stroke="#7347C7", sw=3.5 * k))


def larynx():
    """A child singing, a hand on the throat where the voice is made; the throat ringed."""
    s = path("M10,210 Q12,170 52,164 L148,164 Q188,170 190,210 Z", fill=BLUE, sw=0)   # the shoulders
    s += rect(72, 96, 56, 80, 14, fill=SHADE, sw=0)                                  # the neck
    s += circle(100, 62, 52, fill=SKIN, sw=0)
    s += path("M48,56 Q50,6 100,8 Q150,6 152,56 Q128,34 100,38 Q72,34 48,56 Z", fill=HAIR_BOY, sw=0)
    s += path("M70,62 Q78,54 86,62 M114,62 Q122,54 130,62", fill="none", stroke="#1C1C1C", sw=5)   # eyes shut, happy
    s += ellipse(100, 88, 12, 15, fill=MOUTH, sw=0)                                  # singing "Aaa"
    s += ring(94, 130, 22, 17, sw=5)
    s += limb([(176, 140), (214, 214)], 34)                                          # the arm, off the card
    s += circle(172, 134, 22, fill=SKIN, sw=0)                                       # the hand flat on the throat
    for k in range(4):
        s += limb([(170, 116 + k * 10), (118 - (4 if k in (1, 2) else 0), 116 + k * 10)], 10)
        s += path("M%d,%d L%d,%d" % (124, 121 + k * 10, 160, 121 + k * 10), fill="none", stroke=SHADE, sw=2)
    s += _note(160, 48) + _note(178, 82, 0.8) + _note(24, 70, 0.9)
    return s


def waist():
    """The middle of the body close up, a measuring tape around its narrowest part: the waist."""
    s = path("M30,-10 L170,-10 Q160,50 146,92 Q138,120 150,150 L162,210 L38,210 L50,150 Q62,120 54,92 Q40,50 30,-10 Z",
             fill=SKIN, sw=0)
    s += path("M96,40 Q100,48 104,40", fill="none", stroke=SHADE, sw=5)             # the navel, above the tape
    s += path("M40,150 L160,150 L166,210 L34,210 Z", fill=BLUE, sw=0) + rect(40, 150, 120, 10, 0, fill=BLUE_D, sw=0)
    tape = "M46,98 Q100,122 154,98 L156,122 Q100,146 44,122 Z"
    s += path(tape, fill="#FFD23F", stroke="#E0AE12", sw=3)
    for k in range(11):
        x = 52 + k * 9.6
        y = 104 + 24 * (1 - ((x - 100) / 54.0) ** 2) * 0.45
        s += path("M%s,%s L%s,%s" % (fmt(x), fmt(y), fmt(x), fmt(y + (8 if k % 2 else 13))), fill="none",
                  stroke="#6B5B7B", sw=2.5)
    s += path("M154,98 Q178,108 186,134 L176,140 Q168,120 156,122 Z", fill="#FFD23F", stroke="#E0AE12", sw=3)   # its loose end
    return s + pointer(40, 110, 180, length=36)
