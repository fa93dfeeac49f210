"""The two characters, each drawn as eight separable parts.

Every part is drawn in design coordinates of the 768 by 1024 canvas (y up), then
moved into the full-body picture, a 600 by 720 canvas centred on the body
shadow's place (388, 605). A part's piece, its full-body overlay, its panel icon
and the shadow all come from these same shapes, so they line up by construction.

Part numbers, for both characters: 1 head, 2 chest, 3 tummy, 4 neck,
5 right arm, 6 left arm, 7 right leg, 8 left leg (right and left are the
character's own, who faces the child, so the right arm is on the screen's left).
Each piece shows what its name says: the chest a short shirt, the tummy a round
bare belly with its navel (and the low shorts or short skirt below it), the neck
skin shaded under the chin, and the feet point outward, so the right leg and the
left leg differ as the arms do. Everything is symmetric about x = 391, so the left
and right pieces (and their panel icons) are mirror images.
"""
from style import (INK, WHITE, SKIN, SKIN_D, HAIR_BOY, HAIR_GIRL, BLUE, BLUE_D, GREEN, GREEN_D,
                   RED, RED_D, YELLOW, PINK, PINK_D, PURPLE, PURPLE_D, ORANGE, group, fmt)

FULL_W, FULL_H = 600, 720
SHADOW_AT = (388, 605)
X0 = SHADOW_AT[0] - FULL_W // 2       # 108: design x of the canvas' left edge
TOP = SHADOW_AT[1] + FULL_H // 2      # 945: design y of the canvas' top edge

PART_NAMES = ["Head", "Chest", "Tummy", "Neck", "Right Arm", "Left Arm", "Right Leg", "Left Leg"]

# Where each part's piece goes on the body, in design coordinates.
TARGETS = {
    1: {1: (391, 800), 2: (389, 645), 3: (389, 519), 4: (391, 704),
        5: (232, 642), 6: (544, 644), 7: (329, 375), 8: (445, 372)},
    2: {1: (394, 799), 2: (391, 632), 3: (389, 524), 4: (391, 685),
        5: (234, 648), 6: (550, 646), 7: (335, 389), 8: (444, 388)},
}

SW = 6  # outline width


def P(x, y):
    """Design point -> full-body canvas point, as 'x,y'."""
    return "%s,%s" % (fmt(float(x - X0)), fmt(float(TOP - y)))


def cx(x):
    return x - X0


def cy(y):
    return TOP - y


def d(*items):
    """Path data from commands and design points: d('M', (1, 2), 'L', (3, 4), 'Z')."""
    out = []
    for it in items:
        out.append(P(*it) if isinstance(it, tuple) else it)
    return " ".join(out)


def _path(dd, fill, stroke=INK, sw=SW, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"%s/>' % (
        dd, fill, stroke, fmt(sw), extra)


def _circle(x, y, r, fill, sw=SW, stroke=INK, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (
        fmt(float(cx(x))), fmt(float(cy(y))), fmt(r), fill, stroke, fmt(sw), extra)


def _ellipse(x, y, rx, ry, fill, sw=SW, stroke=INK, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="%s"%s/>' % (
        fmt(float(cx(x))), fmt(float(cy(y))), fmt(rx), fmt(ry), fill, stroke, fmt(sw), extra)


def _limb(a, b, width, fill):
    """A rounded limb from design point a to b: outline first, then the fill on top."""
    dd = d("M", a, "L", b)
    return (_path(dd, "none", INK, width + 2 * SW) + _path(dd, "none", fill, width))


def _lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def _face(x, y, lashes=False):
    """Eyes, brows, cheeks, nose and a big smile around the face centre (x, y)."""
    out = ""
    for s in (-1, 1):
        ex = x + s * 28
        out += _ellipse(ex, y - 2, 9.5, 13, INK, sw=0)
        out += _circle(ex + 3, y + 3, 4, WHITE, sw=0)
        out += _path(d("M", (ex - 12, y + 22), "Q", (ex, y + 30), (ex + 12, y + 22)), "none", INK, 5)
        if lashes:
            out += _path(d("M", (ex + s * 9, y + 8), "L", (ex + s * 17, y + 14)), "none", INK, 4)
            out += _path(d("M", (ex + s * 10, y + 2), "L", (ex + s * 19, y + 4)), "none", INK, 4)
        out += _ellipse(x + s * 46, y - 24, 13, 8, "#FF8A80", sw=0, extra=' opacity="0.7"')
    out += _path(d("M", (x - 6, y - 14), "Q", (x, y - 20), (x + 6, y - 14)), "none", SKIN_D, 5)
    out += _path(d("M", (x - 24, y - 30), "Q", (x, y - 62), (x + 24, y - 30), "Z"), "#C2185B", INK, 5)
    out += _path(d("M", (x - 12, y - 44), "Q", (x, y - 36), (x + 12, y - 44), "Q", (x, y - 54), (x - 12, y - 44), "Z"),
                 "#FF8FA3", "none", 0)
    return out


# --- character 1: the boy ---------------------------------------------------------------------

def boy_parts(back=False, pose="relaxed"):
    parts = {}
    hx, hy, hr = 391, 806, 80
    head = ""
    for s in (-1, 1):
        head += _circle(hx + s * (hr + 2), 796, 18, SKIN)
        head += _path(d("M", (hx + s * (hr + 2), 806), "Q", (hx + s * (hr + 10), 796), (hx + s * (hr + 2), 786)),
                      "none", SKIN_D, 4)
    head += _circle(hx, hy, hr, SKIN)
    hair = d("M", (hx - hr - 2, 812), "C", (hx - hr - 8, 880), (hx - 40, 912), (hx + 4, 910),
             "C", (hx + 50, 910), (hx + hr + 10, 880), (hx + hr + 2, 812),
             "C", (hx + 66, 838), (hx + 44, 842), (hx + 30, 858),
             "C", (hx + 14, 836), (hx - 16, 846), (hx - 30, 852),
             "C", (hx - 46, 836), (hx - 66, 842), (hx - hr - 2, 812), "Z")
    if back:
        hair = d("M", (hx - hr - 2, 800), "C", (hx - hr - 8, 880), (hx - 40, 912), (hx + 4, 910),
                 "C", (hx + 50, 910), (hx + hr + 10, 880), (hx + hr + 2, 800),
                 "C", (hx + 60, 760), (hx - 60, 760), (hx - hr - 2, 800), "Z")
    head += _path(hair, HAIR_BOY)
    if not back:
        head += _face(hx, hy)
    parts[1] = head

    parts[4] = _neck(391, 23, 742, 726, 680)

    # A short shirt, so that the tummy below it shows.
    chest = _path(d("M", (320, 606), "L", (318, 660), "Q", (320, 690), (352, 696),
                    "Q", (391, 676), (430, 696), "Q", (462, 690), (464, 660), "L", (462, 606), "Z"), BLUE)
    chest += _path(d("M", (356, 694), "Q", (391, 640), (426, 694), "Q", (391, 676), (356, 694), "Z"), SKIN, "none", 0)
    chest += _path(d("M", (356, 694), "Q", (391, 640), (426, 694)), "none", BLUE_D, 7)   # a round neck of skin
    chest += _path(d("M", (322, 614), "L", (460, 614)), "none", BLUE_D, 6)
    if not back:
        star = []
        import math
        for k in range(10):
            r = 26 if k % 2 == 0 else 11
            a = math.pi / 2 + k * math.pi / 5
            star.append((391 + r * math.cos(a), 648 + r * math.sin(a)))
        chest += _path("M" + " L".join(P(*p) for p in star) + " Z", YELLOW, INK, 4)
    parts[2] = chest

    # The tummy: a round bare belly with its navel, wider than the low shorts below it.
    tummy = _belly(391, 624, 526, 74)
    tummy += _path(d("M", (316, 532), "L", (466, 532), "L", (474, 458), "Q", (432, 446), (400, 456),
                     "L", (391, 488), "L", (382, 456), "Q", (350, 446), (308, 458), "Z"), GREEN)
    tummy += _path(d("M", (318, 520), "L", (464, 520)), "none", GREEN_D, 6)
    tummy += _circle(391, 504, 6, GREEN_D, sw=0)
    parts[3] = tummy

    for n, s in ((5, -1), (6, 1)):
        shoulder = (391 + s * 56, 676)
        hand = (391 + s * 229, 602) if pose == "relaxed" else (391 + s * 240, 676)
        arm = _limb(shoulder, hand, 34, SKIN)
        arm += _limb(shoulder, _lerp(shoulder, hand, 0.32), 52, BLUE)
        arm += _ellipse(hand[0] - s * 8, hand[1] + 22, 10, 13, SKIN, sw=5)
        arm += _circle(hand[0], hand[1], 25, SKIN)
        parts[n] = arm

    for n, s in ((7, -1), (8, 1)):
        lx = 391 + s * 50
        leg = _limb((lx, 470), (lx, 330), 38, SKIN)
        leg += _path(d("M", (lx - 19, 342), "L", (lx + 19, 342), "L", (lx + 19, 322), "L", (lx - 19, 322), "Z"), WHITE, INK, 5)
        leg += _shoe(lx, 290, 330, s, RED, strap=WHITE)
        parts[n] = leg
    return parts


def _neck(x, half, top, chin, collar):
    """A neck: a column of skin, the chin's shadow just below the chin, its foot rounded where
    the collar hides it (as wide as the column, so the piece keeps its size and its drop box)."""
    out = _path(d("M", (x - half, top), "L", (x - half, collar + 6), "Q", (x, collar - 14),
                  (x + half, collar + 6), "L", (x + half, top), "Z"), SKIN)
    out += _path(d("M", (x - half + 3, chin + 1), "Q", (x, chin - 24), (x + half - 3, chin + 1), "Z"), SKIN_D, "none", 0)
    return out


def _belly(x, top, bottom, half):
    """A round bare belly, top to bottom, bulging at its middle, with its navel."""
    mid = (top + bottom) / 2.0
    out = _path(d("M", (x - half + 8, top), "C", (x - half - 4, mid + 20), (x - half - 4, mid - 20), (x - half + 6, bottom),
                  "L", (x + half - 6, bottom), "C", (x + half + 4, mid - 20), (x + half + 4, mid + 20), (x + half - 8, top),
                  "Z"), SKIN)
    out += _ellipse(x + half * 0.45, mid + 10, 10, 16, WHITE, sw=0, extra=' opacity="0.35"')
    return out + _navel(x, mid - 6)


def _navel(x, y):
    """A belly button: a small curl, with a soft shadow above it."""
    return (_path(d("M", (x - 11, y + 5), "Q", (x, y + 12), (x + 11, y + 5)), "none", SKIN_D, 4.5) +
            _ellipse(x, y, 6, 7, SKIN_D, sw=0))


def _shoe(lx, sole, top, s, colour, strap):
    """A shoe seen from the side, its toe pointing outward (s = -1: to the screen's left),
    so that the right and the left foot are told apart at a glance; the sole at y = sole,
    the ankle opening at y = top, the leg's middle at x = lx."""
    def q(x, y):
        return (lx + s * x, y)
    shoe = _path(d("M", q(-22, top), "L", q(18, top), "Q", q(22, top - 16), q(40, top - 20),
                   "Q", q(62, top - 24), q(62, sole + 8), "L", q(62, sole), "L", q(-26, sole),
                   "Q", q(-30, top - 16), q(-22, top), "Z"), colour)
    shoe += _path(d("M", q(-28, sole + 2), "L", q(64, sole + 2), "L", q(64, sole - 8), "L", q(-28, sole - 8), "Z"),
                  WHITE, INK, 5)
    shoe += _path(d("M", q(0, top - 6), "L", q(30, top - 14)), "none", strap, 5)
    return shoe
    return parts


# --- character 2: the girl --------------------------------------------------------------------

def girl_parts(pose="relaxed"):
    parts = {}
    hx, hy, hr = 394, 802, 78
    head = ""
    for s in (-1, 1):
        px = hx + s * 100
        head += _circle(px, 770, 32, HAIR_GIRL)
        bx, by = px - s * 4, 806
        head += _path(d("M", (bx, by), "L", (bx - 26, by + 18), "L", (bx - 26, by - 14), "Z"), PINK, INK, 5)
        head += _path(d("M", (bx, by), "L", (bx + 26, by + 18), "L", (bx + 26, by - 14), "Z"), PINK, INK, 5)
        head += _circle(bx, by, 8, PINK_D, sw=5)
    head += _path(d("M", (hx - hr - 12, 780), "C", (hx - hr - 16, 880), (hx - 40, 916), (hx, 916),
                    "C", (hx + 40, 916), (hx + hr + 16, 880), (hx + hr + 12, 780),
                    "Q", (hx, 740), (hx - hr - 12, 780), "Z"), HAIR_GIRL)
    head += _circle(hx, hy, hr, SKIN)
    head += _path(d("M", (hx - hr - 6, 812), "C", (hx - hr - 6, 880), (hx - 40, 904), (hx + 2, 904),
                    "C", (hx + 46, 904), (hx + hr + 8, 880), (hx + hr + 6, 812),
                    "C", (hx + 60, 850), (hx + 20, 846), (hx + 6, 842),
                    "C", (hx - 24, 848), (hx - 60, 850), (hx - hr - 6, 812), "Z"), HAIR_GIRL)
    head += _face(hx, hy, lashes=True)
    parts[1] = head

    parts[4] = _neck(391, 19, 724, 722, 664)

    # A short top, so that the tummy below it shows.
    chest = _path(d("M", (326, 612), "L", (324, 646), "Q", (326, 672), (356, 680),
                    "Q", (391, 660), (426, 680), "Q", (456, 672), (458, 646), "L", (456, 612), "Z"), PINK)
    chest += _path(d("M", (358, 678), "Q", (391, 630), (424, 678), "Q", (391, 662), (358, 678), "Z"), SKIN, "none", 0)
    chest += _path(d("M", (358, 678), "Q", (391, 630), (424, 678)), "none", WHITE, 9)      # a round neck of skin
    chest += _path(d("M", (358, 678), "Q", (391, 630), (424, 678)), "none", INK, 3)
    for x, y in ((391, 634), (391, 618)):
        chest += _circle(x, y, 5, WHITE, sw=4)
    parts[2] = chest

    # The tummy: a round bare belly with its navel, wider than the short skirt below it.
    tummy = _belly(391, 624, 540, 68)
    skirt = _path(d("M", (330, 546), "L", (452, 546), "L", (494, 466),
                    "Q", (472, 448), (452, 462), "Q", (431, 446), (412, 462), "Q", (391, 446), (370, 462),
                    "Q", (351, 446), (330, 462), "Q", (310, 448), (288, 466), "Z"), PURPLE)
    for x, y in ((352, 516), (430, 516), (391, 494), (322, 486), (460, 486)):
        skirt += _circle(x, y, 7, WHITE, sw=0)
    skirt += _path(d("M", (326, 556), "L", (456, 556), "L", (458, 542), "L", (324, 542), "Z"), PURPLE_D, INK, 5)
    parts[3] = tummy + skirt

    for n, s in ((5, -1), (6, 1)):
        shoulder = (391 + s * 54, 664)
        hand = (391 + s * 224, 618) if pose == "relaxed" else (391 + s * 236, 664)
        arm = _limb(shoulder, hand, 32, SKIN)
        arm += _circle(shoulder[0] + s * 6, shoulder[1] - 4, 30, PINK)
        arm += _ellipse(hand[0] - s * 8, hand[1] + 21, 10, 13, SKIN, sw=5)
        arm += _circle(hand[0], hand[1], 24, SKIN)
        parts[n] = arm

    for n, s in ((7, -1), (8, 1)):
        lx = 391 + s * 55
        leg = _limb((lx, 472), (lx, 340), 38, SKIN)
        leg += _shoe(lx, 302, 340, s, ORANGE, strap=INK)
        parts[n] = leg
    return parts


def parts_of(character, pose="relaxed"):
    """The eight parts; pose "tpose" holds the arms straight out to the sides."""
    return boy_parts(pose=pose) if character == 1 else girl_parts(pose=pose)


# Parts with a higher number lie under those with a lower one, as the game stacks them.
DRAW_ORDER = [8, 7, 6, 5, 4, 3, 2, 1]

# The body a panel icon shows, pale, around its part: what the part joins, so that a limb
# hangs from its own side of the trunk and the neck sits between chin and collar. A limb
# never shows the other limbs, so the left and right pieces stay mirror images.
PANEL_CONTEXT = {1: (4,), 2: (1, 4, 3, 5, 6), 3: (2, 7, 8), 4: (1, 2), 5: (2,), 6: (2,), 7: (3,), 8: (3,)}
# A limb's icon reaches across towards the body's middle (to this design x), so that its
# side of the trunk shows beside it: an arm to the middle of its half of the shirt, a leg a
# little past the body's middle (short of the other leg), so that it stands at the side it
# hangs from.
MIDDLE = 391
PANEL_REACH = {5: MIDDLE - 36, 6: MIDDLE + 36, 7: MIDDLE + 26, 8: MIDDLE - 26}
# The neck and the chest alone read as a pillar and a shirt: their icons reach up into the face
# (design y), the chest's to above the eyes, so a whole face sits on it; the neck's only to the
# mouth, so that the neck keeps its size between the chin and the shirt below it.
PANEL_SPAN = {2: (828, 600), 4: (788, 650)}


def panel_scene(character, n):
    """Part n in full colour among the pale parts it joins, stacked as on the body."""
    parts = parts_of(character)
    around = PANEL_CONTEXT[n]
    return "".join(parts[k] if k == n else group(parts[k], filter="url(#pale)")
                   for k in DRAW_ORDER if k == n or k in around)


def whole_body(character, silhouette=False):
    """All eight parts in the full-body canvas; as a flat grey silhouette for the shadow."""
    parts = parts_of(character)
    body = "".join(parts[n] for n in DRAW_ORDER)
    return group(body, filter="url(#sil)") if silhouette else body
