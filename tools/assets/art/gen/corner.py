"""Pictures of the grown-ups' gate and corner: the panel's button, the four shapes of the gate,
a board for written words, a plate for the corner's buttons and the sheet behind its figures."""
from style import *  # noqa: F401,F403


def gate_button(w, h):
    """The panel's way to the gate: a padlock with its key, on a round button like the switches."""
    icon = circle(w / 2, h / 2 - 1, w * 0.3, fill=WHITE, sw=0, opacity=0.9)
    icon += emoji("locked-with-key", w * 0.22, h * 0.2, w * 0.56)
    return doc(w, h, round_button(w, ORANGE, ORANGE_D, icon, pad=3))


def gate_shape(name):
    """One shape of the gate on a white round tile, so all four read as alike but for the shape."""
    def make(w, h):
        b = circle(w / 2, h / 2, w / 2 - 6, fill=CREAM, sw=6)
        b += emoji(name, w * 0.2, h * 0.2, w * 0.6)
        return doc(w, h, b)
    return make


def board(w, h):
    b = rect(6, 10, w - 12, h - 14, 36, fill=WOOD_D, sw=6) + rect(6, 6, w - 12, h - 14, 36, fill=CREAM, sw=6)
    return doc(w, h, b)


def plate(w, h):
    return doc(w, h, pill(4, 4, w - 8, h - 8, BLUE, BLUE_D))


def small_plate(w, h):
    return doc(w, h, pill(4, 4, w - 8, h - 8, GREEN, GREEN_D))


def sheet(w, h):
    return doc(w, h, rect(4, 4, w - 8, h - 8, 40, fill=CREAM, sw=5, opacity=0.92))


SHAPES = ("star", "crescent-moon", "red-heart", "blue-square", "cloud", "droplet")  # the gate's 1 to 6


def makers():
    m = {"GC_Gate_Btn": gate_button, "GC_Board": board, "GC_Button": plate, "GC_Small_Btn": small_plate,
         "GC_Sheet": sheet}
    for k, name in enumerate(SHAPES, 1):
        m["GC_Shape_%d" % k] = gate_shape(name)
    return m
