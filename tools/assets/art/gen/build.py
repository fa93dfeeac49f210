#!/usr/bin/env python3
"""Builds every picture of the game from our SVG and the Fluent Emoji Flat set.

    python3 gen/build.py [--only NAME...] [--update-sizes]

Each picture's pixel size comes from sizes.json. SVG sources are written to
build/art/svg/, rendered with rsvg-convert, shrunk with pngquant and written to
assets/. The same inputs always give the same files.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import characters as C  # noqa: E402
import corner  # noqa: E402
import pngio  # noqa: E402
import subjects as S  # noqa: E402
from style import *  # noqa: E402,F401,F403
from style import ART  # noqa: E402

ROOT = os.path.abspath(os.path.join(ART, "..", "..", ".."))
ASSETS = os.environ.get("ASSETS") or os.path.join(ROOT, "assets")
BUILD = os.path.join(ROOT, "build", "art")
SIZES_FILE = os.path.join(ART, "sizes.json")

with open(SIZES_FILE) as f:
    SIZES = {k[:-4]: tuple(v) for k, v in json.load(f).items()}


def lcg(seed):
    """A tiny fixed random source, so scattered decorations land in the same places every build."""
    state = [seed]

    def nxt():
        state[0] = (state[0] * 1103515245 + 12345) % (1 << 31)
        return state[0] / float(1 << 31)
    return nxt


def nest(x, y, w, h, body, vb=(0, 0, 200, 200)):
    return '<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s">%s</svg>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), " ".join(fmt(v) for v in vb), body)


# --- backgrounds -----------------------------------------------------------------------------------

def gradient(gid, top, bottom):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, top, bottom))


def cloud(x, y, s):
    body = "".join(circle(x + dx * s, y + dy * s, r * s, fill=WHITE, sw=0) for dx, dy, r in
                   ((0, 0, 34), (36, -14, 40), (76, 0, 32), (38, 12, 30)))
    return group(body, opacity=0.95)


def bg_main(w, h):
    defs = gradient("sky", "#6CC6FF", "#D8F1FF")
    b = rect(0, 0, w, h, fill="url(#sky)", sw=0)
    sun = circle(640, 120, 62, fill=YELLOW, stroke=ORANGE, sw=8)
    rays = "".join(line(640 + 80 * math.cos(a), 120 + 80 * math.sin(a), 640 + 108 * math.cos(a), 120 + 108 * math.sin(a),
                        stroke=YELLOW, sw=12) for a in [k * math.pi / 6 for k in range(12)])
    b += rays + sun
    b += cloud(70, 120, 1.0) + cloud(300, 60, 0.8) + cloud(470, 230, 0.7)
    b += path("M0,800 Q190,700 400,790 Q600,860 768,760 L768,1024 L0,1024 Z", fill=MINT, sw=0)
    b += path("M0,880 Q240,800 470,880 Q640,930 768,870 L768,1024 L0,1024 Z", fill=GREEN, sw=0)
    rnd = lcg(7)
    for _ in range(16):
        x, y = rnd() * 768, 905 + rnd() * 110
        col = [RED, YELLOW, PINK, WHITE, PURPLE][int(rnd() * 5)]
        b += "".join(circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 6, fill=col, sw=0)
                     for a in [k * math.pi * 2 / 5 for k in range(5)]) + circle(x, y, 5, fill=YELLOW_D, sw=0)
    for _ in range(10):
        x, y, r = rnd() * 768, 300 + rnd() * 420, 8 + rnd() * 16
        b += circle(x, y, r, fill=WHITE, sw=3, stroke=WHITE, opacity=0.35)
    return doc(w, h, b, defs)


def bg_soft(w, h):
    defs = gradient("soft_bg", "#DDF3FF", "#FFF3DC")
    b = rect(0, 0, w, h, fill="url(#soft_bg)", sw=0)
    rnd = lcg(11)
    for _ in range(14):
        b += circle(rnd() * w, rnd() * h, 40 + rnd() * 90, fill=WHITE, sw=0, opacity=0.35)
    cols = [PINK, YELLOW, TEAL, PURPLE, ORANGE, BLUE]
    for k in range(40):
        x, y = rnd() * w, rnd() * h
        b += circle(x, y, 5 + rnd() * 7, fill=cols[k % len(cols)], sw=0, opacity=0.25)
    return doc(w, h, b, defs)


def bg_puzzle(w, h):
    defs = gradient("wall", "#E9DEFF", "#D9F1FF")
    b = rect(0, 0, w, h, fill="url(#wall)", sw=0)
    rnd = lcg(5)
    for k in range(30):
        b += circle(rnd() * w, rnd() * 700, 6 + rnd() * 6, fill=[PINK, YELLOW, TEAL][k % 3], sw=0, opacity=0.25)
    b += ellipse(384, 430, 300, 360, fill=WHITE, sw=0, opacity=0.5, filter="url(#soft)")
    b += rect(0, 720, w, 304, fill=WOOD_L, sw=0)
    b += line(0, 722, w, 722, stroke=WOOD_D, sw=8)
    for y in (800, 880, 960):
        b += line(0, y, w, y, stroke=WOOD, sw=4)
    return doc(w, h, b, defs)


def bg_black(w, h):
    return doc(w, h, rect(0, 0, w, h, fill="#000000", sw=0))


# --- titles ----------------------------------------------------------------------------------------

def title_1(w, h):
    word = "Vantorik"
    cols = [RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK]
    size = 132
    dys = [0, -14, 10, -10, 12, -12, 8, -6]
    spans = "".join('<tspan dy="%d" fill="%s">%s</tspan>' % (dy - (dys[i - 1] if i else 0), cols[i], c)
                    for i, (c, dy) in enumerate(zip(word, dys)))
    plain = "".join('<tspan dy="%d">%s</tspan>' % (dy - (dys[i - 1] if i else 0), c) for i, (c, dy) in enumerate(zip(word, dys)))
    base = 'x="%d" y="%d" font-family="%s" font-weight="bold" font-size="%d" text-anchor="middle" letter-spacing="2"' % (
        w // 2, 178, FONT, size)
    b = '<text %s fill="%s" stroke="%s" stroke-width="30" stroke-linejoin="round" transform="translate(0 8)">%s</text>' % (
        base, INK, INK, plain)
    b += '<text %s fill="%s" stroke="%s" stroke-width="30" stroke-linejoin="round">%s</text>' % (base, INK, INK, plain)
    b += '<text %s fill="%s" stroke="%s" stroke-width="16" stroke-linejoin="round">%s</text>' % (base, WHITE, WHITE, plain)
    b += '<text %s stroke="%s" stroke-width="3" stroke-linejoin="round">%s</text>' % (base, INK, spans)
    b += emoji("red-heart", w - 92, 8, 64) + emoji("sparkles", 14, 10, 58)
    return doc(w, h, b)


def title_2(w, h):
    b = pill(20, 14, w - 40, h - 22, RED, RED_D)
    b += text(w / 2, h / 2 - 2, "Let's learn about the body!", 40, max_width=w - 90)
    return doc(w, h, b)


def title_3(w, h):
    icons = ["eye", "ear", "nose", "mouth", "raised-hand", "foot"]
    rims = [BLUE, ORANGE, GREEN, PINK, PURPLE, TEAL]
    b = ""
    step = (w - 20) / len(icons)
    for i, (name, rim) in enumerate(zip(icons, rims)):
        x = 10 + step * (i + 0.5)
        y = h / 2 + (-14 if i % 2 else 14)
        r = step / 2 - 6
        b += circle(x, y + 5, r, fill=INK, sw=0) + circle(x, y, r, fill=WHITE, stroke=rim, sw=9)
        b += circle(x, y, r + 4.5, fill="none", stroke=INK, sw=3) + emoji(name, x - r * 0.68, y - r * 0.68, r * 1.36)
    return doc(w, h, b)


# --- buttons ---------------------------------------------------------------------------------------

# The game scales the back and settings buttons by 0.65 (tall phones) or 0.8 (tablets) in
# height, and the 768 by 1024 canvas fills the screen, so on a 1080 by 2340 phone a picture
# shows 1.06 times as tall as drawn, on a 1536 by 2048 tablet 0.8 times. Their pictures are
# tall plates, so that they stay at least 80 points high everywhere; the round icon is drawn
# stretched by the inverse of the middle of the two.
SQUASH_FIX = 1 / math.sqrt(0.65 * (2340 / 1024) / (1080 / 768) * 0.8)


def tall_button(w, h, color, dark, icon):
    """A candy plate filling the picture but a 2 px margin (its darker lip below), with
    `icon`, drawn for a square w by w, stretched over the plate's middle."""
    r = 30
    b = rect(5, 9, w - 10, h - 14, rx=r, ry=r * SQUASH_FIX, fill=dark)
    b += rect(5, 5, w - 10, h - 14, rx=r, ry=r * SQUASH_FIX, fill=color)
    b += ellipse(w * 0.34, h * 0.17, w * 0.2, w * 0.08 * SQUASH_FIX, fill=WHITE, sw=0, opacity=0.45,
                 transform="rotate(-20 %s %s)" % (fmt(w * 0.34), fmt(h * 0.17)))
    cy = (h - 14) / 2 + 5
    b += group(icon, transform="translate(0 %s) scale(1 %s) translate(0 %s)" % (
        fmt(cy), fmt(SQUASH_FIX), fmt(-w / 2)))
    return b


def btn_back(w, h):
    return doc(w, h, tall_button(w, h, ORANGE, ORANGE_D, icon_back(w / 2, w / 2, w * 0.66)))


def btn_next(color, dark, direction):
    return lambda w, h: doc(w, h, round_button(w, color, dark, icon_arrow(w / 2, h / 2 - 1, w * 0.56, direction)))


def btn_play(color, dark):
    return lambda w, h: doc(w, h, round_button(w, color, dark, icon_play(w / 2 + 3, h / 2 - 1, w * 0.5)))


def btn_emoji(color, dark, name, off=False):
    """A switch: the coloured button when on; when off, grey with the icon faded under a
    big red no-sign, so the two states differ at a glance even squashed flat."""
    def make(w, h):
        c = w / 2
        icon = circle(c, h / 2 - 1, w * 0.3, fill=WHITE, sw=0, opacity=0.9) + emoji(name, w * 0.25, h * 0.23, w * 0.5)
        if off:
            r, a = w * 0.3, math.radians(45)
            x0, y0, x1, y1 = c - r * math.cos(a), h / 2 - 1 - r * math.sin(a), c + r * math.cos(a), h / 2 - 1 + r * math.sin(a)
            icon = group(icon, opacity=0.6)
            icon += circle(c, h / 2 - 1, r, fill="none", stroke=INK, sw=10) + line(x0, y0, x1, y1, stroke=INK, sw=10)
            icon += circle(c, h / 2 - 1, r, fill="none", stroke=RED, sw=6) + line(x0, y0, x1, y1, stroke=RED, sw=6)
        return doc(w, h, round_button(w, color, dark, icon, pad=3))
    return make


def btn_reset(w, h):
    """A round arrow: start the alphabet again. A tall plate, like the back button beside it,
    so it stays a finger's size when the tall phones draw it flatter."""
    c, r = w / 2, w * 0.2
    a0, a1 = math.radians(-140), math.radians(150)
    p0 = (c + r * math.cos(a0), c - 1 + r * math.sin(a0))
    p1 = (c + r * math.cos(a1), c - 1 + r * math.sin(a1))
    arc = "M%s,%s A%s,%s 0 1 1 %s,%s" % (fmt(p0[0]), fmt(p0[1]), fmt(r), fmt(r), fmt(p1[0]), fmt(p1[1]))
    icon = path(arc, fill="none", stroke=INK, sw=w * 0.15) + path(arc, fill="none", stroke=WHITE, sw=w * 0.08)
    tx, ty = -math.sin(a0), math.cos(a0)          # the arrow at the start, pointing against the sweep
    tip = (p0[0] - tx * 14, p0[1] - ty * 14)
    base_l = (p0[0] + ty * 13 + tx * 2, p0[1] - tx * 13 + ty * 2)
    base_r = (p0[0] - ty * 13 + tx * 2, p0[1] + tx * 13 + ty * 2)
    icon += path("M%s,%s L%s,%s L%s,%s Z" % (fmt(tip[0]), fmt(tip[1]), fmt(base_l[0]), fmt(base_l[1]),
                                             fmt(base_r[0]), fmt(base_r[1])), fill=WHITE, stroke=INK, sw=4)
    return doc(w, h, tall_button(w, h, RED, RED_D, icon))


def setting_panel(w, h):
    b = rect(4, 6, w - 10, h - 10, (h - 10) / 2, fill=CREAM, stroke=INK, sw=6)
    b += rect(14, 16, w - 30, h - 30, (h - 30) / 2, fill="none", stroke=YELLOW, sw=4, stroke_dasharray="10 8")
    return doc(w, h, b)


def level_button(k):
    specs = {
        1: ("Body Parts", BLUE, BLUE_D),
        2: ("Five Senses", PINK, PINK_D),
        3: ("Alphabet", ORANGE, ORANGE_D),
        4: ("Single & Paired", TEAL, TEAL_D),
        5: ("Missing Part", PURPLE, PURPLE_D),
        6: ("Body Puzzle", GREEN, GREEN_D),
        7: ("Memory", RED, RED_D),
    }
    label, col, dark = specs[k]

    def picture(cx, cy, r):
        if k == 1:
            return (rect(cx - 56, cy - 50, 72, 92, 14, fill=SKY_L, sw=5, transform="rotate(-12 %s %s)" % (cx, cy)) +
                    emoji("eye", cx - 52, cy - 38, 56) +
                    rect(cx - 14, cy - 44, 72, 92, 14, fill=BUTTER, sw=5, transform="rotate(10 %s %s)" % (cx, cy)) +
                    emoji("ear", cx - 6, cy - 26, 58))
        if k == 2:
            return (emoji("eye", cx - 58, cy - 62, 52) + emoji("ear", cx + 6, cy - 62, 52) +
                    emoji("nose", cx - 26, cy - 26, 52) + emoji("tongue", cx - 62, cy + 8, 50) +
                    emoji("raised-hand", cx + 10, cy + 8, 52))
        if k == 3:
            out = ""
            for i, (ch, c2) in enumerate((("A", RED), ("B", YELLOW), ("C", BLUE))):
                x, y = cx - 66 + i * 44, cy - 22 + (-26 if i == 1 else 6)
                out += rect(x, y, 44, 44, 8, fill=c2, sw=5) + text(x + 22, y + 22, ch, 32)
            return out
        if k == 4:
            return (emoji("nose", cx - 70, cy - 34, 66) + text(cx - 37, cy + 50, "1", 34, fill=YELLOW) +
                    emoji("eyes", cx - 2, cy - 34, 72) + text(cx + 36, cy + 50, "2", 34, fill=YELLOW))
        if k == 5:
            parts = C.parts_of(1)
            body = "".join(group(parts[n], filter="url(#sil)") if n == 6 else parts[n] for n in C.DRAW_ORDER)
            pic = nest(cx - 64, cy - 64, 108, 130, body, (0, 0, C.FULL_W, C.FULL_H))
            return pic + circle(cx + 36, cy - 30, 24, fill=YELLOW, sw=5) + text(cx + 36, cy - 30, "?", 36, sw=5)
        if k == 6:
            return (nest(cx - 58, cy - 64, 96, 128, C.whole_body(1), (0, 0, C.FULL_W, C.FULL_H)) +
                    emoji("puzzle-piece", cx + 2, cy - 4, 62))
        return (rect(cx - 62, cy - 44, 60, 80, 12, fill=PURPLE, sw=5, transform="rotate(-10 %s %s)" % (cx, cy)) +
                text(cx - 34, cy - 6, "?", 40, sw=5) +
                rect(cx + 2, cy - 40, 60, 80, 12, fill=WHITE, sw=5, transform="rotate(10 %s %s)" % (cx, cy)) +
                emoji("red-apple", cx + 6, cy - 22, 50))

    def make(w, h):
        b = pill(6, 8, w - 12, h - 14, col, dark, r=56)
        r = (h - 34) / 2
        cx, cy = 24 + r, 8 + (h - 20) / 2
        b += circle(cx, cy, r, fill=WHITE, sw=6) + picture(cx, cy, r)
        tx = (cx + r + w - 12) / 2
        b += text(tx, cy, label, 52, max_width=w - (cx + r) - 48, sw=9)
        return doc(w, h, b)
    return make


def settings_button(w, h):
    icon = circle(w / 2, w / 2, w * 0.34, fill=WHITE, sw=0, opacity=0.9) + emoji("gear", w * 0.19, w * 0.19, w * 0.62)
    return doc(w, h, tall_button(w, h, PURPLE, PURPLE_D, icon))


# --- boards and panels -----------------------------------------------------------------------------

def flash_board(w, h):
    b = ""
    for x in (84, w - 84):
        b += line(x, 10, x, 70, stroke=INK, sw=9) + line(x, 10, x, 70, stroke=WOOD_L, sw=4)
        b += circle(x, 12, 9, fill=YELLOW, sw=4)
    # The game writes the name in white, 60 above the bottom in a 260 by 65 box: the board
    # is dark wood there, and its grain and shine stay out of that box.
    b += rect(8, 64, w - 16, h - 68, 26, fill=SIGN_WOOD_D, sw=6)
    b += rect(8, 60, w - 16, h - 70, 26, fill=SIGN_WOOD, sw=6)
    b += rect(30, 66, w - 60, 7, 3.5, fill=WHITE, sw=0, opacity=0.22)
    for y in (150, 155):
        b += line(40, y, w - 40, y, stroke=SIGN_WOOD_D, sw=2.5, opacity=0.7)
    for x in (84, w - 84):
        b += circle(x, 70, 5, fill=SIGN_WOOD_D, sw=3)
    return doc(w, h, b)


def scallop(cx, cy, r, bumps, depth):
    pts = []
    for k in range(bumps * 2):
        a = k * math.pi / bumps
        rr = r if k % 2 == 0 else r - depth
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = "M%s,%s " % (fmt(pts[0][0]), fmt(pts[0][1]))
    for k in range(1, len(pts) + 1, 2):
        p1, p2 = pts[k % len(pts)], pts[(k + 1) % len(pts)]
        d += "Q%s,%s %s,%s " % (fmt(p1[0]), fmt(p1[1]), fmt(p2[0]), fmt(p2[1]))
    return d + "Z"


def flash_round(w, h):
    c = w / 2
    b = path(scallop(c, c + 4, c - 8, 20, 10), fill=ORANGE_D, sw=6)
    b += path(scallop(c, c, c - 8, 20, 10), fill=YELLOW, sw=6)
    b += circle(c, c, c - 30, fill=WHITE, sw=0, opacity=0.6)
    return doc(w, h, b)


def senses_board(w, h):
    # The game writes the sentence in white, centred 52 above the bottom: a deep purple
    # there, the shine kept above the line of text.
    b = rect(6, 20, w - 12, h - 22, 40, fill=SIGN_PURPLE_D, sw=6)
    b += rect(6, 14, w - 12, h - 22, 40, fill=SIGN_PURPLE, sw=6)
    b += rect(40, 21, w - 80, 10, 5, fill=WHITE, sw=0, opacity=0.3)
    return doc(w, h, b)


def senses_title(w, h):
    """The banner above the five senses: narrow enough that the card counter at x = 611 keeps
    clear of its end (the banner is centred at x = 382)."""
    b = pill(8, 8, w - 16, h - 14, TEAL, TEAL_D)
    b += emoji("eye", 20, 22, 50) + emoji("ear", w - 70, 22, 50)
    b += text(w / 2, h / 2 - 2, "Five Senses", 40, max_width=w - 146)
    return doc(w, h, b)


def panel_box(w, h):
    b = rect(6, 10, w - 12, h - 14, 28, fill=TEAL_D, sw=6)
    b += rect(6, 6, w - 12, h - 14, 28, fill=WHITE, sw=6)
    b += rect(16, 16, w - 32, h - 34, 20, fill="none", stroke=TEAL, sw=5)
    return doc(w, h, b)


def sort_board(single):
    def make(w, h):
        col, dark = (BLUE, BLUE_D) if single else (PINK, PINK_D)
        b = rect(6, 10, w - 12, h - 14, 34, fill=dark, sw=6) + rect(6, 6, w - 12, h - 14, 34, fill=col, sw=6)
        if single:
            inset, strip = (16, 58, w - 32, 150), 32
        else:
            inset, strip = (16, 22, w - 32, 156), 208
        b += rect(*inset, r=20, fill=CREAM, sw=5)
        label, number, icon = ("One", "1", "nose") if single else ("Two", "2", "eyes")
        b += circle(w / 2 - 96, strip, 22, fill=YELLOW, sw=5) + text(w / 2 - 96, strip, number, 30, sw=5)
        b += text(w / 2 + 6, strip, label, 36, sw=7)
        b += emoji(icon, w / 2 + 74, strip - 24, 48)
        return doc(w, h, b)
    return make


def sort_title(w, h):
    return doc(w, h, pill(4, 6, w - 8, h - 8, ORANGE, ORANGE_D))


def name_plate(w, h):
    """A name plate of the sorting lists. The lists' rows stand 13 + h apart and scroll by a
    fixed share of 5 h, so the picture's height h sets where each list's edge cuts: at 64
    high, with the plate drawn from 18 above its middle to 22 below it, every row is either
    wholly in a list's view or wholly out of it, before the scroll and after it."""
    return doc(w, h, pill(4, h / 2 - 15.5, w - 8, 35, BUTTER, YELLOW_D, sw=4.5))


def sort_round(w, h):
    c = w / 2
    b = circle(c, c, c - 8, fill=WHITE, stroke=YELLOW, sw=10, opacity=0.95)
    b += circle(c, c, c - 8, fill="none", stroke=INK, sw=3, stroke_dasharray="14 10")
    return doc(w, h, b)


def sort_arrows(w, h):
    def arrow(x, up, col):
        k = -1 if up else 1
        y0 = h / 2
        pts = [(-18, -80 * k), (18, -80 * k), (18, 30 * k), (40, 30 * k), (0, 96 * k), (-40, 30 * k), (-18, 30 * k)]
        d = "M" + " L".join("%s,%s" % (fmt(x + px), fmt(y0 + py)) for px, py in pts) + " Z"
        return path(d, fill=col, sw=6)
    return doc(w, h, arrow(44, True, BLUE) + arrow(w - 44, False, PINK))


def transparent(w, h):
    return doc(w, h, "")


def dot(w, h):
    return doc(w, h, rect(0, 0, w, h, fill=WHITE, sw=0))


def memory_back(w, h):
    b = rect(5, 8, w - 10, h - 12, 22, fill=PURPLE_D, sw=5) + rect(5, 5, w - 10, h - 12, 22, fill=PURPLE, sw=5)
    rnd = lcg(3)
    for _ in range(9):
        b += circle(16 + rnd() * (w - 32), 16 + rnd() * (h - 36), 5 + rnd() * 5, fill=WHITE, sw=0, opacity=0.25)
    b += circle(w / 2, h / 2 - 2, 40, fill=YELLOW, sw=5) + text(w / 2, h / 2 - 2, "?", 58, sw=7)
    return doc(w, h, b)


def memory_face(w, h):
    b = rect(5, 8, w - 10, h - 12, 22, fill=YELLOW_D, sw=5) + rect(5, 5, w - 10, h - 12, 22, fill=WHITE, sw=5)
    b += rect(13, 13, w - 26, h - 28, 15, fill="none", stroke=YELLOW, sw=4)
    return doc(w, h, b)


def alpha_board(w, h):
    b = pill(6, 6, w - 12, h - 10, WOOD, WOOD_D, r=40)
    b += circle(116, h - 51, 46, fill=PURPLE, sw=6)   # the letter pair is drawn 49 above the bottom
    for i, (ch, col) in enumerate((("A", RED), ("B", YELLOW), ("C", GREEN), ("D", BLUE))):
        x = 196 + i * 58
        b += rect(x, 22 + (8 if i % 2 else 0), 48, 48, 10, fill=col, sw=5) + text(x + 24, 46 + (8 if i % 2 else 0), ch, 30, sw=5)
    return doc(w, h, b)


def text_box(w, h):
    b = rect(6, 10, w - 12, h - 14, 36, fill=WOOD_D, sw=6) + rect(6, 6, w - 12, h - 14, 36, fill=CREAM, sw=6)
    b += rect(20, 20, w - 40, h - 42, 24, fill="none", stroke=WOOD_L, sw=4, stroke_dasharray="14 10")
    return doc(w, h, b)


def popup(w, h):
    b = rect(10, 50, w - 20, h - 56, 48, fill=PURPLE_D, sw=7) + rect(10, 44, w - 20, h - 60, 48, fill=PURPLE, sw=7)
    b += rect(34, 60, w - 68, 30, 15, fill=WHITE, sw=0, opacity=0.2)
    b += pill(70, 6, w - 140, 84, YELLOW, YELLOW_D)
    b += text(w / 2, 44, "Well done!", 50, sw=9)
    for i, x in enumerate((w / 2 - 150, w / 2 - 48, w / 2 + 54)):
        y = 98 if i != 1 else 90
        b += emoji("glowing-star", x, y, 96 if i == 1 else 90)
    b += emoji("party-popper", 20, 150, 70) + emoji("party-popper", w - 90, 150, 70)
    b += rect(60, 190, w - 120, 58, 29, fill=PURPLE_D, sw=0, opacity=0.6)
    return doc(w, h, b)


def continue_button(w, h):
    b = pill(4, 4, w - 8, h - 6, GREEN, GREEN_D)
    b += icon_play(48, h / 2 - 2, 48)
    b += text(w / 2 + 26, h / 2 - 2, "Next", 40, max_width=w - 110)
    return doc(w, h, b)


def hand_pointer(offset):
    def make(w, h):
        size = 128
        x, y = offset
        return doc(w, h, emoji_outlined("backhand-index-pointing-up", x, y, size, width=3.5))
    return make


# --- cards -----------------------------------------------------------------------------------------

CATEGORY_BG = {1: BLUSH, 2: SKY_L, 3: MINT_L, 4: LAVENDER, 5: BUTTER}

CARD_SUBJECTS = {
    1: ["nostril", "nose", "chin", "lips", "mouth", "eyebrow", "eyelash", "eye", "ear"],
    2: ["heel", "foot", "ankle", "shin", "calf", "knee", "leg", "toe"],
    3: ["hand", "upper_arm", "thumbs_up", "shoulder", "arm", "elbow", "wrist", "forearm", "finger", "palm"],
    4: ["muscles", "veins", "waist", "rib_cage", "back", "teeth", "tongue", "bones", "kidneys", "stomach",
        "liver", "brain", "lungs", "heart"],
    5: ["thumb", "index_finger", "middle_finger", "ring_finger", "little_finger", "nail", "knuckle"],
}

ALPHABET_SUBJECTS = ["arms", "brain", "chest", "digestive", "ear", "foot", "gums", "hand", "index_up", "jaw",
                     "kidney", "lungs", "mouth", "nose", "ovary", "palm", "quadricep", "ribs", "stomach", "tooth",
                     "knuckle", "veins", "wrist", "larynx", "belly", "stretch"]

MEMORY = ["red-apple", "banana", "grapes", "strawberry", "watermelon", "tangerine", "cherries", "pineapple",
          "carrot", "dog-face", "cat-face", "rabbit-face", "frog", "lion", "pig-face", "cow-face", "panda",
          "monkey-face", "baby-chick", "tropical-fish", "butterfly", "turtle", "elephant", "soccer-ball",
          "teddy-bear", "balloon", "kite", "automobile", "rocket", "sun-with-face", "glowing-star", "rainbow",
          "umbrella", "ice-cream", "cupcake", "sailboat"]


def card(bg, subject_key, inset=25):
    def make(w, h):
        r = w * 0.176
        b = rect(6, 10, w - 12, h - 14, r, fill=GREY_D, sw=6)
        b += rect(6, 6, w - 12, h - 14, r, fill=bg, sw=6)
        b += rect(16, 16, w - 32, h - 34, r * 0.7, fill=WHITE, sw=0, opacity=0.55)
        s = w - 2 * inset
        b += nest(inset, inset - 2, s, s, S.SUBJECTS[subject_key]())
        return doc(w, h, b)
    return make


# The top row's buttons stand at x 127, 368 and 628, so their pictures' centres are 241 and
# 260 apart: each card is drawn narrower than its picture, the middle one 9.5 right of its
# centre, so that the gaps between the cards come out even (the pictures, and so where a
# tap lands, stay as they are).
CATEGORY_CARD_W = 216
CATEGORY_SHIFT = {2: 9.5}


def category_item(k):
    labels = {1: "Face", 2: "Leg & Foot", 3: "Arm & Hand", 4: "Body", 5: "Fingers"}
    ribbons = {1: (PINK, PINK_D), 2: (BLUE, BLUE_D), 3: (GREEN, GREEN_D), 4: (PURPLE, PURPLE_D), 5: (ORANGE, ORANGE_D)}

    def pic(w):
        if k == 1:
            return emoji("boy", 25, 20, w - 50)
        if k == 2:
            return emoji("leg", 20, 16, (w - 40) * 0.8) + emoji("foot", w * 0.42, 90, w * 0.5)
        if k == 3:
            return emoji("flexed-biceps", 20, 18, (w - 40) * 0.8) + emoji("waving-hand", w * 0.45, 86, w * 0.46)
        if k == 4:
            return nest(25, 20, w - 50, w - 50, S.torso("lungs"))
        return emoji("hand-with-fingers-splayed", 25, 20, w - 50)

    def make(w, h):
        col, dark = ribbons[k]
        cw = CATEGORY_CARD_W
        b = rect(6, 10, cw - 12, h - 14, 36, fill=dark, sw=6) + rect(6, 6, cw - 12, h - 14, 36, fill=CATEGORY_BG[k], sw=6)
        b += pic(cw)
        b += pill(14, h - 84, cw - 28, 66, col, dark)
        b += text(cw / 2, h - 54, labels[k], 34, max_width=cw - 48, sw=7)
        return doc(w, h, group(b, transform="translate(%s 0)" % fmt((w - cw) / 2.0 + CATEGORY_SHIFT.get(k, 0))))
    return make


def sense_card(k):
    bgs = {1: BLUSH, 2: BUTTER, 3: SKY_L, 4: MINT_L, 5: LAVENDER}

    def subject(x, y, s):
        if k == 1:
            return emoji("face-savoring-food", x, y, s) + emoji("lollipop", x + s * 0.66, y - s * 0.02, s * 0.36)
        if k == 2:
            return emoji("nose", x, y, s) + emoji("tulip", x + s * 0.62, y + s * 0.02, s * 0.38)
        if k == 3:
            return emoji("ear", x, y, s) + emoji("musical-notes", x + s * 0.64, y + s * 0.02, s * 0.34)
        if k == 4:
            return (emoji("palm-up-hand", x, y + s * 0.12, s) + emoji("baby-chick", x + s * 0.36, y + s * 0.06, s * 0.44) +
                    emoji("sparkling-heart", x + s * 0.70, y, s * 0.26))
        return emoji("eye", x, y, s) + emoji("rainbow", x + s * 0.6, y - s * 0.04, s * 0.4)

    def make(w, h):
        x0 = w - h          # the picture sits right of the sprite's centre, where the screen shows it centred
        b = rect(x0 + 6, 10, h - 12, h - 14, 64, fill=GREY_D, sw=7)
        b += rect(x0 + 6, 6, h - 12, h - 14, 64, fill=bgs[k], sw=7)
        b += rect(x0 + 20, 20, h - 40, h - 42, 50, fill=WHITE, sw=0, opacity=0.55)
        s = h - 100
        b += subject(x0 + 50, 46, s)
        return doc(w, h, b)
    return make


def character_card(ch, highlight):
    def make(w, h):
        bg = SKY_L if ch == 1 else BLUSH
        b = ""
        if highlight:
            b += rect(2, 2, w - 4, h - 4, 40, fill=GLOW, sw=0, opacity=0.9, filter="url(#soft2)")
        b += rect(10, 14, w - 20, h - 20, 34, fill=GREY_D, sw=6)
        b += rect(10, 10, w - 20, h - 20, 34, fill=bg, stroke=YELLOW_D if highlight else INK, sw=10 if highlight else 6)
        b += ellipse(w / 2, h - 52, 90, 16, fill=INK, sw=0, opacity=0.15)
        b += nest(18, 22, w - 36, h - 58, C.whole_body(ch), (0, 0, C.FULL_W, C.FULL_H))
        if highlight:
            b += circle(w - 42, 44, 26, fill=GREEN, sw=5)
            b += path("M%s,44 L%s,56 L%s,32" % (fmt(w - 54), fmt(w - 44), fmt(w - 28)), fill="none", stroke=WHITE, sw=7)
            b += emoji("sparkles", 18, 18, 52)
        return doc(w, h, b)
    return make


# --- the list of every picture ---------------------------------------------------------------------

def makers():
    m = {
        "BlackBG": bg_black, "MS_BG": bg_main, "PA1_LS_BG": bg_soft, "PA4_BackGround": bg_puzzle,
        "MS_Title_1": title_1, "MS_Title_2": title_2, "MS_Title_3": title_3,
        "LS_Backbtn": btn_back, "PA1_Backbtn": btn_back,
        "LS_Button_3": btn_emoji(GREEN, GREEN_D, "musical-note"),
        "LS_Button_5": btn_emoji(GREY, GREY_D, "musical-note", off=True),
        "LS_Button_4": btn_emoji(BLUE, BLUE_D, "speaking-head"),
        "LS_Button_6": btn_emoji(GREY, GREY_D, "speaking-head", off=True),
        "LS_Setting_BG": setting_panel, "LS_Setting_Btn": settings_button,
        "PA1_Board": flash_board, "PA1_Round": flash_round,
        "PA1_Nextbtn": btn_next(GREEN, GREEN_D, 1), "PA1_Previousbtn": btn_next(GREEN, GREEN_D, -1),
        "PA1_Playbtn": btn_play(ORANGE, ORANGE_D),
        "PA2_Nextbtn": btn_next(BLUE, BLUE_D, 1), "PA2_Preivousbtn": btn_next(BLUE, BLUE_D, -1),
        "PA2_Playbtn": btn_play(PINK, PINK_D),
        "PA2_BackBoard": senses_board, "PA2_Title": senses_title,
        "PA4_Panel_Box": panel_box,
        "PA6_SingalBoard": sort_board(True), "PA6_PairedBoard": sort_board(False),
        "PA6_TitleBoard": sort_title, "PA6_NamePlate": name_plate, "PA6_Round": sort_round,
        "PA6_Arrow": sort_arrows, "PA6_Dummy": transparent,
        "PA7_CloseCard": memory_back, "PA7_OpenCard": memory_face,
        "PA8_Board": alpha_board, "PA8_Reset_Button": btn_reset, "PA8_Text_Box": text_box,
        "WD_Popup": popup, "WD_Continue": continue_button,
        "arrow": dot,
    }
    m.update(corner.makers())
    for k in range(1, 8):
        m["LS_Level_%d" % k] = level_button(k)
    for k in range(1, 6):
        m["PA1_LS_Item_%d" % k] = category_item(k)
        m["PA2_Parts_%d" % k] = sense_card(k)
    for c, keys in CARD_SUBJECTS.items():
        for i, key in enumerate(keys, 1):
            m["PA1_Parts_%d_%d" % (c, i)] = card(CATEGORY_BG[c], key)
    for i, key in enumerate(ALPHABET_SUBJECTS, 1):
        m["PA_8_Obj_%d" % i] = card([BLUSH, SKY_L, MINT_L, LAVENDER, BUTTER][(i - 1) % 5], key, inset=28)
    for i, name in enumerate(MEMORY, 1):
        m["PA7_Object_%d" % i] = (lambda n: lambda w, h: doc(w, h, emoji(n, 4, 4, w - 8)))(name)
    for ch in (1, 2):
        m["CS_%d_1" % ch] = character_card(ch, False)
        m["CS_%d_2" % ch] = character_card(ch, True)
    return m


# --- rendering -------------------------------------------------------------------------------------

def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return r.returncode, r.stderr.decode(errors="replace")


def render(svg_text, name, w, h, out_png, quantize=True):
    svg_path = os.path.join(BUILD, "svg", name + ".svg")
    with open(svg_path, "w") as f:
        f.write(svg_text)
    raw = os.path.join(BUILD, "raw", name + ".png")
    rc, err = run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", raw, svg_path])
    if rc:
        raise RuntimeError("rsvg-convert failed on %s: %s" % (svg_path, err))
    if quantize:
        rc, err = run(["pngquant", "--force", "--strip", "--speed", "1", "--quality", "70-98", "--output", out_png, raw])
        if rc == 0:
            return
        if rc not in (98, 99):
            raise RuntimeError("pngquant failed on %s: %s" % (raw, err))
    shutil.copyfile(raw, out_png)


def hand_offset():
    """Where the emoji goes so that its fingertip sits on the top edge, 30% from the left."""
    w, h = SIZES["Hand_Indication"]
    x, y = 0.0, 0.0
    for _ in range(3):
        svg = hand_pointer((x, y))(w, h)
        render(svg, "Hand_probe", w, h, os.path.join(BUILD, "raw", "Hand_probe_q.png"), quantize=False)
        img = pngio.read(os.path.join(BUILD, "raw", "Hand_probe.png"))
        bbox = img.alpha_bbox()
        top = bbox[1]
        row = [i for i in range(w) if img.alpha(i, top) > 64] or [i for i in range(w) if img.alpha(i, top)]
        tip = (row[0] + row[-1] + 1) / 2.0
        x += 0.3 * w - tip
        y -= top
    return (round(x, 2), round(y, 2))


def body_pieces(only, update_sizes):
    """The eight pieces, overlays, icons and the shadow of both characters, from one drawing each."""
    jobs, new_sizes = [], {}
    for ch in (1, 2):
        parts = C.parts_of(ch)
        name = "PA4_FullBody_Shadow_%d" % ch
        if not only or name in only:
            render(doc(C.FULL_W, C.FULL_H, C.whole_body(ch, silhouette=True)), name, C.FULL_W, C.FULL_H,
                   os.path.join(ASSETS, name + ".png"))
        for n in range(1, 9):
            full = "PA4_%d_Full_BodyParts_%d" % (ch, n)
            piece = "PA4_%d_BodyParts_%d" % (ch, n)
            icon = "PA4_%d_Panel_BodyParts_%d" % (ch, n)
            if only and not ({full, piece, icon} & only):
                continue
            full_png = os.path.join(ASSETS, full + ".png")
            render(doc(C.FULL_W, C.FULL_H, parts[n]), full, C.FULL_W, C.FULL_H, full_png)
            img = pngio.read(full_png)
            x0, y0, x1, y1 = img.alpha_bbox()
            tx, ty = C.TARGETS[ch][n]
            cx, cy = tx - C.X0, C.TOP - ty
            need_w = 2 * int(math.ceil(max(cx - x0, x1 - cx))) + 4
            need_h = 2 * int(math.ceil(max(cy - y0, y1 - cy))) + 4
            w, h = SIZES.get(piece, (0, 0))
            if w < need_w or h < need_h:
                if not update_sizes:
                    raise SystemExit("%s needs at least %dx%d in sizes.json (has %dx%d); run with --update-sizes"
                                     % (piece, need_w, need_h, w, h))
                w, h = need_w, need_h
                new_sizes[piece] = (w, h)
            px, py = cx - w // 2, cy - h // 2
            pngio.write(os.path.join(ASSETS, piece + ".png"), img.crop(px, py, w, h))
            iw, ih = SIZES[icon]
            # The icon: a square window onto the body around the part, the part in colour and
            # what it joins pale, so the child sees what it is and on which side it goes.
            wx0, wx1 = x0, x1
            if n in C.PANEL_REACH:
                wx0, wx1 = min(wx0, C.cx(C.PANEL_REACH[n])), max(wx1, C.cx(C.PANEL_REACH[n]))
            wy0, wy1 = y0, y1
            if n in C.PANEL_SPAN:
                top, bottom = C.PANEL_SPAN[n]
                wy0, wy1 = min(wy0, C.cy(top)), max(wy1, C.cy(bottom))
            side = max(wx1 - wx0, wy1 - wy0) * 1.06 + 16
            vb = ((wx0 + wx1) / 2.0 - side / 2.0, (wy0 + wy1) / 2.0 - side / 2.0, side, side)
            # The window has round corners, inside the panel box's frame.
            win = ('<clipPath id="win"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>'
                   % (fmt(vb[0] + side * 0.04), fmt(vb[1] + side * 0.04), fmt(side * 0.92), fmt(side * 0.92),
                      fmt(side * 0.16)))
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s"><defs>%s%s</defs>%s</svg>\n'
                   % (iw, ih, " ".join(fmt(float(v)) for v in vb), DEFS, win,
                      group(C.panel_scene(ch, n), clip_path="url(#win)")))
            jobs.append((svg, icon, iw, ih))
    return jobs, new_sizes


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", nargs="*", help="build only these pictures (names without .png)")
    ap.add_argument("--update-sizes", action="store_true", help="grow the piece sizes in sizes.json to fit")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    only = set(args.only or [])
    for d in ("svg", "raw"):
        os.makedirs(os.path.join(BUILD, d), exist_ok=True)
    os.makedirs(ASSETS, exist_ok=True)

    m = makers()
    off = hand_offset() if (not only or "Hand_Indication" in only) else (0, 0)
    m["Hand_Indication"] = hand_pointer(off)

    piece_jobs, new_sizes = body_pieces(only, args.update_sizes)
    if new_sizes:
        with open(SIZES_FILE) as f:
            data = json.load(f)
        for k, v in new_sizes.items():
            data[k + ".png"] = list(v)
        with open(SIZES_FILE, "w") as f:
            f.write("{\n" + ",\n".join('  "%s": [%d, %d]' % (k, v[0], v[1]) for k, v in data.items()) + "\n}\n")
        print("sizes.json: updated %d piece sizes" % len(new_sizes))

    jobs = list(piece_jobs)
    for name, make in m.items():
        if only and name not in only:
            continue
        w, h = SIZES[name]
        jobs.append((make(w, h), name, w, h))   # SVG text is made in a fixed order: ids stay stable
    missing = set(SIZES) - set(m) - {n for n in SIZES if n.startswith("PA4_")}
    if missing:
        raise SystemExit("no picture made for: %s" % ", ".join(sorted(missing)))

    with ThreadPoolExecutor(args.j) as pool:
        futures = [pool.submit(render, svg, name, w, h, os.path.join(ASSETS, name + ".png"))
                   for svg, name, w, h in jobs]
        for f in futures:
            f.result()
    print("art: %d pictures written to %s" % (len(jobs) + (0 if only else 16 + 16 + 2), os.path.relpath(ASSETS, ROOT)))


if __name__ == "__main__":
    main()
