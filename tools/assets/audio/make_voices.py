#!/usr/bin/env python3
"""Speak every line of voices.tsv into an MP3 file.

    make_voices.py VOICES.tsv VOICE_SETUP.scm OUTDIR WORKDIR [FILE ...]

voices.tsv has three tab-separated columns: the MP3 file name, the text the
game means (what a child should hear) and, optionally, a respelling that the
synthesiser reads instead when it mispronounces the text.  Lines starting with
'#' are comments.  With FILE arguments only those files are made.

Each text is synthesised by festival (text2wave) with the voice set up in
VOICE_SETUP.scm, then:
  - DC and rumble below 70 Hz, and the synthetic buzz above 10.5 kHz, are
    filtered out;
  - silence at both ends is trimmed and PAD_SECONDS of silence put back;
  - a light compressor narrows the gap between loud and soft syllables;
  - the gain is set so that every voice has the same RMS level (TARGET_RMS_DB),
    unless that would push its peak over PEAK_LIMIT_DB, in which case the peak
    sets the gain (the file is then a little quieter, and reported);
  - it is resampled to 44.1 kHz mono and encoded with lame's VBR mode.
"""

import os
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from audiotools import SAMPLE_RATE, encode_mp3, levels, need, run, sox  # noqa: E402

PAD_SECONDS = 0.06
SILENCE_THRESHOLD = "-62d"
TARGET_RMS_DB = -17.0
PEAK_LIMIT_DB = -1.0
# A quieter file than this (RMS below the target) is an error: something went wrong.
MAX_RMS_SHORTFALL_DB = 3.0
MP3_VBR = 5
COMPAND = ["compand", "0.005,0.12", "6:-70,-70,-36,-36,0,-18", "0", "-90", "0.005"]


def read_table(path):
    """Rows (file, text, say) of a voice table; say falls back to text."""
    rows = []
    for lineno, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cols = line.split("\t")
        if len(cols) not in (2, 3) or not cols[0].endswith(".mp3") or not cols[1].strip():
            sys.exit("%s:%d: expected 'file.mp3<TAB>text[<TAB>respelling]', got %r" % (path, lineno, line))
        say = cols[2].strip() if len(cols) == 3 and cols[2].strip() else cols[1]
        rows.append((cols[0], cols[1], say))
    names = [r[0] for r in rows]
    dups = sorted({n for n in names if names.count(n) > 1})
    if dups:
        sys.exit("%s: files listed twice: %s" % (path, ", ".join(dups)))
    return rows


def make_one(row, setup, outdir, work):
    name, text, say = row
    stem = Path(name).stem.replace(" ", "_").replace("'", "")
    txt, raw = work / (stem + ".txt"), work / (stem + "_raw.wav")
    trimmed, final = work / (stem + "_trim.wav"), work / (stem + ".wav")
    txt.write_text(say + "\n", encoding="utf-8")
    run(["text2wave", "-eval", str(setup), "-o", str(raw), str(txt)])
    sox(raw, "-b", "32", "-e", "floating-point", trimmed, "remix", "1", "highpass", "70", "lowpass", "10500",
        "silence", "1", "0.01", SILENCE_THRESHOLD, "reverse",
        "silence", "1", "0.01", SILENCE_THRESHOLD, "reverse",
        *COMPAND, "rate", "-v", str(SAMPLE_RATE),
        "fade", "t", "0.005", "reverse", "fade", "t", "0.01", "reverse", "pad", str(PAD_SECONDS), str(PAD_SECONDS))
    lv = levels(trimmed)
    gain = min(TARGET_RMS_DB - lv["rms"], PEAK_LIMIT_DB - lv["peak"])
    sox(trimmed, "-b", "16", final, "gain", "%.2f" % gain)
    got = levels(final)
    if got["rms"] < TARGET_RMS_DB - MAX_RMS_SHORTFALL_DB:
        sys.exit("%s: RMS %.1f dBFS is far below the %.1f dBFS target" % (name, got["rms"], TARGET_RMS_DB))
    if got["length"] < 2 * PAD_SECONDS + 0.15:
        sys.exit("%s: only %.2f s long: did the synthesiser say anything for %r?" % (name, got["length"], say))
    encode_mp3(final, outdir / name, MP3_VBR, mono=True)
    return name, text, got


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    table, setup, outdir, work = sys.argv[1:5]
    only = set(sys.argv[5:])
    need("text2wave", "sox", "lame")
    outdir, work = Path(outdir), Path(work)
    outdir.mkdir(parents=True, exist_ok=True)
    work.mkdir(parents=True, exist_ok=True)
    rows = read_table(table)
    if only:
        unknown = only - {r[0] for r in rows}
        if unknown:
            sys.exit("not in %s: %s" % (table, ", ".join(sorted(unknown))))
        rows = [r for r in rows if r[0] in only]
    setup = Path(setup).resolve()
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda r: make_one(r, setup, outdir, work), rows))
    for name, text, got in results:
        note = "" if got["rms"] > TARGET_RMS_DB - 0.5 else "  (peak-limited)"
        print("%-34s %5.2f s  peak %5.1f  RMS %5.1f dBFS  %s%s"
              % (name, got["length"], got["peak"], got["rms"], text, note))


if __name__ == "__main__":
    main()
