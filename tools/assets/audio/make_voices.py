#!/usr/bin/env python3
"""Speak every line of voices.tsv into an MP3 file.

    make_voices.py VOICES.tsv VOICE_SETUP.scm OUTDIR WORKDIR [FILE ...]

voices.tsv has three tab-separated columns: the MP3 file name, the text the
game means (what a child should hear) and, optionally, a respelling that the
synthesiser reads instead when it mispronounces the text.  A respelling may
put the word in a short phrase, with the words to keep in brackets: "my [Gums]"
is synthesised as a whole and cut down to "Gums" (the voice says some words
more clearly inside a phrase than alone).  The cut is made at the quietest
moment next to the word boundary festival reports, so nothing of the
neighbouring words is heard.  Lines starting with '#' are comments.  With FILE
arguments only those files are made.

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

import array
import os
import re
import sys
import wave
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
        try:
            kept_words(say)
        except ValueError as err:
            sys.exit("%s:%d: %s" % (path, lineno, err))
        rows.append((cols[0], cols[1], say))
    names = [r[0] for r in rows]
    dups = sorted({n for n in names if names.count(n) > 1})
    if dups:
        sys.exit("%s: files listed twice: %s" % (path, ", ".join(dups)))
    return rows


def spoken_words(text):
    """The words festival makes of a text: punctuation on its own is none."""
    return [w for w in text.split() if re.search(r"\w", w)]


def kept_words(say):
    """(whole text, first kept word, last kept word + 1) of a respelling, word numbers from 0;
    None when nothing is bracketed (all of it is kept)."""
    if "[" not in say and "]" not in say:
        return None
    m = re.fullmatch(r"([^\[\]]*)\[([^\[\]]+)\]([^\[\]]*)", say)
    if not m:
        raise ValueError("%r: bracket one run of words to keep, as in 'my [Gums]'" % say)
    before, kept = spoken_words(m.group(1)), spoken_words(m.group(2))
    if not kept:
        raise ValueError("%r: no word in the brackets" % say)
    whole = " ".join((m.group(1) + m.group(2) + m.group(3)).split())
    return whole, len(before), len(before) + len(kept)


def scheme_string(s):
    return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


def synthesise_in_context(say, setup, raw, work, stem):
    """Synthesises the whole respelling into `raw`, then cuts it down to the bracketed words."""
    whole, first, last = kept_words(say)
    whole_wav, script = work / (stem + "_context.wav"), work / (stem + "_context.scm")
    script.write_text(
        "(load %s)\n(set! u (SynthText %s))\n(utt.save.wave u %s 'riff)\n"
        "(mapcar (lambda (w) (format t \"word %%s %%f %%f\\n\" (item.name w)\n"
        "  (item.feat w \"R:SylStructure.daughter1.daughter1.segment_start\")\n"
        "  (item.feat w \"R:SylStructure.daughtern.daughtern.segment_end\")))\n"
        "  (utt.relation.items u 'Word))\n" % (scheme_string(str(setup)), scheme_string(whole),
                                                scheme_string(str(whole_wav))), encoding="utf-8")
    out = run(["festival", "-b", str(script)]).stdout
    words = [line.split()[1:] for line in out.splitlines() if line.startswith("word ")]
    expected = len(spoken_words(whole))
    if len(words) != expected:
        sys.exit("%r: festival made %d words of %d: %s" % (say, len(words), expected,
                                                          " ".join(w[0] for w in words)))
    # Only where another word is cut away: the silence around the utterance is trimmed later.
    cut = []
    if first > 0:
        cut += ["%.4f" % quietest_moment(whole_wav, float(words[first][1]))]
    if last < len(words):
        cut += ["=%.4f" % quietest_moment(whole_wav, float(words[last - 1][2]))]
    sox(whole_wav, raw, "trim", *(cut if first > 0 else ["0"] + cut))


def quietest_moment(wav, near, before=0.01, after=0.06, frame=0.005):
    """The middle of the quietest `frame` seconds of `wav` from `before` seconds before `near`
    to `after` seconds after it. The sound lags festival's word boundaries by a few hundredths
    of a second; cutting in the closure or the softest moment next to a boundary keeps the
    neighbouring word's vowel out."""
    with wave.open(str(wav)) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            sys.exit("%s: expected 16-bit mono from festival" % wav)
        rate = w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    step = max(1, int(frame * rate))
    lo = max(0, int((near - before) * rate))
    hi = min(len(samples) - step, int((near + after) * rate))
    best, best_energy = int(near * rate), None
    for i in range(lo, hi + 1, step // 2 or 1):
        energy = sum(x * x for x in samples[i:i + step])
        if best_energy is None or energy < best_energy:
            best, best_energy = i + step // 2, energy
    return best / float(rate)


def make_one(row, setup, outdir, work):
    name, text, say = row
    stem = Path(name).stem.replace(" ", "_").replace("'", "")
    txt, raw = work / (stem + ".txt"), work / (stem + "_raw.wav")
    trimmed, final = work / (stem + "_trim.wav"), work / (stem + ".wav")
    if kept_words(say):
        synthesise_in_context(say, setup, raw, work, stem)
    else:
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
    need("text2wave", "festival", "sox", "lame")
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
