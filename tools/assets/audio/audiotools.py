"""Small helpers shared by the audio generators: running sox and lame, reading
sox's level statistics.

Every sox call runs with -R (repeatable mode) so that dither and any other
pseudo-random step is seeded the same way each time: the same sources give
byte-identical WAV files, and lame turns those into identical MP3 files.
"""

import re
import shutil
import subprocess
import sys

SAMPLE_RATE = 44100


def need(*tools):
    """Exit with a clear message when a command-line tool is missing."""
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        sys.exit("missing tools: %s (run `make -C tools/assets deps`)" % " ".join(missing))


def run(cmd, **kw):
    """Run a command; on failure print it with its output and exit."""
    res = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if res.returncode != 0:
        sys.exit("command failed (%d): %s\n%s%s" % (res.returncode, " ".join(map(str, cmd)), res.stdout, res.stderr))
    return res


def sox(*args):
    return run(["sox", "-R", "-V1", *map(str, args)])


def levels(path):
    """Peak and RMS level (dBFS, over all channels) and length in seconds of an audio file."""
    out = run(["sox", "-R", str(path), "-n", "stats"]).stderr
    def field(name):
        m = re.search(r"^%s\s+(-?[\d.]+|-inf)" % re.escape(name), out, re.M)
        if not m:
            sys.exit("sox stats of %s has no %r:\n%s" % (path, name, out))
        return float(m.group(1)) if m.group(1) != "-inf" else float("-inf")
    return {"peak": field("Pk lev dB"), "rms": field("RMS lev dB"), "length": field("Length s")}


def encode_mp3(wav, mp3, vbr_quality, mono):
    """44.1 kHz MP3 with lame's VBR mode; no ID3 tag, the LAME info frame is kept
    (it carries the encoder delay and padding that gapless decoders use)."""
    cmd = ["lame", "--quiet", "--noreplaygain", "-q", "2", "-V", str(vbr_quality),
           "--resample", "44.1", "-m", "m" if mono else "j", str(wav), str(mp3)]
    run(cmd)
