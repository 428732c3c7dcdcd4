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
FRAME = 480  # 30 ms


@dataclass
class Measures:
    seconds: float  # from the first to the last frame within 35 dB of the loudest
    voiced_seconds: float  # frames with a clear pitch between 70 and 450 Hz
    centroid_hz: float  # energy-weighted spectral centroid of the sounding frames
    peak_db: float

    def __str__(self):
        return (f"{self.seconds:.3f} s sounding, {self.voiced_seconds:.3f} s voiced, centroid "
                f"{self.centroid_hz:.0f} Hz, peak {self.peak_db:.1f} dBFS")


def read_samples(path: Path) -> numpy.ndarray:
    raw = subprocess.run(["sox", str(path), "-t", "raw", "-r", str(RATE), "-e", "floating-point", "-b", "32",
                          "-c", "1", "-"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True).stdout
    return numpy.frombuffer(raw, dtype=numpy.float32).astype(numpy.float64)


def measure(path: Path) -> Measures:
    x = read_samples(path)
    if len(x) < FRAME:
        return Measures(0.0, 0.0, 0.0, -120.0)
    frames = x[: len(x) // FRAME * FRAME].reshape(-1, FRAME)
    rms = numpy.sqrt((frames ** 2).mean(axis=1)) + 1e-12
    level = 20 * numpy.log10(rms)
    sounding = numpy.nonzero(level > level.max() - 35)[0]
    first, last = sounding[0], sounding[-1]
    active = frames[first:last + 1]
    window = numpy.hanning(FRAME)
    voiced = 0
    weights, centroids = [], []
    freqs = numpy.fft.rfftfreq(FRAME, 1 / RATE)
    for frame, lvl in zip(active, level[first:last + 1]):
        spectrum = numpy.abs(numpy.fft.rfft(frame * window)) ** 2
        if spectrum.sum() > 0:
            centroids.append((freqs * spectrum).sum() / spectrum.sum())
            weights.append(spectrum.sum())
        if lvl > level.max() - 30 and has_pitch(frame):
            voiced += 1
    centroid = float(numpy.average(centroids, weights=weights)) if weights else 0.0
    peak = 20 * numpy.log10(numpy.abs(x).max() + 1e-12)
    return Measures(len(active) * FRAME / RATE, voiced * FRAME / RATE, centroid, float(peak))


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
