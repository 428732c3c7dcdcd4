"""Measures a speech clip the way a listener would judge it roughly: how long the sound lasts, how much of it is
voiced (a vowel or a voiced consonant has a pitch), and where its energy sits (hissing sounds such as "sh" and
"s" sit high). The pack's tests use it to tell a phonics sound from a spelled letter name: "c" spoken as /k/
is a short unvoiced burst, spelled as "see" it is half a second of voiced vowel.

tools/pack/soundcheck.py FILE...   prints the measures of each clip (WAV or anything sox reads)
"""

from __future__ import annotations

import subprocess
import sys
from dataclasses import dataclass
from pathlib import Path

import numpy

RATE = 16000
FRAME = 480  # 30 ms windows
HOP = 160  # every 10 ms


@dataclass
class Measures:
    seconds: float  # from the first to the last frame within 35 dB of the loudest
    voiced_seconds: float  # frames with a clear pitch between 70 and 450 Hz
    voiced_runs: int  # stretches of voicing (about one per syllable), gaps under 40 ms bridged
    centroid_hz: float  # energy-weighted spectral centroid of the sounding frames
    peak_db: float

    def __str__(self):
        return (f"{self.seconds:.3f} s sounding, {self.voiced_seconds:.3f} s voiced in {self.voiced_runs} run(s), centroid "
                f"{self.centroid_hz:.0f} Hz, peak {self.peak_db:.1f} dBFS")


def read_samples(path: Path) -> numpy.ndarray:
    raw = subprocess.run(["sox", str(path), "-t", "raw", "-r", str(RATE), "-e", "floating-point", "-b", "32",
                          "-c", "1", "-"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True).stdout
    return numpy.frombuffer(raw, dtype=numpy.float32).astype(numpy.float64)


def measure(path: Path) -> Measures:
    x = read_samples(path)
    if len(x) < FRAME:
        return Measures(0.0, 0.0, 0, 0.0, -120.0)
    starts = range(0, len(x) - FRAME + 1, HOP)
    frames = numpy.stack([x[s:s + FRAME] for s in starts])
    rms = numpy.sqrt((frames ** 2).mean(axis=1)) + 1e-12
    level = 20 * numpy.log10(rms)
    sounding = numpy.nonzero(level > level.max() - 35)[0]
    first, last = sounding[0], sounding[-1]
    window = numpy.hanning(FRAME)
    freqs = numpy.fft.rfftfreq(FRAME, 1 / RATE)
    weights, centroids, voiced = [], [], []
    for frame, lvl in zip(frames[first:last + 1], level[first:last + 1]):
        spectrum = numpy.abs(numpy.fft.rfft(frame * window)) ** 2
        if spectrum.sum() > 0:
            centroids.append((freqs * spectrum).sum() / spectrum.sum())
            weights.append(spectrum.sum())
        voiced.append(bool(lvl > level.max() - 30 and has_pitch(frame)))
    centroid = float(numpy.average(centroids, weights=weights)) if weights else 0.0
    peak = 20 * numpy.log10(numpy.abs(x).max() + 1e-12)
    return Measures((last - first + 1) * HOP / RATE, sum(voiced) * HOP / RATE, count_runs(voiced, 4), centroid,
                    float(peak))


def sounding_levels(path: Path) -> list[float]:
    """The level in dB of each 10 ms step of the sounding part (within 35 dB of the loudest)."""
    x = read_samples(path)
    starts = range(0, max(len(x) - FRAME + 1, 1), HOP)
    level = [20 * numpy.log10(numpy.sqrt((x[s:s + FRAME] ** 2).mean()) + 1e-12) for s in starts]
    top = max(level)
    sounding = [i for i, v in enumerate(level) if v > top - 35]
    return level[sounding[0]:sounding[-1] + 1]


def count_runs(flags: list[bool], bridge: int) -> int:
    """Runs of true values, counting two runs as one when fewer than `bridge` false values part them."""
    runs, gap, inside = 0, bridge, False
    for flag in flags:
        if flag:
            if not inside and gap >= bridge:
                runs += 1
            inside, gap = True, 0
        else:
            inside = False
            gap += 1
    return runs


def has_pitch(frame: numpy.ndarray) -> bool:
    f = frame - frame.mean()
    energy = (f ** 2).sum()
    if energy <= 0:
        return False
    ac = numpy.correlate(f, f, mode="full")[len(f) - 1:] / energy
    lo, hi = RATE // 450, RATE // 70
    return ac[lo:hi].max() > 0.5


if __name__ == "__main__":
    for name in sys.argv[1:]:
        print(f"{name}: {measure(Path(name))}")
