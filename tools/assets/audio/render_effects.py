#!/usr/bin/env python3
"""Make the game's sound effects.

    render_effects.py FANFARE.abc SOUNDFONT.sf2 OUTDIR WORKDIR

  tap button.mp3       a soft, low "pop" (a falling sine blip)
  tap button (20).mp3  a brighter wooden "tock" (a plucked string and a click)
  tool_particle.mp3    a sparkle: quick rising bell pings with a little reverb
  cheer.mp3            a short fanfare with glockenspiel and applause, rendered
                       from FANFARE.abc with the General MIDI soundfont

The first three are synthesised by sox from the tables below; all four are
normalised to their peak level and encoded as 44.1 kHz mono MP3.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from audiotools import SAMPLE_RATE, encode_mp3, levels, need, run, sox  # noqa: E402

MP3_VBR = 4

# Sparkle pings: (start in s, frequency in Hz, level in dB).  A rising run over
# a C major pentatonic scale in the sixth and seventh octaves.
SPARKLE_PINGS = [
    (0.000, 1567.98, -4), (0.045, 2093.00, -3), (0.090, 2349.32, -5), (0.135, 2637.02, -3),
    (0.180, 3135.96, -4), (0.230, 3520.00, -6), (0.280, 4186.01, -5), (0.340, 4698.64, -8),
]
SPARKLE_PING_SECONDS = 0.22
SPARKLE_SECONDS = 0.6
# A struck bar's first overtone sits at about 2.76 times its fundamental.
BELL_OVERTONE = 2.76

EFFECTS = {
    # name: (peak dBFS, sox synthesis chain)
    "tap button.mp3": (-3.0, [
        ["synth", "0.075", "sine", "520/260", "fade", "l", "0.002", "0.075", "0.068"],
    ]),
    "tap button (20).mp3": (-3.0, [
        ["synth", "0.11", "pluck", "988", "fade", "q", "0.002", "fade", "l", "0", "0.11", "0.1",
         "highpass", "300", "lowpass", "4500"],
        ["synth", "0.012", "pinknoise", "fade", "l", "0", "0.012", "0.011", "bandpass", "3000", "1.5q", "gain", "-8"],
    ]),
}


def synth(parts, out, work, tag):
    """Mix sox synth chains that all start at time 0 into one mono file."""
    files = []
    for k, chain in enumerate(parts):
        f = work / ("%s_%d.wav" % (tag, k))
        sox("-n", "-r", SAMPLE_RATE, "-c", "1", "-b", "32", "-e", "floating-point", f, *chain)
        files.append(f)
    if len(files) == 1:
        sox(files[0], out)
    else:
        sox("-m", *[x for f in files for x in ("-v", "1", f)], out)


def sparkle(out, work):
    files = []
    for k, (start, freq, db) in enumerate(SPARKLE_PINGS):
        tone, over, ping = (work / ("sparkle_%d_%s.wav" % (k, p)) for p in ("a", "b", "c"))
        for f, hz, extra in ((tone, freq, 0), (over, freq * BELL_OVERTONE, -14)):
            sox("-n", "-r", SAMPLE_RATE, "-c", "1", "-b", "32", "-e", "floating-point", f,
                "synth", SPARKLE_PING_SECONDS, "sine", "%.2f" % hz,
                "fade", "q", "0.003", "fade", "l", "0", SPARKLE_PING_SECONDS, SPARKLE_PING_SECONDS - 0.003,
                "gain", db + extra)
        sox("-m", "-v", "1", tone, "-v", "1", over, ping, "pad", "%.3f" % start)
        files.append(ping)
    mixed = work / "sparkle_mix.wav"
    sox("-m", *[x for f in files for x in ("-v", "1", f)], mixed)
    sox(mixed, out, "reverb", "35", "50", "60", "pad", "0", "0.3", "remix", "1",
        "trim", "0", SPARKLE_SECONDS, "fade", "t", "0", SPARKLE_SECONDS, "0.2")


def cheer(score, soundfont, out, work):
    midi, raw = work / "cheer.mid", work / "cheer_raw.wav"
    run(["abc2midi", str(score), "-o", str(midi)])
    run(["fluidsynth", "-ni", "-q", "-F", str(raw), "-r", str(SAMPLE_RATE), "-g", "0.5", str(soundfont), str(midi)])
    sox(raw, out, "remix", "1,2", "trim", "0", "1.5", "fade", "t", "0", "1.5", "0.35",
        "compand", "0.003,0.2", "6:-70,-70,-24,-24,0,-10", "0", "-90", "0.003")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    score, soundfont, outdir, work = sys.argv[1:]
    need("abc2midi", "fluidsynth", "sox", "lame")
    outdir, work = Path(outdir), Path(work)
    outdir.mkdir(parents=True, exist_ok=True)
    work.mkdir(parents=True, exist_ok=True)

    made = {}
    for name, (peak, parts) in EFFECTS.items():
        raw = work / (Path(name).stem.replace(" ", "_").replace("(", "").replace(")", "") + "_raw.wav")
        synth(parts, raw, work, raw.stem)
        made[name] = (raw, peak)
    raw = work / "sparkle_raw.wav"
    sparkle(raw, work)
    made["tool_particle.mp3"] = (raw, -2.0)
    raw = work / "cheer_fx_raw.wav"
    cheer(score, soundfont, raw, work)
    made["cheer.mp3"] = (raw, -1.0)

    for name, (raw, peak) in made.items():
        final = raw.with_name(raw.stem.replace("_raw", "") + "_final.wav")
        sox(raw, "-b", "16", final, "norm", peak)
        got = levels(final)
        encode_mp3(final, outdir / name, MP3_VBR, mono=True)
        print("%-22s %5.2f s  peak %5.1f  RMS %5.1f dBFS" % (name, got["length"], got["peak"], got["rms"]))


if __name__ == "__main__":
    main()
