"""The built-in rules: every source file of a known kind under assets/ becomes the pack file of the same path.

  .ccbi .png .jpg .json .xml .txt .mp4 .ogg  copied
  .svg   rendered to .png at the picture's own size (points of the 768-point-high design stage) and at twice
         that size under res-ipadhd/; under res-<lang>/ to res-<lang>/ and res-<lang>-ipadhd/
  .abc   music, rendered to .ogg through a General MIDI sound font; a tune with the line "%pack: loop"
         loops seamlessly (the notes still sounding at its end are folded back onto its start)

Paths with a part that starts with "_" or "." are left to the stage modules that read them.
"""

from __future__ import annotations

import re
import shutil
import struct
import wave
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from core import Context, Job, PackError, pack_path, source_files

STAGE = "files"

COPIED = (".ccbi", ".png", ".jpg", ".json", ".xml", ".txt", ".mp4", ".ogg")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SAMPLE_RATE = 44100
HD_DIRECTORY = "ipadhd"


def jobs(ctx: Context) -> list[Job]:
    found = []
    for source in source_files(ctx.src, COPIED):
        found.append(Job([pack_path(ctx, source)], [source], "copy", copy_file))
    for source in source_files(ctx.src, (".svg",)):
        found.append(svg_job(ctx, source))
    for source in source_files(ctx.src, (".abc",)):
        found.append(abc_job(ctx, source))
    return found


def copy_file(ctx: Context, job: Job):
    shutil.copyfile(job.inputs[0], ctx.output(job.outputs[0]))


# --- pictures --------------------------------------------------------------------------------------------

def svg_outputs(path: str) -> tuple[str, str]:
    """The base and the high-resolution pack paths of an SVG source's pack path."""
    png = path[: -len(".svg")] + ".png"
    parts = png.split("/")
    if len(parts) > 1 and re.fullmatch(r"res-[a-z]{2}", parts[0]):
        return png, "/".join([f"{parts[0]}-{HD_DIRECTORY}"] + parts[1:])
    return png, f"res-{HD_DIRECTORY}/{png}"


def svg_job(ctx: Context, source: Path) -> Job:
    base, hd = svg_outputs(pack_path(ctx, source))
    return Job([base, hd], [source], "rsvg-convert -w W -h H; 2W x 2H", render_svg)


def svg_size(source: Path) -> tuple[float, float]:
    """The width and height of an SVG in design points: its width/height attributes, else its viewBox."""
    try:
        root = ElementTree.parse(source).getroot()
    except ElementTree.ParseError as e:
        raise PackError(f"{source}: not a readable SVG: {e}") from None

    def number(text):
        m = re.fullmatch(r"\s*([0-9]*\.?[0-9]+)\s*(px|pt)?\s*", text or "")
        return float(m.group(1)) if m else None

    width, height = number(root.get("width")), number(root.get("height"))
    if width is None or height is None:
        box = (root.get("viewBox") or "").replace(",", " ").split()
        if len(box) != 4:
            raise PackError(f"{source}: an SVG needs width and height (points of the design stage) or a viewBox")
        width, height = float(box[2]), float(box[3])
    if width <= 0 or height <= 0:
        raise PackError(f"{source}: an SVG of size {width}x{height}")
    return width, height


def render_svg(ctx: Context, job: Job):
    source = job.inputs[0]
    width, height = svg_size(source)
    for output, scale in zip(job.outputs, (1, 2)):
        w, h = max(1, round(width * scale)), max(1, round(height * scale))
        ctx.tool(["rsvg-convert", "-w", w, "-h", h, "-o", ctx.output(output), source], source)


# --- music -----------------------------------------------------------------------------------------------

def abc_job(ctx: Context, source: Path) -> Job:
    path = pack_path(ctx, source)
    recipe = f"abc2midi; fluidsynth -r {SAMPLE_RATE} -g 0.7 {SOUND_FONT}; loop fold; sox norm -1 -C 4"
    return Job([path[: -len(".abc")] + ".ogg"], [source], recipe, render_abc)


def is_loop(abc_text: str) -> bool:
    return any(line.strip() == "%pack: loop" for line in abc_text.splitlines())


def render_abc(ctx: Context, job: Job):
    source = job.inputs[0]
    midi = ctx.tmp / "tune.mid"
    wav = ctx.tmp / "tune.wav"
    ctx.tool(["abc2midi", source, "-o", midi], source)
    if not midi.exists():
        raise PackError(f"{ctx.source(source)}: abc2midi wrote no tune (is there an X: header?)")
    ctx.tool(["fluidsynth", "-ni", "-q", "-F", wav, "-r", SAMPLE_RATE, "-g", "0.7", SOUND_FONT, midi], source)
    if is_loop(source.read_text(encoding="utf-8")):
        length = round(midi_seconds(midi.read_bytes()) * SAMPLE_RATE)
        fold_loop(wav, length)
    ctx.tool(["sox", wav, "-C", "4", ctx.output(job.outputs[0]), "norm", "-1"], source)


def fold_loop(wav_path: Path, length: int):
    """Cuts a rendered tune to exactly one pass of `length` frames and adds what sounds after the pass (the
    release of the last notes) onto its start, so the tune repeats without a gap or a click."""
    with wave.open(str(wav_path), "rb") as w:
        params = w.getparams()
        frames = w.readframes(w.getnframes())
    if params.sampwidth != 2:
        raise PackError(f"{wav_path}: expected 16-bit samples from fluidsynth")
    channels = params.nchannels
    samples = list(struct.unpack(f"<{len(frames) // 2}h", frames))
    body = samples[: length * channels] + [0] * max(0, length * channels - len(samples))
    tail = samples[length * channels:]
    for i, s in enumerate(tail[: len(body)]):
        body[i] = max(-32768, min(32767, body[i] + s))
    with wave.open(str(wav_path), "wb") as w:
        w.setparams(params)
        w.writeframes(struct.pack(f"<{len(body)}h", *body))


def midi_seconds(data: bytes) -> float:
    """The length of a standard MIDI file in seconds, through the tempo map. abc2midi ends a track a few ticks
    after the tune's last beat (its trailing rests included), so the end is rounded to the nearest eighth."""
    if data[:4] != b"MThd":
        raise PackError("not a MIDI file")
    _, _, division = struct.unpack(">HHH", data[8:14])
    pos = 8 + struct.unpack(">I", data[4:8])[0]
    tempos: list[tuple[int, int]] = []  # (tick, microseconds per quarter)
    end_tick = 0
    while pos + 8 <= len(data):
        kind, size = data[pos:pos + 4], struct.unpack(">I", data[pos + 4:pos + 8])[0]
        track = data[pos + 8:pos + 8 + size]
        pos += 8 + size
        if kind != b"MTrk":
            continue
        tick, i, status = 0, 0, 0
        while i < len(track):
            delta, i = read_varlen(track, i)
            tick += delta
            if track[i] & 0x80:
                status = track[i]
                i += 1
            if status == 0xFF:
                meta = track[i]
                length, i = read_varlen(track, i + 1)
                if meta == 0x51 and length == 3:
                    tempos.append((tick, int.from_bytes(track[i:i + 3], "big")))
                if meta == 0x2F:
                    end_tick = max(end_tick, tick)
                i += length
            elif status in (0xF0, 0xF7):
                length, i = read_varlen(track, i)
                i += length
            else:
                i += 1 if (status & 0xF0) in (0xC0, 0xD0) else 2
    eighth = max(1, division // 2)
    end_tick = round(end_tick / eighth) * eighth
    tempos.sort()
    seconds, last_tick, tempo = 0.0, 0, 500000
    for tick, value in tempos:
        if tick >= end_tick:
            break
        seconds += (tick - last_tick) * tempo / 1e6 / division
        last_tick, tempo = tick, value
    return seconds + (end_tick - last_tick) * tempo / 1e6 / division


def read_varlen(data: bytes, i: int) -> tuple[int, int]:
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, i
