"""The one look of every picture: palette, outlines, text, buttons, highlight rings.

All pictures are SVG strings built from these helpers, rendered by rsvg-convert.
Coordinates are SVG pixels (y down) unless a function says otherwise.
"""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)

# The palette. Every colour used in the art comes from here.
INK = "#3B2A4A"          # the soft dark outline around everything
WHITE = "#FFFFFF"
CREAM = "#FFF6DF"
RED, RED_D = "#FF5C5C", "#D63A3A"
ORANGE, ORANGE_D = "#FF9F1C", "#D97B00"
YELLOW, YELLOW_D = "#FFD23F", "#E0AE12"
GREEN, GREEN_D = "#4CC76A", "#2E9E4C"
TEAL, TEAL_D = "#2EC4B6", "#1A9488"
BLUE, BLUE_D = "#3E8EF7", "#2766C4"
PURPLE, PURPLE_D = "#9D6BF2", "#7347C7"
PINK, PINK_D = "#FF7EB6", "#D9568F"
SKY, SKY_L = "#8FD3FF", "#DDF3FF"
MINT, MINT_L = "#7EDFA8", "#E2F8E6"
LAVENDER = "#EFE4FF"
BLUSH = "#FFE3EC"
BUTTER = "#FFF1C9"
WOOD, WOOD_D, WOOD_L = "#C9874A", "#9A5E2B", "#E3A96B"
# Boards the game writes white text on: dark enough for a contrast of at least 4.5 to 1.
SIGN_WOOD, SIGN_WOOD_D = "#8C5428", "#66391A"
SIGN_PURPLE, SIGN_PURPLE_D = "#6E44C0", "#50309A"
SKIN, SKIN_D = "#FFC83D", "#E9A21A"       # matches the emoji skin tone
HAIR_BOY, HAIR_GIRL = "#A0522D", "#E2683C"
GREY, GREY_D = "#B9C0CE", "#8E97A8"
SILHOUETTE = "#AEB6C6"
RING = "#FF3D7F"          # the ring that marks a named body part
GLOW = "#FFF27A"
ORGAN = {"lung": "#FF9DB5", "heart": "#E8384F", "liver": "#B5523B", "stomach": "#FF8FA3",
         "gut": "#F7A072", "kidney": "#C0392B", "bone": "#FFFDF5", "ovary": "#F48FB1"}

OUTLINE = 6               # outline width of foreground shapes at 1:1
FONT = "Comfortaa"        # Debian's fonts-comfortaa, bold


def fmt(v):
    """Numbers in SVG text: no trailing zeros, so the sources stay stable."""
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), fmt(v)))
    return " ".join(out)


DEFS = (
    '<filter id="soft" x="-50%" y="-50%" width="200%" height="200%">'
    '<feGaussianBlur stdDeviation="6"/></filter>'
    '<filter id="soft2" x="-50%" y="-50%" width="200%" height="200%">'
    '<feGaussianBlur stdDeviation="2.5"/></filter>'
    '<filter id="sil" x="-10%" y="-10%" width="120%" height="120%">'
    '<feFlood flood-color="' + SILHOUETTE + '"/><feComposite in2="SourceGraphic" operator="in"/></filter>'
    # The body around a panel piece: its own colours, livelier, then washed towards a pale
    # lavender; opaque, so it reads as the rest of the body and not as a grey shadow.
    '<filter id="pale" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">'
    '<feColorMatrix type="saturate" values="1.8"/>'
    '<feColorMatrix type="matrix" values="0.38 0 0 0 0.58 0 0.38 0 0 0.56 0 0 0.38 0 0.62 0 0 0 1 0"/></filter>'
    # A named part that is too thin for a ring: a white edge and a pink line around its own shape.
    '<filter id="mark" filterUnits="userSpaceOnUse" x="-100" y="-100" width="400" height="400">'
    '<feMorphology in="SourceAlpha" operator="dilate" radius="6" result="o"/><feFlood flood-color="' + RING + '"/>'
    '<feComposite in2="o" operator="in" result="line"/>'
    '<feMorphology in="SourceAlpha" operator="dilate" radius="3" result="i"/><feFlood flood-color="#FFFFFF"/>'
    '<feComposite in2="i" operator="in" result="edge"/>'
    '<feMerge><feMergeNode in="line"/><feMergeNode in="edge"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    # The rest of a child on a card around its named part: the colours kept, half-way to white.
    '<filter id="mute" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">'
    '<feColorMatrix type="matrix" values="0.5 0 0 0 0.5 0 0.5 0 0 0.5 0 0 0.5 0 0.5 0 0 0 1 0"/></filter>'
)


def doc(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s%s</defs>%s</svg>\n'
            % (w, h, w, h, DEFS, defs, body))


def rect(x, y, w, h, r=0, fill=WHITE, stroke=INK, sw=OUTLINE, rx=None, **kw):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=r if rx is None else rx, fill=fill,
                                stroke=stroke if sw else None, stroke_width=sw or None,
                                stroke_linejoin="round", **kw)


def circle(cx, cy, r, fill=WHITE, stroke=INK, sw=OUTLINE, **kw):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke if sw else None,
                                  stroke_width=sw or None, **kw)


def ellipse(cx, cy, rx, ry, fill=WHITE, stroke=INK, sw=OUTLINE, **kw):
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill,
                                   stroke=stroke if sw else None, stroke_width=sw or None, **kw)


def path(d, fill=WHITE, stroke=INK, sw=OUTLINE, **kw):
    return "<path %s/>" % attrs(d=d, fill=fill, stroke=stroke if sw else None, stroke_width=sw or None,
                                stroke_linejoin="round", stroke_linecap="round", **kw)


def line(x1, y1, x2, y2, stroke=INK, sw=OUTLINE, **kw):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw,
                                stroke_linecap="round", **kw)


def group(body, **kw):
    return "<g %s>%s</g>" % (attrs(**kw), body)


def text_width(s, size):
    """Rough advance of Comfortaa Bold, for fitting labels; errs on the wide side."""
    narrow = sum(1 for c in s if c in "iIl.,'!:;|j ")
    wide = sum(1 for c in s if c in "mwMW&")
    return size * (0.66 * (len(s) - narrow - wide) + 0.34 * narrow + 0.92 * wide)


def text(x, y, s, size, fill=WHITE, stroke=INK, sw=None, anchor="middle", max_width=None, **kw):
    """A label centred on (x, y): thick outline behind the fill, as on every button."""
    if max_width:
        size = min(size, size * max_width / max(1.0, text_width(s, size)))
    if sw is None:
        sw = max(3, round(size * 0.16))
    s = s.replace("&", "&amp;")
    return ('<text %s>%s</text>' % (attrs(
        x=x, y=y + size * 0.36, font_family=FONT, font_weight="bold", font_size=round(size, 1),
        text_anchor=anchor, fill=fill, stroke=stroke if sw else None, stroke_width=sw or None,
        stroke_linejoin="round", paint_order="stroke", **kw), s))


# --- emoji from the Fluent Emoji Flat set (MIT) ---------------------------------------------

_ICONS = None
_uses = [0]


def _icons():
    global _ICONS
    if _ICONS is None:
        p = os.path.join(ART, "node_modules", "@iconify-json", "fluent-emoji-flat", "icons.json")
        with open(p) as f:
            _ICONS = json.load(f)
    return _ICONS


def emoji_body(name):
    data = _icons()
    icons, aliases = data["icons"], data.get("aliases", {})
    while name not in icons:
        if name not in aliases:
            raise KeyError("no emoji named %r in fluent-emoji-flat" % name)
        name = aliases[name]["parent"]
    return icons[name]["body"]


def emoji(name, x, y, size, **kw):
    """The emoji `name` drawn into the square (x, y, size, size)."""
    body = emoji_body(name)
    if "id=" in body:
        _uses[0] += 1
        p = "e%d_" % _uses[0]
        body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), body)
        body = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (p, m.group(1)), body)
        body = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s%s"' % (p, m.group(1)), body)
    return '<svg %s viewBox="0 0 32 32">%s</svg>' % (attrs(x=x, y=y, width=size, height=size, **kw), body)


def emoji_outlined(name, x, y, size, halo=WHITE, width=None):
    """An emoji with a soft white halo, so it stands out on any card colour."""
    width = width or size * 0.04
    _uses[0] += 1
    fid = "halo%d" % _uses[0]
    f = ('<filter id="%s" x="-20%%" y="-20%%" width="140%%" height="140%%">'
         '<feMorphology in="SourceAlpha" operator="dilate" radius="%s" result="m"/>'
         '<feFlood flood-color="%s"/><feComposite operator="in" in2="m"/></filter>' % (fid, fmt(width), halo))
    return "<defs>%s</defs>" % f + group(emoji(name, x, y, size), filter="url(#%s)" % fid) + emoji(name, x, y, size)


# --- highlight of a named part --------------------------------------------------------------

def ring(cx, cy, rx, ry=None, rot=0, sw=7, halo=True):
    """A glowing ring around a body part: soft yellow glow, white edge, pink line; without the
    glow (`halo` false) where it would wash over the part or what lies beside it."""
    ry = ry if ry is not None else rx
    t = "rotate(%s %s %s)" % (fmt(rot), fmt(cx), fmt(cy)) if rot else None
    glow_ = ellipse(cx, cy, rx + 4, ry + 4, fill="none", stroke=GLOW, sw=sw * 3.2, opacity=0.9, filter="url(#soft2)")
    return group(
        (glow_ if halo else "") +
        ellipse(cx, cy, rx, ry, fill="none", stroke=WHITE, sw=sw + 6) +
        ellipse(cx, cy, rx, ry, fill="none", stroke=RING, sw=sw, stroke_dasharray="%s %s" % (fmt(sw * 2.6), fmt(sw * 1.4))),
        transform=t)


def ring_path(d, sw=7, halo=True):
    """The ring of a named part as any closed or open path: for parts no ellipse fits (a
    jawline, a band of gum)."""
    return ((path(d, fill="none", stroke=GLOW, sw=sw * 3.2, opacity=0.9, filter="url(#soft2)") if halo else "") +
            path(d, fill="none", stroke=WHITE, sw=sw + 6) +
            path(d, fill="none", stroke=RING, sw=sw, stroke_dasharray="%s %s" % (fmt(sw * 2.6), fmt(sw * 1.4))))


def pointer(x, y, angle, length=46, sw=6):
    """A fat arrow whose tip is at (x, y), coming from `angle` degrees (0 = from the right)."""
    L, hw, hl, sh = length, 17, 22, 8
    d = "M0,0 L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        fmt(hl), fmt(-hw), fmt(hl), fmt(-sh), fmt(L), fmt(-sh), fmt(L), fmt(sh), fmt(hl), fmt(sh), fmt(hl), fmt(hw))
    return group(path(d, fill=RING, stroke=WHITE, sw=sw + 2) + path(d, fill=RING, stroke=INK, sw=2.5),
                 transform="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(angle)))


def glow(cx, cy, r, color=GLOW, opacity=0.85):
    return circle(cx, cy, r, fill=color, sw=0, opacity=opacity, filter="url(#soft)")


# --- buttons and panels -----------------------------------------------------------------------

def round_button(size, color, dark, icon, pad=5):
    """A candy-like round button: a darker lip below, a shine on top, an icon in the middle."""
    c = size / 2
    r = c - pad - 3
    return (circle(c, c + 4, r, fill=dark, sw=OUTLINE) +
            circle(c, c - 1, r, fill=color, sw=OUTLINE) +
            ellipse(c - r * 0.28, c - r * 0.5, r * 0.42, r * 0.2, fill=WHITE, sw=0, opacity=0.45,
                    transform="rotate(-25 %s %s)" % (fmt(c - r * 0.28), fmt(c - r * 0.5))) +
            icon)


def pill(x, y, w, h, color, dark, r=None, sw=OUTLINE):
    """A rounded panel with a darker lip below it."""
    r = h / 2 if r is None else r
    return (rect(x, y + 6, w, h - 6, r, fill=dark, sw=sw) +
            rect(x, y, w, h - 6, r, fill=color, sw=sw) +
            rect(x + r * 0.5, y + 7, w - r, (h - 6) * 0.22, (h - 6) * 0.11, fill=WHITE, sw=0, opacity=0.35))


def icon_play(cx, cy, s, fill=WHITE):
    d = "M%s,%s L%s,%s L%s,%s Z" % (fmt(cx - s * 0.32), fmt(cy - s * 0.42), fmt(cx + s * 0.45), fmt(cy),
                                    fmt(cx - s * 0.32), fmt(cy + s * 0.42))
    return path(d, fill=fill, stroke=INK, sw=5)


def icon_arrow(cx, cy, s, direction=1, fill=WHITE):
    """A chunky arrow pointing right (direction 1) or left (-1)."""
    k = direction
    pts = [(-0.45, -0.16), (0.02, -0.16), (0.02, -0.42), (0.48, 0), (0.02, 0.42), (0.02, 0.16), (-0.45, 0.16)]
    d = "M" + " L".join("%s,%s" % (fmt(cx + k * px * s), fmt(cy + py * s)) for px, py in pts) + " Z"
    return path(d, fill=fill, stroke=INK, sw=5)


def icon_back(cx, cy, s, fill=WHITE):
    """A curved arrow home: back to the menu."""
    return (path("M%s,%s Q%s,%s %s,%s" % (fmt(cx + s * 0.36), fmt(cy + s * 0.34), fmt(cx + s * 0.40), fmt(cy - s * 0.16),
                                         fmt(cx - s * 0.08), fmt(cy - s * 0.12)),
                 fill="none", stroke=INK, sw=s * 0.26) +
            path("M%s,%s Q%s,%s %s,%s" % (fmt(cx + s * 0.36), fmt(cy + s * 0.34), fmt(cx + s * 0.40), fmt(cy - s * 0.16),
                                         fmt(cx - s * 0.08), fmt(cy - s * 0.12)),
                 fill="none", stroke=fill, sw=s * 0.15) +
            path("M%s,%s L%s,%s L%s,%s Z" % (fmt(cx - s * 0.44), fmt(cy - s * 0.12), fmt(cx - s * 0.02), fmt(cy - s * 0.42),
                                             fmt(cx - s * 0.02), fmt(cy + s * 0.18)), fill=fill, stroke=INK, sw=4.5))
