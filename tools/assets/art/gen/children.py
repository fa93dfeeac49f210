"""The children's pictures: one friendly animal or thing each, on a round tile of its own colour,
so a child who cannot read finds her own at a glance on "Who is playing?" and on the menu."""
from style import *  # noqa: F401,F403

# Picture 1 to 12: the emoji, the tile and its rim. Neighbours differ in colour and in shape.
PICTURES = (
    ("cat-face", BUTTER, ORANGE),
    ("dog-face", SKY_L, BLUE),
    ("fox", MINT_L, GREEN),
    ("frog", BLUSH, PINK),
    ("lion", LAVENDER, PURPLE),
    ("panda", BUTTER, TEAL),
    ("rabbit-face", SKY_L, RED),
    ("owl", MINT_L, YELLOW_D),
    ("penguin", BLUSH, BLUE_D),
    ("turtle", LAVENDER, GREEN_D),
    ("butterfly", BUTTER, PURPLE_D),
    ("rocket", SKY_L, ORANGE_D),
)
# What each voice says, in the order above (tools/assets/audio/voices.tsv holds the lines).
NAMES = ("Cat", "Dog", "Fox", "Frog", "Lion", "Panda", "Rabbit", "Owl", "Penguin", "Turtle",
         "Butterfly", "Rocket")


def child_picture(name, tile, rim):
    def make(w, h):
        b = circle(w / 2, h / 2, w / 2 - 8, fill=rim, sw=6)
        b += circle(w / 2, h / 2, w / 2 - 24, fill=tile, sw=0)
        b += emoji(name, w * 0.17, h * 0.17, w * 0.66)
        return doc(w, h, b)
    return make


def makers():
    return {"CH_Picture_%d" % k: child_picture(*p) for k, p in enumerate(PICTURES, 1)}
