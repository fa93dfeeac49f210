#!/usr/bin/env python3
"""Checks the pictures in assets/ against the game's layout.

    python3 tools/assets/art/test_art.py

The body puzzle places piece n of a character centred on its target and the
full-body overlay of part n centred on the shadow's place (388, 605); both must
show the same pixels there, or the finished body looks broken.
"""
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "gen"))
import pngio  # noqa: E402

ASSETS = os.environ.get("ASSETS") or os.path.join(HERE, "..", "..", "..", "assets")
SHADOW_AT = (388, 605)

# Where the game puts each piece, in design points (y up): character -> part -> centre.
TARGETS = {
    1: {1: (391, 800), 2: (389, 645), 3: (389, 519), 4: (391, 704),
        5: (232, 642), 6: (544, 644), 7: (329, 375), 8: (445, 372)},
    2: {1: (394, 799), 2: (391, 632), 3: (389, 524), 4: (391, 685),
        5: (234, 648), 6: (550, 646), 7: (335, 389), 8: (444, 388)},
}

_cache = {}


def load(name):
    if name not in _cache:
        _cache[name] = pngio.read(os.path.join(ASSETS, name))
    return _cache[name]


def top_left(centre, w, h):
    """Design point (y up) of a sprite's top-left corner when its centre is at `centre`."""
    return (centre[0] - w / 2.0, centre[1] + h / 2.0)


class BodyPuzzleAlignment(unittest.TestCase):
    def test_each_piece_at_its_target_matches_its_overlay(self):
        for ch, targets in TARGETS.items():
            shadow = load("PA4_FullBody_Shadow_%d.png" % ch)
            for n, target in targets.items():
                with self.subTest(character=ch, part=n):
                    piece = load("PA4_%d_BodyParts_%d.png" % (ch, n))
                    full = load("PA4_%d_Full_BodyParts_%d.png" % (ch, n))
                    self.assertEqual((full.width, full.height), (shadow.width, shadow.height))
                    px, py = top_left(target, piece.width, piece.height)
                    fx, fy = top_left(SHADOW_AT, full.width, full.height)
                    dx, dy = px - fx, fy - py   # piece's offset inside the overlay, in pixels (y down)
                    self.assertTrue(dx.is_integer() and dy.is_integer(),
                                    "piece lands between pixels (%s, %s): give it an even size" % (dx, dy))
                    dx, dy = int(dx), int(dy)
                    self.assertTrue(0 <= dx and 0 <= dy and dx + piece.width <= full.width
                                    and dy + piece.height <= full.height, "piece reaches outside the overlay")
                    region = full.crop(dx, dy, piece.width, piece.height)
                    for j in range(piece.height):
                        if region.rows[j] != piece.rows[j]:
                            i = next(i for i in range(piece.width) if region.pixel(i, j) != piece.pixel(i, j))
                            self.fail("pixel (%d, %d) of the piece is %r, the overlay shows %r"
                                      % (i, j, piece.pixel(i, j), region.pixel(i, j)))
                    x0, y0, x1, y1 = full.alpha_bbox()
                    self.assertTrue(dx <= x0 and dy <= y0 and x1 <= dx + piece.width and y1 <= dy + piece.height,
                                    "the overlay shows more of the part than the piece holds")

    def test_shadow_lies_under_every_part(self):
        for ch in TARGETS:
            shadow = load("PA4_FullBody_Shadow_%d.png" % ch)
            for n in range(1, 9):
                with self.subTest(character=ch, part=n):
                    full = load("PA4_%d_Full_BodyParts_%d.png" % (ch, n))
                    uncovered = sum(1 for j in range(full.height) for i in range(full.width)
                                    if full.alpha(i, j) >= 128 and shadow.alpha(i, j) == 0)
                    self.assertEqual(uncovered, 0)

    def test_part_names_are_eight_per_character(self):
        with open(os.path.join(HERE, "part_names.json")) as f:
            names = json.load(f)
        for ch in ("1", "2"):
            self.assertEqual(len(names[ch]), 8)
            self.assertEqual(len(set(names[ch])), 8)


def premultiplied(p):
    r, g, b, a = p
    return (r * a // 255, g * a // 255, b * a // 255, a)


def is_translucent_grey(p):
    """Half-transparent, mid to light and nearly colourless: what a faded grey shape leaves
    (its edges' ink is darker, white highlights are brighter, the body's colours are coloured)."""
    r, g, b, a = p
    hi, lo = max(r, g, b), min(r, g, b)
    return 16 <= a <= 240 and 0.35 * 255 <= hi <= 0.92 * 255 and hi - lo < 0.15 * hi


class PanelPieces(unittest.TestCase):
    """The panel's pictures of the body games: the left and right limbs of each character
    are mirror images, and no picture has a faded grey shape behind its part."""

    def icon(self, ch, n):
        return load("PA4_%d_Panel_BodyParts_%d.png" % (ch, n))

    def test_left_and_right_pieces_mirror_each_other(self):
        for ch in TARGETS:
            for right, left in ((5, 6), (7, 8)):
                with self.subTest(character=ch, parts=(right, left)):
                    a, b = self.icon(ch, right), self.icon(ch, left)
                    self.assertEqual((a.width, a.height), (b.width, b.height))
                    shown = differ = 0
                    for y in range(a.height):
                        for x in range(a.width):
                            p, q = premultiplied(a.pixel(a.width - 1 - x, y)), premultiplied(b.pixel(x, y))
                            shown += bool(p[3] or q[3])
                            differ += max(abs(u - v) for u, v in zip(p, q)) > 40
                    self.assertGreater(shown, a.width * a.height // 8, "the picture is nearly empty")
                    self.assertLessEqual(differ, shown // 100, "%d of %d pixels differ from the mirror image"
                                         % (differ, shown))

    def test_no_piece_has_a_translucent_grey_shape_behind_it(self):
        for ch in TARGETS:
            for n in range(1, 9):
                with self.subTest(character=ch, part=n):
                    img = self.icon(ch, n)
                    pixels = [img.pixel(x, y) for y in range(img.height) for x in range(img.width)]
                    shown = sum(1 for p in pixels if p[3])
                    grey = sum(1 for p in pixels if is_translucent_grey(p))
                    self.assertLessEqual(grey, shown // 100, "%d of the %d pixels shown are translucent grey"
                                         % (grey, shown))


def luminance(rgb):
    """Relative luminance of an sRGB colour (0-255 channels), as the WCAG contrast uses it."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def lowest_contrast(img, box, text_rgb):
    """The lowest contrast of text_rgb against any opaque pixel of the picture inside box
    (x0, y0, x1, y1 in pixels, y down)."""
    x0, y0, x1, y1 = box
    worst = None
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b, a = img.pixel(x, y)
            if a == 255:
                c = contrast((r, g, b), text_rgb)
                worst = c if worst is None else min(worst, c)
    return worst


class TextBoardsAreReadable(unittest.TestCase):
    # The boards the game writes white text on: (picture, the text's box in the picture's
    # pixels (x0, y0, x1, y1, y down), where the game puts it).
    BOARDS = [
        ("PA1_Board.png", (43, 78, 303, 143), "the name label: 260 by 65, centred 173 right and 60 up from the bottom"),
        ("PA2_BackBoard.png", (40, 36, 456, 80), "the sentence: 30 pt, centred 248 right and 52 up from the bottom"),
    ]

    def test_white_text_has_a_contrast_of_at_least_4_5(self):
        for name, box, where in self.BOARDS:
            with self.subTest(picture=name):
                worst = lowest_contrast(load(name), box, (255, 255, 255))
                self.assertIsNotNone(worst, "no opaque pixel where " + where)
                self.assertGreaterEqual(worst, 4.5, "white on %s where %s: %.2f to 1" % (name, where, worst))


class PicturesFitTheScreens(unittest.TestCase):
    def test_every_picture_has_its_manifest_size(self):
        with open(os.path.join(HERE, "sizes.json")) as f:
            sizes = json.load(f)
        for name, (w, h) in sizes.items():
            with self.subTest(picture=name):
                self.assertEqual(pngio.size(os.path.join(ASSETS, name)), (w, h))

    # (picture, largest width, largest height, why)
    LIMITS = [
        ("PA7_CloseCard.png", 164, 135 / 0.8 - 1, "memory grid spacing is 165 by 135, cards drawn at y-scale 0.8"),
        ("PA7_OpenCard.png", 164, 135 / 0.8 - 1, "memory grid spacing is 165 by 135"),
        ("PA7_Object_1.png", 150 - 20, 160 - 24, "memory picture sits inside the open card"),
        ("PA4_Panel_Box.png", 159, 200, "panel slots are 160 apart on tall screens"),
        ("PA4_1_Panel_BodyParts_1.png", 150 - 24, 150 - 24, "icon sits inside its panel box"),
        ("LS_Button_3.png", 80, 80, "music and voice switches are 80 apart"),
        ("PA1_LS_Item_1.png", 240, 316, "category buttons are about 245 apart, rows 316 apart"),
        ("LS_Level_1.png", 640, 200, "menu list is 768 wide, rows h - 15 apart"),
        ("PA6_NamePlate.png", 157, 100, "three plates a row in a 490 wide list"),
        ("PA2_Title.png", 352, 100, "centred at x 382, 20 clear of the card counter (centred at 611, about 66 wide)"),
        ("CS_1_1.png", 264, 400, "character cards centred 184 from the screen's edge, drawn 1.3 times larger: 12 clear"),
    ]

    def test_layout_limits(self):
        for name, max_w, max_h, why in self.LIMITS:
            with self.subTest(picture=name):
                img = load(name)
                self.assertLessEqual(img.width, max_w, why)
                self.assertLessEqual(img.height, max_h, why)

    def test_category_cards_stand_evenly_apart(self):
        # The top row of the body-part categories: the buttons' centres (design x), 241 and 260 apart.
        centres = {1: 127, 2: 368, 3: 628}
        spans = {}
        for k, x in centres.items():
            img = load("PA1_LS_Item_%d.png" % k)
            x0, _, x1, _ = img.alpha_bbox()
            spans[k] = (x - img.width / 2.0 + x0, x - img.width / 2.0 + x1)
        gaps = [spans[2][0] - spans[1][1], spans[3][0] - spans[2][1]]
        self.assertLessEqual(abs(gaps[0] - gaps[1]), 1, "gaps between the category cards: %s" % gaps)
        self.assertGreaterEqual(min(gaps), 20, "gaps between the category cards: %s" % gaps)

    def test_sorting_lists_never_cut_a_row_of_name_plates(self):
        # Each list is 5 h high inside a view of 145 (single) or 149 (paired) and shows its
        # top first, 60 % of the way down once the first two rows are full; with w by h the
        # plate picture's size, its rows stand at h + 210, 197 and 184 - h (design y, up).
        img = load("PA6_NamePlate.png")
        h = img.height
        _, y0, _, y1 = img.alpha_bbox()
        above, below = h / 2.0 - y0, y1 - h / 2.0      # the drawn plate around its centre
        rows = [h + 210, 197, 184 - h]
        for view in (145, 149):
            for percent in (0, 60):
                lo = (5 * h - view) * (1 - percent / 100.0)
                hi = lo + view
                for r, y in enumerate(rows, 1):
                    with self.subTest(view=view, percent=percent, row=r):
                        inside = lo <= y - below and y + above <= hi
                        outside = y + above <= lo or hi <= y - below
                        self.assertTrue(inside or outside, "the list's edge cuts row %d (%s to %s, view %s to %s)"
                                        % (r, y - below, y + above, lo, hi))

    def test_full_screen_pictures_are_opaque(self):
        for name in ("MS_BG.png", "PA1_LS_BG.png", "PA4_BackGround.png", "BlackBG.png"):
            with self.subTest(picture=name):
                img = load(name)
                self.assertEqual((img.width, img.height), (768, 1024))
                self.assertTrue(all(min(row[3::4]) == 255 for row in img.rows))

    def test_drop_area_is_invisible(self):
        img = load("PA6_Dummy.png")
        self.assertFalse(any(any(row[3::4]) for row in img.rows))

    def test_hand_fingertip_is_on_top_edge_at_thirty_percent(self):
        img = load("Hand_Indication.png")
        x0, y0, x1, y1 = img.alpha_bbox()
        self.assertEqual(y0, 0, "fingertip must touch the top edge")
        tip = [i for i in range(img.width) if img.alpha(i, 0) > 0]
        centre = (tip[0] + tip[-1] + 1) / 2.0
        self.assertLessEqual(abs(centre - 0.3 * img.width), 3)
        self.assertGreater(x0, -1)


if __name__ == "__main__":
    unittest.main(verbosity=1)
