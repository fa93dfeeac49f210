"""A whole child and a whole leg, drawn flat in the emoji's colours, for the cards whose part a
child only knows on a body: the part in full colour (and ringed or edged), everything else
either as it is or muted half-way to white, so the eye goes to the part and still sees whose
it is.

A child is drawn in a 200 by 200 box from the front, head to shoes; `Pose` says where each
elbow and hand is. Its right side is on the screen's left, as for the characters.
"""
import math
from collections import namedtuple

from style import BLUE, BLUE_D, GREEN, GREEN_D, RED, PINK, PINK_D, PURPLE, path, circle, ellipse, rect, \
    group, emoji, fmt

SKIN, SHADE, DARK = "#FFC83D", "#F1A11E", "#D67D00"    # the Fluent emoji's flat skin colours
ARM_W = 16

# Elbow and hand of the child's right arm (the screen's left) and left arm, in the box; a hand
# is "fist" (a round hand with its thumb), "open" (an open hand, fingers up) or "hip" (resting
# on the hip, hidden behind the arm's end).
Pose = namedtuple("Pose", "r_elbow r_hand r_kind l_elbow l_hand l_kind")
DOWN = Pose((56, 120), (50, 150), "fist", (144, 120), (150, 150), "fist")
R_SHOULDER, L_SHOULDER = (74, 88), (126, 88)


def seg(a, b, width, fill=SKIN):
    return path("M%s,%s L%s,%s" % (fmt(float(a[0])), fmt(float(a[1])), fmt(float(b[0])), fmt(float(b[1]))),
                fill="none", stroke=fill, sw=width)


def _hand(at, kind, side):
    x, y = at
    if kind == "open":
        s = 34
        return emoji("raised-hand", x - s / 2, y - s * 0.62, s)
    if kind == "hip":
        return circle(x, y, ARM_W * 0.55, fill=SKIN, sw=0)
    return circle(x, y, 9.5, fill=SKIN, sw=0) + ellipse(x - side * 7, y - 5, 4, 5.5, fill=SKIN, sw=0)


def arm_parts(shoulder, elbow, hand, kind, side):
    """The three parts of one arm: upper arm, forearm, hand (side 1: the screen's left)."""
    return {"upper": circle(shoulder[0], shoulder[1], ARM_W / 2, fill=SKIN, sw=0) + seg(shoulder, elbow, ARM_W),
            "fore": seg(elbow, hand, ARM_W - 2) + circle(elbow[0], elbow[1], ARM_W / 2, fill=SKIN, sw=0),
            "hand": _hand(hand, kind, side)}


def kid_parts(pose=DOWN, girl=False):
    """Every part of the child, in drawing order: name -> SVG."""
    p = {}
    for sx in (-1, 1):
        x = 100 + sx * 14
        p["leg_%s" % ("r" if sx < 0 else "l")] = seg((x, 160), (x, 186), 17)
    p["shoes"] = "".join(ellipse(100 + sx * 15, 192, 13, 7, fill=RED if not girl else PURPLE, sw=0) for sx in (-1, 1))
    body = {}
    for name, side, shoulder, elbow, hand, kind in (("r", 1, R_SHOULDER, pose.r_elbow, pose.r_hand, pose.r_kind),
                                                   ("l", -1, L_SHOULDER, pose.l_elbow, pose.l_hand, pose.l_kind)):
        for part, svg in arm_parts(shoulder, elbow, hand, kind, side).items():
            body["%s_%s" % (part, name)] = svg
    if girl:
        p["shorts"] = path("M72,130 L128,130 L142,170 Q100,178 58,170 Z", fill=PINK, sw=0)
        p["shirt"] = path("M80,78 Q100,90 120,78 Q126,84 128,96 L128,134 L72,134 L72,96 Q74,84 80,78 Z", fill=PINK, sw=0)
        p["shirt"] += path("M70,132 L130,132", fill="none", stroke=PINK_D, sw=4)
    else:
        p["shorts"] = path("M70,132 L130,132 L134,166 L106,166 L100,150 L94,166 L66,166 Z", fill=GREEN, sw=0)
        p["shorts"] += rect(70, 132, 60, 6, 0, fill=GREEN_D, sw=0)
        p["shirt"] = path("M80,78 Q100,90 120,78 Q126,84 128,96 L130,136 L70,136 L72,96 Q74,84 80,78 Z", fill=BLUE, sw=0)
        p["shirt"] += path("M70,134 L130,134", fill="none", stroke=BLUE_D, sw=4)
    p.update(body)                   # the arms hang in front of the shirt's sides
    p["neck"] = rect(92, 62, 16, 22, 4, fill=SHADE, sw=0)
    p["head"] = emoji("girl" if girl else "boy", 63, 0, 74)
    return p


def kid(pose=DOWN, girl=False, shown=None, zoom=1.0, marked=True):
    """The whole child; with `shown` (part names), only those in full colour and edged in the
    ring's pink (unless not `marked`), the rest muted.
    `zoom` enlarges it about the top of its head (use `at` for points in the enlarged child)."""
    out = ""
    for name, svg in kid_parts(pose, girl).items():
        if shown is None:
            out += svg
        elif name in shown:
            out += group(svg, filter="url(#mark)") if marked else svg
        else:
            out += group(svg, filter="url(#mute)")
    return group(out, transform="translate(100 0) scale(%s) translate(-100 0)" % fmt(zoom)) if zoom != 1 else out


def at(p, zoom):
    """Where point p of the child lands when it is drawn with `zoom`."""
    return (100 + (p[0] - 100) * zoom, p[1] * zoom)


# --- a whole leg from the side ----------------------------------------------------------------------

def side_leg():
    """A whole leg from the side, hip to toes, standing, the toes to the screen's left: the
    leg of the shorts at the top, the knee, the calf's swell at the back, the foot flat.
    Returns the leg and the shorts apart."""
    leg = ("M78,8 L136,8 Q142,52 134,94 Q152,112 146,132 Q140,150 124,158 L124,168 Q136,178 136,190 "
           "Q136,198 126,198 L30,198 Q18,198 20,188 Q22,178 40,176 L74,170 Q88,166 90,158 L84,112 "
           "Q76,104 80,96 Q84,52 78,8 Z")
    s = path(leg, fill=SKIN, sw=0)
    s += path("M20,190 Q24,198 34,198 L126,198 Q134,198 136,192 Z", fill=DARK, sw=0, opacity=0.5)   # the sole
    s += path("M88,112 Q80,104 86,94", fill="none", stroke=SHADE, sw=4)                  # the kneecap's edge
    s += path("M134,96 Q126,102 130,110", fill="none", stroke=SHADE, sw=4)               # the back of the knee
    s += ellipse(110, 176, 7, 6, fill=SHADE, sw=0)                                       # the ankle bone
    for x in (32, 42, 52):
        s += path("M%d,180 Q%d,186 %d,192" % (x, x - 2, x), fill="none", stroke=SHADE, sw=3)  # the toes
    shorts = path("M72,-10 L146,-10 L144,40 Q110,46 76,40 Z", fill=BLUE, sw=0) + rect(74, 34, 72, 7, 3, fill=BLUE_D, sw=0)
    return s, shorts


def spot(svg, clip_d, cid):
    """`svg` muted but for the region `clip_d` (path data), which shows in full colour."""
    return (group(svg, filter="url(#mute)") + '<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, clip_d) +
            group(svg, clip_path="url(#%s)" % cid))


def oval(cx, cy, rx, ry, rot=0):
    """Path data of an ellipse turned by `rot` degrees, for `spot`."""
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    dx, dy = 2 * rx * c, 2 * rx * s
    return "M%s,%s a%s,%s %s 1 0 %s,%s a%s,%s %s 1 0 %s,%s Z" % (
        fmt(cx - rx * c), fmt(cy - rx * s), fmt(rx), fmt(ry), fmt(rot), fmt(dx), fmt(dy),
        fmt(rx), fmt(ry), fmt(rot), fmt(-dx), fmt(-dy))
