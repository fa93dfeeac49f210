#!/usr/bin/env python3
"""Plays every activity with keys only, live over the driver, reading the focus from the dumps.

No taps and no drags: Tab walks the focus to what the player wants (the dump marks the focused
node with "focused" and says whether the keys carry a piece), Enter presses or picks up and
drops, Escape puts a carried piece home. Each game runs from the title to its popup (or to the
end of its cards) and back to the menu.

    python3 keys_player.py [--way tab|arrows|switch|two] [--most-per-tap R] DRIVER cards|senses|alphabet|sorting|memory|missing|puzzle|scan|scan-puzzle [WxH]

(WxH: the device frame, a phone's 1080x2340 by default. --way: how the focus moves, Tab by
default; the arrows, one scanning switch, or two switches, each playing without the wrong
moves the Tab play tries, and printing its presses. --most-per-tap: the play fails when it
took more than R presses for each tap a finger needs.)

`scan` plays the five senses with scanning on (--scan 0.5) and the switch alone: Space, and a
tap anywhere, which in scanning mode is the switch too; `scan-puzzle` the body puzzle to its
popup the same way, each piece picked up and carried by the scanning focus.
"""
import os
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from live_driver import LiveDriver, centre, find, find_one, walk  # noqa: E402
from play_sorting import PAIRED, SINGLE, plates, title  # noqa: E402


def focused(d):
    marked = [n for n in walk(d["tree"]) if n.get("focused")]
    assert len(marked) <= 1, f"{len(marked)} nodes marked focused"
    return marked[0] if marked else None


class Keys:
    """The player's hands. `way` is how the focus is moved to what the player wants: "tab"
    (Tab only), "arrows" (the arrows only), "switch" (one switch: the scan steps, the switch
    acts) or "two" (two switches: Space steps, Enter acts). Every key sent is counted in
    `presses`; `taps` counts what a finger would have done (a press, or a pick-up and its
    drop as one drag). `mistakes`: the games also try a wrong move each, as the tests do."""

    def __init__(self, game, way="tab", mistakes=True):
        self.game = game
        self.way = way
        self.mistakes = mistakes
        self.presses = 0
        self.taps = 0
        self.last = {}

    def dump(self):
        self.last = self.game.dump()
        return self.last

    def check(self, ok, message, d=None):
        if d is not None and not ok:
            message += f" (screen {d['screen']}, focused {describe(focused(d))}, dispatch {d['dispatch']}, level {d['settings'].get('PA8_Open_Level')})"
        self.game.check(ok, message)

    def key(self, name, wait=0.05):
        if self.way == "switch" and name in ("enter", "space"):
            name = "space"  # the one switch
        self.game.send(f"key {name}")
        self.presses += 1
        if name in ("enter", "space"):
            # A drop ends the drag its pick-up began: one finger's move for the two.
            if not self.last.get("keyCarrying"):
                self.taps += 1
        if wait:
            self.game.send(f"wait {wait}")
        return self.dump()

    def tab_to(self, wanted, what, limit=60, backwards=False, walk_only=False):
        """Moves the focus the player's way until the focused node satisfies `wanted`;
        returns (dump, node). `backwards`: by Tab, Shift+Tab (the way to a back button, which
        comes last). `walk_only`: only finds the node in the dump, the focus stays."""
        d = self.dump()
        if walk_only:
            nodes = [n for n in walk(d["tree"]) if n.get("focusRole") and wanted(n)]
            self.check(bool(nodes), f"nothing on screen is {what}", d)
            return d, nodes[0]
        if self.way == "arrows":
            return self.arrow_to(d, wanted, what, limit)
        for _ in range(limit if self.way != "switch" else 600):
            node = focused(d)
            if node is not None and d["focusRing"] and wanted(node):
                return d, node
            if self.way == "switch":
                d = self.wait(0.05)
            elif self.way == "two":
                d = self.key("space")
            else:
                d = self.key("shift-tab" if backwards else "tab")
        self.check(False, f"the focus never reached {what}", d)

    def arrow_to(self, d, wanted, what, limit):
        """Towards the nearest wanted node: the arrow that points most nearly at it first, the
        others when it brings the focus no nearer."""
        def distance(node, goal):
            (x, y), (gx, gy) = centre(node), centre(goal)
            return ((gx - x) ** 2 + (gy - y) ** 2) ** 0.5

        stalls = 0  # moves in a row that brought the focus no nearer: try the next arrow
        visits = defaultdict(int)  # a walk that keeps coming back somewhere goes round in circles
        for _ in range(limit * 2):
            node = focused(d)
            if node is not None and d["focusRing"] and wanted(node):
                return d, node
            if node is None or not d["focusRing"]:
                d = self.key("down")
                continue
            targets = [n for n in walk(d["tree"]) if n.get("focusRole") and wanted(n)]
            self.check(bool(targets), f"nothing on screen is {what}", d)
            goal = min(targets, key=lambda n: distance(node, n))
            dx, dy = centre(goal)[0] - centre(node)[0], centre(goal)[1] - centre(node)[1]
            across = ["right" if dx > 0 else "left"] if abs(dx) > 1 else []
            along = ["up" if dy > 0 else "down"] if abs(dy) > 1 else []
            order = across + along if abs(dx) >= abs(dy) else along + across
            order += [a for a in ("up", "down", "left", "right") if a not in order]
            arrow = order[stalls % len(order)]
            d = self.key(arrow)
            visits[(describe(node), centre(node))] += 1
            moved = focused(d)
            nearer = (moved is not None and visits[(describe(moved), centre(moved))] < 2
                      and distance(moved, goal) < distance(node, goal) - 0.5)
            stalls = 0 if nearer else stalls + 1
        self.check(False, f"the arrows never reached {what}", d)

    def press(self, wanted, what, wait=0.05, backwards=False):
        self.tab_to(wanted, what, backwards=backwards)
        return self.key("enter", wait)

    def wait(self, seconds):
        self.game.send(f"wait {seconds}")
        return self.dump()

    def until_input(self, limit=5.0):
        """Waits for input to come back (a new board holds it for its first second)."""
        d = self.dump()
        waited = 0.0
        while not (d["dispatch"] and not d["transition"]) and waited < limit:
            d = self.wait(0.1)
            waited += 0.1
        return d


def describe(node):
    if node is None:
        return "nothing"
    return f"{node['type']} {node.get('texture') or node.get('text') or node['name']}"


def texture(name):
    return lambda n: n.get("texture") == name


def to_menu(k):
    d = k.wait(0.05)
    if d["screen"] == "MainScreen":
        d = k.wait(5.5)
    k.check(d["screen"] == "LevelScreen", "the menu did not follow the title", d)
    return d


def open_activity(k, number, screen, settle=1.0):
    to_menu(k)
    k.press(texture(f"LS_Level_{number}.png"), f"activity {number}")
    d = k.wait(settle)
    k.check(d["screen"] == screen, f"activity {number} did not open {screen}", d)
    k.check(d["dispatch"], "input is not on in the new screen", d)
    return d


def back_to_menu(k, button):
    k.press(texture(button), "the back button", backwards=True)
    d = k.wait(1.5)
    k.check(d["screen"] == "LevelScreen", "the back button did not lead to the menu", d)


def counter(d):
    (label,) = [n for n in find(d, type="label") if "/" in n.get("text", "")]
    return label["text"]


def play_cards(k):
    open_activity(k, 1, "PlayArea_1_LevelScreen")
    d = k.press(texture("PA1_LS_Item_2.png"), "category 2")
    d = k.wait(1.5)
    k.check(d["screen"] == "PlayArea_1" and d["globals"]["SelectedPlayarea"] == 2,
            "category 2 did not open", d)
    total = int(counter(d).split("/")[1])
    for n in range(2, total + 1):
        k.press(texture("PA1_Nextbtn.png"), "the next button")
        d = k.wait(1.0)
        k.check(counter(d) == f"{n}/{total}", f"card {n} of {total} is not shown", d)
    if k.mistakes:
        # At the last card the next button no longer goes on.
        d = k.key("enter", 1.0)
        k.check(counter(d) == f"{total}/{total}", "the next button went past the last card", d)
    k.press(texture("PA1_Backbtn.png"), "the back button", backwards=True)
    d = k.wait(1.5)
    k.check(d["screen"] == "PlayArea_1_LevelScreen", "back did not return to the categories", d)
    back_to_menu(k, "LS_Backbtn.png")
    print(f"flash cards: category 2, {total} cards")


def play_senses(k):
    open_activity(k, 2, "PlayArea_2")
    for n in range(2, 6):
        k.press(texture("PA2_Nextbtn.png"), "the next button")
        d = k.wait(1.5)
        k.check(counter(d) == f"{n}/5", f"sense {n} is not shown", d)
    back_to_menu(k, "PA1_Backbtn.png")
    print("five senses: 5 cards")


def letters(d):
    """The alphabet's letters still to place: {name: [nodes]}, and the open boxes."""
    pieces = [n for n in find(d, type="label")
              if n.get("focusRole") == "piece" and n["visible"] and n["box"][0] < 2000]
    boxes = [n for n in find(d, type="label") if n.get("focusRole") == "place"]
    return pieces, boxes


def first_open(boxes):
    """The word's first open box in reading order (its top row, from the left): the keys spell
    the word from there, a pressed letter going to it."""
    top = max(b["box"][1] for b in boxes)
    row = [b for b in boxes if top - b["box"][1] < b["box"][3] / 2]
    return min(row, key=lambda b: b["box"][0])


def play_alphabet(k):
    d = open_activity(k, 3, "PlayArea8_ABCD")
    words = []
    for word in range(1, 6):
        d = k.until_input()
        k.check(d["settings"].get("PA8_Open_Level") == word, f"word {word} is not stored", d)
        pieces, boxes = letters(d)
        words.append("".join(sorted(p["name"] for p in pieces)))
        wrong_done = word != 1 or not k.mistakes
        while pieces:
            # The child reads the word from its first open box and looks for its letter.
            wanted = first_open(boxes)["name"]
            if not wrong_done and any(p["name"] != wanted for p in pieces):
                # Another letter pressed goes to that box, is not its letter, and goes home.
                d, piece = k.tab_to(lambda n: n.get("focusRole") == "piece"
                                    and n["name"] != wanted, "a wrong letter")
                home = centre(piece)
                d = k.key("enter", 0.7)
                k.check(not d["keyCarrying"] and len(letters(d)[1]) == len(boxes),
                        "a wrong letter filled a box", d)
                k.check(any(abs(centre(p)[0] - home[0]) < 1 and abs(centre(p)[1] - home[1]) < 1
                            for p in letters(d)[0]),
                        "the wrong letter is not home again", d)
                wrong_done = True
                continue
            d, piece = k.tab_to(lambda n: n.get("focusRole") == "piece" and n["name"] == wanted,
                                f"a letter {wanted}")
            d = k.key("enter", 0.7)
            k.check(not d["keyCarrying"], f"the letter {wanted} is carried, not placed", d)
            pieces, after = letters(d)
            k.check(len(after) == len(boxes) - 1, f"the letter {wanted} did not fill its box", d)
            boxes = after
        for _ in range(60):
            if d["settings"].get("PA8_Open_Level") == word + 1:
                break
            d = k.wait(0.1)
        k.check(d["settings"].get("PA8_Open_Level") == word + 1, f"word {word} was not done", d)
        d = k.wait(2.0)
        d = k.until_input()
        if word % 4 == 3:
            k.check(d["screen"] == "PA8_WellDone_Popup", f"no popup after word {word}", d)
            k.press(texture("WD_Continue.png"), "continue")
            d = k.wait(0.5)
            d = k.until_input()
        k.check(d["screen"] == "PlayArea8_ABCD", f"the board after word {word} did not come", d)
    k.check(d["settings"].get("PA8_Open_Level") == 6, "the sixth word is not stored", d)
    back_to_menu(k, "LS_Backbtn.png")
    print(f"alphabet: five words ({', '.join(words)})")


def play_sorting(k):
    d = open_activity(k, 4, "PlayArea_6")
    placed = {"single": [], "paired": []}
    boards = {"single": "PA6_SingalBoard.png", "paired": "PA6_PairedBoard.png"}
    for step in range(16):
        d = k.wait(0.05)
        name = title(d)
        kind = "paired" if name in PAIRED else "single"
        k.check(name in PAIRED | SINGLE, f"unknown part {name!r}", d)
        tries = [kind] if step or not k.mistakes else [
            "paired" if kind == "single" else "single", kind]
        for board in tries:
            d, picture = k.tab_to(lambda n: n.get("focusRole") == "piece", "the picture",
                                  walk_only=board == kind)
            home = centre(picture)
            if board != kind:
                # The wrong board the long way: picked up, carried, dropped.
                d = k.key("enter")
                k.check(d["keyCarrying"], "Enter did not pick the picture up", d)
            # The right board pressed as it is: the one picture goes there.
            k.tab_to(texture(boards[board]), f"the {board} board")
            d = k.key("enter", 0.1)
            k.check(not d["keyCarrying"], "the picture is still carried after the drop", d)
            if board != kind:
                k.check(title(d) == name and plates(d) == placed,
                        "a wrong board took the picture", d)
                picture = [n for n in find(d, type="sprite") if n.get("focusRole") == "piece"]
                k.check(centre(picture[0]) == home, "a wrong board did not send it home", d)
        placed[kind].append(name)
        k.check(plates(d) == placed, f"plates {plates(d)}, expected {placed}", d)
    d = k.wait(1.5)
    k.check(d["screen"] == "WellDone_Popup", "no popup after the sixteenth part", d)
    finish_popup(k)
    print(f"sorting: {len(placed['single'])} single, {len(placed['paired'])} paired")


def finish_popup(k):
    d = k.wait(1.0)
    k.press(texture("WD_Continue.png"), "continue")
    d = k.wait(1.0)
    k.check(d["screen"] == "LevelScreen", "continue did not return to the menu", d)


def play_memory(k):
    d = open_activity(k, 7, "PlayArea_7")
    faces = {}
    for face in find(d, texture="PA7_OpenCard.png"):
        (picture,) = face["children"]
        faces[tuple(round(v) for v in centre(face))] = picture["tag"]
    pairs = defaultdict(list)
    for spot, picture in faces.items():
        pairs[picture].append(spot)
    k.check(len(pairs) == 12, "not twelve pairs", d)

    def card_at(spot):
        return lambda n: (n.get("texture") == "PA7_CloseCard.png"
                          and tuple(round(v) for v in centre(n)) == spot)

    found = 0
    for picture, (a, b) in pairs.items():
        k.press(card_at(a), f"card {a}")
        d = k.wait(0.3)
        k.press(card_at(b), f"card {b}")
        found += 1
        d = k.wait(0.5)
    d = k.wait(1.5)
    k.check(d["screen"] == "WellDone_Popup", "no popup after the last pair", d)
    finish_popup(k)
    print(f"memory: {found} pairs")


def choose_character(k, character):
    d = k.wait(0.5)
    k.check(d["screen"] == "LevelScreen" and find(d, class_="Cheracter_Selection"),
            "the character selection did not open", d)
    d = k.wait(1.0)
    k.press(lambda n: n.get("texture", "").startswith(f"CS_{character}_"),
            f"character {character}")
    d = k.wait(1.5)
    k.check(d["globals"]["SelectedCharcter"] == character, "the character was not chosen", d)
    return d


def play_missing(k, character=1):
    to_menu(k)
    k.press(texture("LS_Level_5.png"), "activity 5")
    d = choose_character(k, character)
    for turn in range(1, 9):
        d = k.wait(0.1)
        k.check(d["screen"] == "PlayArea_5" and d["globals"]["HidePart"] == turn,
                f"turn {turn} is not up", d)
        hidden = [n for n in range(1, 9)
                  if not find_one(d, texture=f"PA4_{character}_Full_BodyParts_{n}.png")["visible"]]
        k.check(len(hidden) == 1, "not one part missing", d)
        icon = f"PA4_{character}_Panel_BodyParts_{hidden[0]}.png"

        def is_answer(n, icon=icon):
            return n.get("focusRole") == "press" and any(
                c.get("texture") == icon for c in n["children"])

        if turn == 1 and k.mistakes:
            # A wrong answer does nothing.
            d, wrong = k.tab_to(lambda n: n.get("focusRole") == "press" and n["children"]
                                and not is_answer(n), "a wrong answer")
            d = k.key("enter", 0.3)
            k.check(d["globals"]["HidePart"] == 1 and d["dispatch"], "a wrong answer counted", d)
        k.press(is_answer, f"the answer {hidden[0]}")
        d = k.wait(3.0)
    d = k.wait(1.0)
    k.check(d["screen"] == "WellDone_Popup", "no popup after the eighth turn", d)
    finish_popup(k)
    print(f"missing part: eight turns, character {character}")


def lit_part(k, d, character):
    """The part whose place the puzzle lights for the keys: a pressed piece goes there."""
    (lit,) = [n for n in find(d, name="lit_place") if n["visible"]] or [None]
    k.check(lit is not None, "no place is lit", d)
    return int(lit["texture"].rsplit("_", 1)[1].split(".")[0])


def is_box_of(part, character):
    return lambda n: n.get("focusRole") == "piece" and any(
        c["visible"] and c["texture"] == f"PA4_{character}_Panel_BodyParts_{part}.png"
        for c in n["children"])


def play_puzzle(k, character):
    to_menu(k)
    k.press(texture("LS_Level_6.png"), "activity 6")
    d = choose_character(k, character)
    k.check(d["screen"] == "PlayArea_4", "the puzzle did not open", d)
    wrong_done = not k.mistakes
    for placed in range(8):
        d = k.until_input()
        if not d["focusRing"]:
            d = k.key("down")  # the first key only shows the ring (and lights the place)
        # The child looks at the lit place and finds its piece among the boxes.
        part = lit_part(k, d, character)
        others = {c["texture"] for n in find(d, focusRole="piece") for c in n["children"]
                  if c["visible"] and not is_box_of(part, character)(n)}
        if not wrong_done and others:
            wrong_done = True
            d, box = k.tab_to(lambda n: n.get("focusRole") == "piece" and any(
                c["visible"] and c["texture"] in others for c in n["children"]), "a wrong piece")
            (icon,) = box["children"]
            d = k.key("enter", 0.4)
            k.check(not d["keyCarrying"] and find_one(d, texture=icon["texture"])["visible"],
                    "a wrong piece did not go back to its box", d)
            k.check(lit_part(k, d, character) == part, "the lit place changed on a wrong piece", d)
            d = k.until_input()
        k.tab_to(is_box_of(part, character), f"the box of part {part}")
        d = k.key("enter", 0.4)
        k.check(not d["keyCarrying"], f"part {part} was only picked up", d)
        k.check(find_one(d, texture=f"PA4_{character}_Full_BodyParts_{part}.png")["visible"],
                f"part {part} is not on the body", d)
    d = k.wait(2.0)
    k.check(d["screen"] == "WellDone_Popup", "no popup after the eighth piece", d)
    finish_popup(k)
    print(f"puzzle: character {character}, eight pieces")


def switch_on(k, wanted, what, switch="key space"):
    """Waits for the scanning focus to reach what `wanted` says, then presses the switch."""
    for _ in range(300):
        d = k.wait(0.1)
        node = focused(d)
        if node is not None and wanted(node):
            k.game.send(switch)
            return k.wait(0.05)
    k.check(False, f"the scanning focus never reached {what}", d)


def play_scanning(k):
    """The five senses with the switch alone: the focus steps by itself every 0.5 s."""

    def switch_on_(wanted, what, switch="key space"):
        return switch_on(k, wanted, what, switch)

    d = k.wait(5.5)
    k.check(d["scanMillis"] == 500 and d["focusRing"], "scanning is not on", d)
    switch_on_(texture("LS_Level_2.png"), "activity 2")
    d = k.wait(1.2)
    k.check(d["screen"] == "PlayArea_2", "the switch did not open the five senses", d)
    for n in range(2, 6):
        # A tap anywhere is the switch too.
        switch_on_(texture("PA2_Nextbtn.png"), "the next button",
                  "tap 700 40" if n % 2 else "key space")
        d = k.wait(1.6)
        k.check(counter(d) == f"{n}/5", f"sense {n} is not shown", d)
    switch_on_(texture("PA1_Backbtn.png"), "the back button")
    d = k.wait(1.5)
    k.check(d["screen"] == "LevelScreen", "the switch did not lead back to the menu", d)
    k.check(d["settings"].get("Access_Scan_Millis") == 500, "the pace is not kept", d)
    print("scanning: five senses with the switch alone")


def play_scanning_puzzle(k):
    """The body puzzle, to its popup, with one switch: the scanning focus reaches the box of
    each lit place's part, and the switch sends the piece there."""
    d = k.wait(5.5)
    switch_on(k, texture("LS_Level_6.png"), "activity 6")
    d = k.wait(1.5)
    switch_on(k, lambda n: n.get("texture", "").startswith("CS_1_"), "the first character")
    d = k.wait(1.5)
    k.check(d["screen"] == "PlayArea_4", "the puzzle did not open", d)
    for placed in range(8):
        d = k.until_input()
        part = lit_part(k, d, 1)
        d = switch_on(k, is_box_of(part, 1), f"the box of part {part}")
        d = k.wait(0.4)
        k.check(not d["keyCarrying"] and find_one(
            d, texture=f"PA4_1_Full_BodyParts_{part}.png")["visible"],
                f"part {part} is not on the body", d)
    d = k.wait(2.0)
    k.check(d["screen"] == "WellDone_Popup", "no popup after the eighth piece", d)
    d = k.wait(1.0)
    switch_on(k, texture("WD_Continue.png"), "continue")
    d = k.wait(1.0)
    k.check(d["screen"] == "LevelScreen", "continue did not return to the menu", d)
    print("scanning: the body puzzle with the switch alone")


GAMES = {
    "cards": play_cards,
    "senses": play_senses,
    "alphabet": play_alphabet,
    "sorting": play_sorting,
    "memory": play_memory,
    "missing": play_missing,
}


WAY_OPTIONS = {"tab": [], "arrows": [], "switch": ["--scan", "0.5"], "two": ["--two-switches"]}


def main():
    args = sys.argv[1:]
    way, most_per_tap = "tab", None
    if "--way" in args:
        i = args.index("--way")
        way = args[i + 1]
        del args[i:i + 2]
    if "--most-per-tap" in args:
        i = args.index("--most-per-tap")
        most_per_tap = float(args[i + 1])
        del args[i:i + 2]
    driver, game = args[0], args[1]
    extra = ["--frame", args[2]] if len(args) > 2 else []
    if game.startswith("scan"):
        extra += ["--scan", "0.5"]
    extra += WAY_OPTIONS[way]
    with LiveDriver(driver, seed=7, extra=extra) as live:
        # The other ways play without the deliberate wrong moves, as a child would.
        k = Keys(live, way=way, mistakes=way == "tab")
        if game == "scan":
            play_scanning(k)
        elif game == "scan-puzzle":
            play_scanning_puzzle(k)
        elif game == "puzzle":
            play_puzzle(k, 1)
            play_puzzle(k, 2)
        else:
            GAMES[game](k)
        if way != "tab" or most_per_tap:
            print(f"{game} by {way}: {k.presses} presses, {k.taps} taps")
        if most_per_tap:
            k.check(k.presses <= most_per_tap * k.taps,
                    f"{game} by {way} took {k.presses} presses, more than {most_per_tap:g} for "
                    f"each of a finger's {k.taps} taps ({most_per_tap * k.taps:g})")


if __name__ == "__main__":
    main()
