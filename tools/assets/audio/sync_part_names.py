#!/usr/bin/env python3
"""Copy the body-puzzle part names from the art pipeline into voices.tsv.

    sync_part_names.py VOICES.tsv PART_NAMES.json

The art pipeline decides which body part each puzzle piece 1 to 8 shows and
writes it to tools/assets/art/part_names.json.  This rewrites the text of the
rows PA4_Sound_1.mp3 to PA4_Sound_8.mp3 to match; every other row and the
order of the rows stay as they are.  The file is only written when a name
changed.

Accepted JSON shapes: {"1": "Head", ...}, {"1": {"name": "Head"}, ...},
["Head", ...] (part 1 first), [{"part": 1, "name": "Head"}, ...], any of
these under a top-level "parts" key, and one list per character:
{"1": ["Head", ...], "2": ["Head", ...]}.  The voices are shared by both
characters, so per-character lists must name the parts alike.
"""

import json
import sys
from pathlib import Path

PARTS = range(1, 9)
ROW = "PA4_Sound_%d.mp3"


def _name(value):
    if isinstance(value, dict):
        for key in ("name", "voice", "text", "label"):
            if isinstance(value.get(key), str):
                return value[key]
        return None
    return value if isinstance(value, str) else None


def part_names(data):
    """Map part number (1-8) -> spoken name, from any of the accepted shapes."""
    if isinstance(data, dict) and "parts" in data:
        data = data["parts"]
    if isinstance(data, dict) and data and all(isinstance(v, list) for v in data.values()):
        per_character = {key: part_names(value) for key, value in sorted(data.items())}
        first = next(iter(per_character.values()))
        for key, names in per_character.items():
            if names != first:
                raise ValueError("character %s names the parts differently; both characters "
                                 "share the voices PA4_Sound_1..8" % key)
        return first
    names = {}
    if isinstance(data, dict):
        for key, value in data.items():
            if str(key).isdigit():
                names[int(key)] = _name(value)
    elif isinstance(data, list):
        for index, value in enumerate(data, 1):
            number = index
            if isinstance(value, dict):
                for key in ("part", "number", "n", "id", "index"):
                    if isinstance(value.get(key), int):
                        number = value[key]
                        break
            names[number] = _name(value)
    missing = [n for n in PARTS if not (names.get(n) or "").strip()]
    if missing:
        raise ValueError("no name for part(s) %s" % ", ".join(map(str, missing)))
    return {n: " ".join(names[n].split()) for n in PARTS}


def spoken(name):
    """Names are spoken as written, with a capital first letter ("left arm" -> "Left arm")."""
    return name[:1].upper() + name[1:]


def sync(table_text, names):
    lines = table_text.splitlines()
    seen = set()
    for i, line in enumerate(lines):
        cols = line.split("\t")
        for n in PARTS:
            if cols[0] == ROW % n:
                lines[i] = "%s\t%s" % (cols[0], spoken(names[n]))
                seen.add(n)
    for n in PARTS:
        if n not in seen:
            lines.append("%s\t%s" % (ROW % n, spoken(names[n])))
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    table, source = Path(sys.argv[1]), Path(sys.argv[2])
    try:
        names = part_names(json.loads(source.read_text(encoding="utf-8")))
    except (ValueError, OSError) as err:
        sys.exit("%s: %s" % (source, err))
    old = table.read_text(encoding="utf-8")
    new = sync(old, names)
    if new != old:
        table.write_text(new, encoding="utf-8")
        print("%s: part names updated from %s" % (table, source))


if __name__ == "__main__":
    main()
