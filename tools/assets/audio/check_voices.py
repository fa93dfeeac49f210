#!/usr/bin/env python3
"""Listen to every voice file with an offline recogniser and check it is heard as its text.

    check_voices.py VOICES.tsv ASSETS_DIR WORKDIR [FILE ...]

Each MP3 of voices.tsv is decoded by pocketsphinx (the CMU US English model) against a
grammar that allows exactly the texts of the table, so the recogniser has to pick which of
the game's own words and sentences it hears, as a child choosing between the cards would.
A file passes when the pick is its own text (case and punctuation aside), both as it is
and in five slightly changed renditions (5% slower and faster, a quarter tone higher and
lower, 10 dB quieter): a voice that is only just heard right fails, as a child on a noisy
bus or a cheap speaker would mishear it.

The result table (file, text, what was heard in each rendition, ok) goes to
WORKDIR/voice-check.tsv and to stdout; the exit status is 1 when any file is heard as
something else in any rendition.
"""

import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_voices import read_table  # noqa: E402

MODEL = Path("/usr/share/pocketsphinx/model/en-us")
HMM = MODEL / "en-us"
DICTIONARY = MODEL / "cmudict-en-us.dict"
# The renditions each file is heard in: a name and the sox effects that make it.
RENDITIONS = [
    ("as is", []),
    ("slower", ["tempo", "0.95"]),
    ("faster", ["tempo", "1.05"]),
    ("higher", ["pitch", "50"]),
    ("lower", ["pitch", "-50"]),
    ("quieter", ["gain", "-10"]),
]
# Our words the model's dictionary lacks, in its phone set.
EXTRA_WORDS = {
    "quadricep": ["K W AA D R AH S EH P"],
}


def words_of(text):
    """The words of a text as the recogniser spells them: lower case, no punctuation."""
    return re.sub(r"[^a-z' ]+", " ", text.lower().replace("-", " ")).split()


def normalised(text):
    return " ".join(words_of(text))


def grammar(texts):
    """A JSGF grammar whose only sentences are the given texts."""
    choices = sorted({normalised(t) for t in texts})
    return "#JSGF V1.0;\ngrammar game;\npublic <line> = %s;\n" % " | ".join("( %s )" % c for c in choices)


def dictionary(words, source_lines):
    """Dictionary lines for `words`: every pronunciation the model knows, plus EXTRA_WORDS.
    A word known to neither is an error (the recogniser would silently skip its sentence)."""
    wanted = set(words)
    out, found = [], set()
    for line in source_lines:
        head = line.split(" ", 1)[0]
        base = head.split("(", 1)[0]
        if base in wanted:
            out.append(line.rstrip("\n"))
            found.add(base)
    for word in sorted(wanted):
        for k, phones in enumerate(EXTRA_WORDS.get(word, [])):
            out.append("%s %s" % (word if k == 0 and word not in found else "%s(%d)" % (word, k + 9), phones))
            found.add(word)
    missing = sorted(wanted - found)
    if missing:
        raise ValueError("no pronunciation for: %s (add it to EXTRA_WORDS)" % ", ".join(missing))
    return "\n".join(sorted(out)) + "\n"


def run(cmd):
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit("command failed (%d): %s\n%s" % (res.returncode, " ".join(map(str, cmd)), res.stderr[-2000:]))
    return res.stdout


def hear(mp3, effects, work, jsgf, dic):
    """What the recogniser picks for one rendition of a file: a normalised text, or ''."""
    tag = "_".join(effects).replace("-", "m") or "plain"
    wav = work / ("%s_%s.wav" % (mp3.stem.replace(" ", "_").replace("'", ""), tag))
    run(["sox", "-R", "-V1", str(mp3), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", str(wav),
         *effects])
    out = run(["pocketsphinx_continuous", "-infile", str(wav), "-hmm", str(HMM), "-jsgf", str(jsgf),
               "-dict", str(dic), "-logfn", os.devnull])
    wav.unlink()
    return normalised(" ".join(line.strip() for line in out.splitlines() if line.strip()))


def check(rows, assets, work):
    """Rows (file, text, heard, ok) for every (file, text, say) row of the table; heard holds
    what was heard in each of RENDITIONS, in order."""
    missing = [t for t in ("sox", "pocketsphinx_continuous") if shutil.which(t) is None]
    if missing or not HMM.is_dir():
        sys.exit("missing %s (run `make -C tools/assets/audio deps`)" % " ".join(missing or [str(HMM)]))
    work.mkdir(parents=True, exist_ok=True)
    texts = [r[1] for r in rows]
    jsgf, dic = work / "game-words.jsgf", work / "game-words.dict"
    jsgf.write_text(grammar(texts), encoding="utf-8")
    with open(DICTIONARY, encoding="utf-8") as f:
        dic.write_text(dictionary({w for t in texts for w in words_of(t)}, f), encoding="utf-8")
    jobs = [(r, fx) for r in rows for _, fx in RENDITIONS]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        heard = list(pool.map(lambda job: hear(assets / job[0][0], job[1], work, jsgf, dic), jobs))
    n = len(RENDITIONS)
    out = []
    for i, r in enumerate(rows):
        h = heard[i * n:(i + 1) * n]
        out.append((r[0], r[1], h, all(x == normalised(r[1]) for x in h)))
    return out


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    table, assets, work = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    rows = read_table(table)
    only = set(sys.argv[4:])
    if only:
        rows = [r for r in rows if r[0] in only]
    results = check(rows, assets, work)
    names = [name for name, _ in RENDITIONS]
    lines = ["\t".join(["file", "text"] + ["heard %s" % n for n in names] + ["ok"])]
    for f, t, heard, ok in results:
        lines.append("\t".join([f, t] + [h or "(nothing)" for h in heard] + ["yes" if ok else "NO"]))
    (work / "voice-check.tsv").write_text("\n".join(lines) + "\n", encoding="utf-8")
    for f, t, heard, ok in results:
        wrong = sorted({"%s: %s" % (n, h or "(nothing)") for n, h in zip(names, heard) if h != normalised(t)})
        print("%-34s %-28s %s" % (f, t, "ok" if ok else "WRONG  " + ", ".join(wrong)))
    as_is = sum(1 for r in results if r[2][0] == normalised(r[1]))
    good = sum(1 for r in results if r[3])
    print("voices heard as their text: %d of %d as they are, %d of %d in all %d renditions (table: %s)"
          % (as_is, len(results), good, len(results), len(RENDITIONS), work / "voice-check.tsv"))
    if good != len(results):
        sys.exit(1)


if __name__ == "__main__":
    main()
