#!/usr/bin/env python3
"""Render the background music loop from its ABC score.

    render_music.py SCORE.abc SOUNDFONT.sf2 OUT.mp3 WORKDIR

The score is LOOP_BARS bars long followed by rests.  abc2midi turns it into
MIDI, fluidsynth renders it with the General MIDI soundfont, and then:

1. the first LOOP_SECONDS are the loop; what rings on after them (reverb,
   releases of the last notes) is mixed back onto the start of the loop, so the
   loop sounds as if it had been playing before: no gap and no click at the seam;
2. a gentle compressor evens out the level; it is run over three copies of the
   loop and the middle copy is kept, so its gain at the end of the loop matches
   its gain at the start;
3. the result is normalised to PEAK_DB and encoded as stereo MP3.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from audiotools import SAMPLE_RATE, encode_mp3, levels, need, run, sox  # noqa: E402

LOOP_BARS = 36
BEATS_PER_BAR = 4
TEMPO_BPM = 120
LOOP_SECONDS = LOOP_BARS * BEATS_PER_BAR * 60 / TEMPO_BPM
LOOP_SAMPLES = round(LOOP_SECONDS * SAMPLE_RATE)
SYNTH_GAIN = 0.5
PEAK_DB = -1.0
MP3_VBR = 5
# compand transfer function: unchanged below -30 dB, about 2:1 above it.
COMPAND = ["compand", "0.02,0.30", "6:-70,-70,-30,-30,0,-15", "0", "-90", "0.02"]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    score, soundfont, out, work = sys.argv[1:]
    need("abc2midi", "fluidsynth", "sox", "lame")
    work = Path(work)
    work.mkdir(parents=True, exist_ok=True)
    midi, raw = work / "music.mid", work / "music_raw.wav"
    head, tail, folded = work / "music_head.wav", work / "music_tail.wav", work / "music_folded.wav"
    triple, mastered = work / "music_triple.wav", work / "music_master.wav"

    run(["abc2midi", score, "-o", str(midi)])
    run(["fluidsynth", "-ni", "-q", "-F", str(raw), "-r", str(SAMPLE_RATE), "-g", str(SYNTH_GAIN),
         soundfont, str(midi)])
    rendered = levels(raw)["length"]
    if rendered < LOOP_SECONDS + 1:
        sys.exit("rendered music is %.2f s, shorter than the %.0f s loop plus its tail: "
                 "does the score still end with rests?" % (rendered, LOOP_SECONDS))

    sox(raw, head, "trim", "0", "%ds" % LOOP_SAMPLES)
    sox(raw, tail, "trim", "%ds" % LOOP_SAMPLES)
    sox("-m", "-v", "1", head, "-v", "1", tail, "-b", "32", "-e", "floating-point", folded,
        "trim", "0", "%ds" % LOOP_SAMPLES)
    sox(folded, folded, folded, triple, *COMPAND)
    sox(triple, "-b", "16", mastered, "trim", "%ds" % LOOP_SAMPLES, "%ds" % LOOP_SAMPLES,
        "norm", str(PEAK_DB))
    got = levels(mastered)
    if abs(got["length"] - LOOP_SECONDS) > 1e-3:
        sys.exit("music loop is %.4f s, expected %.4f s" % (got["length"], LOOP_SECONDS))
    encode_mp3(mastered, out, MP3_VBR, mono=False)
    print("%s: %.1f s loop, peak %.1f dBFS, RMS %.1f dBFS" % (out, got["length"], got["peak"], got["rms"]))


if __name__ == "__main__":
    main()
