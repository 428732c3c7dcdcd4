"""Sound effects, synthesised with sox: each effect is a few parts (a tone, a sweep, a burst of noise, a plucked
note) placed at their start times and mixed, then finished and levelled, as Ogg Vorbis at the path the code
names (".ogg" for its ".mp3").

A part is the sox effects after `sox -n` that make it (synth ..., filters, fades), started after `at`
seconds. sox's synth makes full-scale waves, so a part that is bent or reverberated turns its gain down first.
"""

from __future__ import annotations

from dataclasses import dataclass, field

from core import Context, Job

STAGE = "effects"

RATE = 44100


@dataclass
class Part:
    at: float
    effects: str


@dataclass
class Effect:
    parts: list[Part]
    finish: str = ""  # effects on the mix (reverb, filters)
    level: float = -1.0  # peak level of the result in dBFS
    what: str = ""  # what a listener hears


def pluck(at: float, hz: float, seconds: float = 0.8, gain: float = -6) -> Part:
    return Part(at, f"synth {seconds} pluck {hz} gain {gain} fade q 0.001 {seconds} {seconds * 0.7}")


def bell(at: float, hz: float, seconds: float = 0.9, gain: float = -8) -> Part:
    # A bell: a sine with a quieter inharmonic partial, struck and dying away.
    return Part(at, f"synth {seconds} sine {hz} sine {hz * 2.76:.1f} remix 1v0.8,2v0.3 gain {gain} "
                    f"fade l 0.002 {seconds} {seconds - 0.01:.3f}")


def noise_burst(at: float, seconds: float, low: int, high: int, gain: float = -3) -> Part:
    return Part(at, f"synth {seconds} whitenoise sinc {low}-{high} gain {gain} "
                    f"fade q 0.002 {seconds} {seconds * 0.8:.3f}")


BOING_BEND = " ".join(f"0,{c},{d}" for c, d in [(700, 0.04), (-1000, 0.05), (800, 0.05), (-600, 0.06),
                                                 (450, 0.06), (-300, 0.07), (200, 0.08), (-150, 0.08)])

EFFECTS: dict[str, Effect] = {
    "sound/main/button": Effect([
        Part(0, "synth 0.012 sine 2200 fade l 0 0.012 0.011"),
        Part(0, "synth 0.008 whitenoise highpass 1500 gain -10 fade 0 0.008 0.007"),
        Part(0.004, "synth 0.03 sine 1200 gain -12 fade l 0 0.03 0.028"),
    ], level=-3, what="a short soft click"),
    "sound/word/appear": Effect([
        Part(0, "synth 0.35 sine 400/1600 gain -8 fade q 0.01 0.35 0.2"),
        bell(0.12, 1568, 0.7), bell(0.22, 2093, 0.7),
    ], finish="reverb 25", level=-2, what="a rising sweep ending in two chimes"),
    "sound/word/bubblepop3": Effect([
        Part(0, "synth 0.07 sine 300/1500 fade q 0.002 0.07 0.05"),
        Part(0, "synth 0.004 whitenoise gain -14"),
    ], level=-2, what="a bubble pop"),
    "sound/word/scroll_l": Effect([
        Part(0, "synth 0.45 pinknoise sinc 500-5000 gain -4 fade q 0.2 0.45 0.25 phaser 0.6 0.66 3 0.6 1.2 -t"),
    ], level=-4, what="a soft swoosh"),
    "sound/bridge/whistle": Effect([
        Part(0, "synth 0.55 sine 2700:2850 tremolo 28 70 fade q 0.02 0.55 0.12"),
        Part(0, "synth 0.55 pinknoise highpass 3000 gain -24 fade q 0.02 0.55 0.12"),
    ], level=-3, what="a referee's whistle, one blast"),
    "sound/bridge/pop": Effect([
        Part(0, "synth 0.09 sine 220/900 fade q 0.002 0.09 0.06"),
        Part(0, "synth 0.005 whitenoise gain -14"),
    ], level=-2, what="a deeper pop"),
    "sound/bridge/box": Effect([
        Part(0, "synth 0.16 sine 170/85 fade q 0.001 0.16 0.14"),
        Part(0, "synth 0.05 brownnoise lowpass 900 gain -3 fade q 0.001 0.05 0.045"),
        Part(0.08, "synth 0.1 sine 150/80 gain -9 fade q 0.001 0.1 0.09"),
    ], level=-2, what="a wooden box landing with a knock"),
    "sound/bridge/pop1": Effect([
        Part(0, "synth 0.12 sine 180/800 fade q 0.002 0.12 0.08"),
        bell(0.08, 1047, 0.8), bell(0.16, 1319, 0.8), bell(0.24, 1568, 0.9),
    ], finish="reverb 30", level=-2, what="a pop and a bright three-note chime (the treasure opens)"),
    "sound/roller/chug": Effect([
        noise_burst(t, 0.11, 300, 2500, g) for t, g in [(0, -2), (0.2, -7), (0.4, -3), (0.6, -8), (0.8, -4),
                                                           (1.0, -9)]
    ] + [Part(0, "synth 1.15 sine 70 gain -16 tremolo 5 80 fade q 0.05 1.15 0.3")],
        level=-3, what="a little train chugging: ch-ch-ch-ch"),
    "sound/roller/pogak": Effect([
        Part(0, "synth 0.1 sine 900/250 fade q 0.002 0.1 0.07"),
        Part(0.05, "synth 0.06 sine 500/1200 gain -6 fade q 0.002 0.06 0.04"),
    ], level=-2, what="a bubbly plop as a picture pops in"),
    "sound/roller/mover": Effect([
        Part(0, "synth 0.18 sine 300/900 fade q 0.005 0.18 0.1"),
        Part(0, "synth 0.18 triangle 600/1800 gain -12 fade q 0.005 0.18 0.1"),
    ], level=-3, what="a quick rising blip as a picture is picked up"),
    "sound/roller/wrong": Effect([
        Part(0, "synth 0.4 square 240/110 lowpass 1400 gain -6 fade q 0.01 0.4 0.15"),
    ], level=-4, what="a falling 'womp'"),
    "sound/roller/dingling": Effect([
        bell(0, 1760, 0.9), bell(0.13, 2637, 1.0),
    ], finish="reverb 20", level=-2, what="a bell, ding-ling"),
    "sound/roller/trainend": Effect([
        Part(0, "synth 0.35 sine 554 sine 698 sine 880 remix 1,2,3 gain -10 tremolo 6 20 fade q 0.03 0.35 0.08"),
        Part(0.45, "synth 0.9 sine 554 sine 698 sine 880 remix 1,2,3 gain -10 tremolo 6 20 fade q 0.03 0.9 0.4"),
    ] + [noise_burst(1.4 + 0.26 * i, 0.1, 300, 2500, -4 - 2 * i) for i in range(4)],
        finish="reverb 20", level=-2, what="a train whistle, toot-tooot, and the train chugging away"),
    "sound/mole/right": Effect([
        pluck(0, 784), pluck(0.09, 988), pluck(0.18, 1319, 1.0),
    ], finish="reverb 25", level=-2, what="three rising plucked notes"),
    "sound/mole/boing": Effect([
        Part(0, f"synth 0.75 triangle 160 gain -8 bend -f 80 {BOING_BEND} fade q 0.005 0.75 0.4"),
    ], level=-3, what="a springy boing"),
    "sound/arcade/robot": Effect([
        Part(0.1 * i, f"synth 0.07 square {hz} lowpass 3000 gain -8 fade 0.003 0.07 0.01")
        for i, hz in enumerate([880, 660, 990, 520, 1200, 780])
    ], level=-4, what="a robot's bleeps waking up"),
    "sound/arcade/right": Effect([
        bell(0, 1047, 0.7), bell(0.11, 1568, 0.9),
    ], finish="reverb 25", level=-2, what="a happy two-note ding"),
    "sound/arcade/wrong": Effect([
        Part(0, "synth 0.16 square 150 lowpass 2000 gain -6 fade 0.005 0.16 0.02"),
        Part(0.22, "synth 0.22 square 130 lowpass 2000 gain -6 fade 0.005 0.22 0.05"),
    ], level=-4, what="a soft buzzer, eh-eh"),
    "sound/arcade/star": Effect([
        pluck(0.05 * i, hz, 0.6) for i, hz in enumerate([1568, 2093, 2637, 3136])
    ], finish="reverb 35", level=-2, what="a twinkle of four high notes"),
    "sound/arcade/dingx4": Effect([
        bell(0.16 * i, hz, 0.9) for i, hz in enumerate([1047, 1319, 1568, 2093])
    ], finish="reverb 25", level=-2, what="four rising dings"),
    "sound/ending/target8": Effect([
        Part(0, "synth 0.25 sine 600/2400 gain -10 fade q 0.01 0.25 0.1"),
        pluck(0.15, 2093, 0.7), pluck(0.22, 2637, 0.7), pluck(0.29, 3136, 0.9),
    ], finish="reverb 35", level=-2, what="a sparkle as a star appears"),
    "sound/photo/camera": Effect([
        noise_burst(0, 0.025, 1500, 7000, -2),
        Part(0, "synth 0.006 sine 3000 gain -8"),
        noise_burst(0.09, 0.035, 800, 5000, -4),
    ], level=-2, what="a camera shutter, click-clack"),
}


def jobs(ctx: Context) -> list[Job]:
    return [Job([f"{path}.ogg"], [], recipe(effect), lambda c, j, e=effect, p=path: render(c, j, p, e))
            for path, effect in EFFECTS.items()]


def recipe(effect: Effect) -> str:
    parts = "; ".join(f"at {p.at}: {p.effects}" for p in effect.parts)
    return f"sox -r {RATE} mono: {parts}; mix; {effect.finish}; norm {effect.level}; -C 4"


def render(ctx: Context, job: Job, path: str, effect: Effect):
    source = f"{path} (tools/pack/stages/effects.py)"
    files = []
    for i, part in enumerate(effect.parts):
        out = ctx.tmp / f"part{i}.wav"
        ctx.tool(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", out] + part.effects.split()
                 + ["pad", f"{part.at}"], source)
        files.append(out)
    mixed = ctx.tmp / "mix.wav"
    if len(files) == 1:
        mixed = files[0]
    else:
        args = ["sox", "-m"]
        for f in files:
            args += ["-v", "1", f]
        # The mix may pass full scale before it is levelled: keep it in floating point.
        ctx.tool(args + ["-e", "floating-point", "-b", "32", mixed, "gain", "-6"], source)
    ctx.tool(["sox", mixed, "-C", "4", ctx.output(job.outputs[0])] + effect.finish.split()
             + ["norm", f"{effect.level}"], source)
