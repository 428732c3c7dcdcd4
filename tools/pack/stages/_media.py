"""Drawing, music and encoding helpers shared by the intro cover and the lesson songs stages.

Everything here is drawn with Pillow in the Andika font (letters designed for beginning readers), music comes
from ABC tunes through abc2midi and fluidsynth with the General MIDI sound font, and videos are encoded by
ffmpeg as H.264 (yuv420p) with AAC sound, index first (faststart) so players can start before the end arrives.
"""

from __future__ import annotations

import math
import subprocess
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from core import Context, PackError

HERE = Path(__file__).resolve()
ANDIKA = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"
ANDIKA_BOLD = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SAMPLE_RATE = 44100

# Bright, friendly colours that stay readable on white; letters of a title take them in turn.
LETTER_COLOURS = [(233, 75, 60), (245, 150, 30), (46, 170, 90), (40, 130, 220), (150, 80, 200), (230, 70, 150)]
WHITE = (255, 255, 255)
INK = (50, 50, 70)


def font(size: int, bold: bool = True) -> ImageFont.FreeTypeFont:
    return ImageFont.truetype(ANDIKA_BOLD if bold else ANDIKA, max(1, int(size)))


def fonts_recipe() -> str:
    """What the drawings depend on besides their own code: the font files' names."""
    return f"Andika {ANDIKA} {ANDIKA_BOLD}"


# --- drawing ---------------------------------------------------------------------------------------------

def gradient(width: int, height: int, top: tuple, bottom: tuple) -> Image.Image:
    column = Image.new("RGB", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((width, height))


def sun(draw: ImageDraw.ImageDraw, cx: float, cy: float, r: float):
    for i in range(12):
        a = i * math.pi / 6
        inner, outer = r * 1.25, r * 1.7
        w = r * 0.16
        p = [(cx + math.cos(a) * inner - math.sin(a) * w, cy + math.sin(a) * inner + math.cos(a) * w),
             (cx + math.cos(a) * outer, cy + math.sin(a) * outer),
             (cx + math.cos(a) * inner + math.sin(a) * w, cy + math.sin(a) * inner - math.cos(a) * w)]
        draw.polygon(p, fill=(255, 205, 60))
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(255, 214, 70), outline=(245, 170, 40), width=max(1, int(r / 12)))
    # A smile, so the sun is a friend.
    eye = r * 0.12
    for ex in (cx - r * 0.35, cx + r * 0.35):
        draw.ellipse([ex - eye, cy - r * 0.25 - eye, ex + eye, cy - r * 0.25 + eye], fill=INK)
    draw.arc([cx - r * 0.5, cy - r * 0.3, cx + r * 0.5, cy + r * 0.5], 20, 160, fill=INK, width=max(1, int(r / 10)))


def cloud(draw: ImageDraw.ImageDraw, cx: float, cy: float, s: float):
    for dx, dy, r in ((-0.9, 0.15, 0.55), (-0.3, -0.2, 0.7), (0.45, -0.05, 0.6), (1.0, 0.2, 0.45)):
        draw.ellipse([cx + (dx - r) * s, cy + (dy - r) * s, cx + (dx + r) * s, cy + (dy + r) * s], fill=WHITE)
    draw.rectangle([cx - 0.9 * s, cy + 0.1 * s, cx + 1.0 * s, cy + 0.65 * s], fill=WHITE)


def flower(draw: ImageDraw.ImageDraw, cx: float, cy: float, r: float, colour: tuple):
    draw.line([cx, cy, cx, cy + r * 3], fill=(60, 140, 60), width=max(1, int(r / 3)))
    for i in range(5):
        a = i * 2 * math.pi / 5
        px, py = cx + math.cos(a) * r, cy + math.sin(a) * r
        draw.ellipse([px - r * 0.7, py - r * 0.7, px + r * 0.7, py + r * 0.7], fill=colour)
    draw.ellipse([cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55], fill=(255, 220, 80))


def note(draw: ImageDraw.ImageDraw, x: float, y: float, s: float, colour: tuple):
    """An eighth note: the song's picture of music."""
    draw.ellipse([x - s * 0.45, y - s * 0.32, x + s * 0.45, y + s * 0.32], fill=colour)
    draw.line([x + s * 0.4, y, x + s * 0.4, y - s * 1.6], fill=colour, width=max(1, int(s * 0.14)))
    draw.polygon([(x + s * 0.4, y - s * 1.6), (x + s * 1.0, y - s * 1.2), (x + s * 1.0, y - s * 0.95),
                  (x + s * 0.4, y - s * 1.3)], fill=colour)


def star(draw: ImageDraw.ImageDraw, cx: float, cy: float, r: float, colour: tuple):
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        points.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    draw.polygon(points, fill=colour)


def hills(draw: ImageDraw.ImageDraw, width: int, height: int, top: float):
    """Two rolling green hills across the bottom, from `top` (a fraction of the height) down."""
    h = height
    draw.ellipse([-0.3 * width, top * h, 0.75 * width, (top + 0.9) * h], fill=(120, 200, 100))
    draw.ellipse([0.35 * width, (top + 0.06) * h, 1.3 * width, (top + 1.0) * h], fill=(95, 180, 85))
    draw.rectangle([0, (top + 0.25) * h, width, h], fill=(95, 180, 85))


def rounded_card(draw: ImageDraw.ImageDraw, box, radius: float, fill=WHITE, outline=None, width: int = 0):
    draw.rounded_rectangle(box, radius=radius, fill=fill, outline=outline, width=width)


def text_size(text: str, f: ImageFont.FreeTypeFont) -> tuple[int, int, int, int]:
    return f.getbbox(text)


def outlined_text(draw: ImageDraw.ImageDraw, xy, text: str, f, fill, outline=WHITE, stroke: int = 0, anchor="ls"):
    draw.text(xy, text, font=f, fill=fill, stroke_width=stroke, stroke_fill=outline, anchor=anchor)


def letter_sprites(text: str, f, stroke: int, colours=LETTER_COLOURS, shadow: int = 0):
    """Each letter of a title as its own picture with a white outline and a soft shadow, with the x offset of
    its pen position from the start of the text and the baseline's offset inside the picture."""
    sprites = []
    ascent, descent = f.getmetrics()
    height = ascent + descent + 2 * stroke + shadow
    pen = 0.0
    k = 0
    for ch in text:
        advance = f.getlength(ch)
        if ch != " ":
            w = int(advance + 2 * stroke + shadow + f.size * 0.2)
            img = Image.new("RGBA", (w, height), (0, 0, 0, 0))
            d = ImageDraw.Draw(img)
            base = (stroke + f.size * 0.1, stroke + ascent)
            if shadow:
                d.text((base[0] + shadow, base[1] + shadow), ch, font=f, fill=(0, 0, 0, 70), anchor="ls",
                       stroke_width=stroke, stroke_fill=(0, 0, 0, 70))
            d.text(base, ch, font=f, fill=colours[k % len(colours)], anchor="ls", stroke_width=stroke,
                   stroke_fill=WHITE)
            sprites.append((img, pen - stroke - f.size * 0.1, stroke + ascent))
            k += 1
        pen += advance
    return sprites, pen


def word_card(text: str, size: tuple[int, int], colour: tuple) -> Image.Image:
    """A word with no picture yet: the word itself, large, on a rounded card of the lesson's colour."""
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(w, h) * 0.18, fill=colour + (255,))
    f = fit_font(text, w * 0.8, h * 0.6)
    d.text((w / 2, h / 2), text, font=f, fill=WHITE, anchor="mm", stroke_width=max(2, f.size // 18),
           stroke_fill=tuple(int(c * 0.6) for c in colour))
    return img


def fit_font(text: str, max_width: float, max_height: float, bold: bool = True) -> ImageFont.FreeTypeFont:
    size = int(max_height)
    while size > 8:
        f = font(size, bold)
        box = f.getbbox(text)
        if box[2] - box[0] <= max_width and box[3] - box[1] <= max_height:
            return f
        size = int(size * 0.92)
    return font(8, bold)


def fit_picture(picture: Image.Image, max_w: float, max_h: float) -> Image.Image:
    picture = picture.convert("RGBA")
    box = picture.getbbox()
    if box:
        picture = picture.crop(box)
    scale = min(max_w / picture.width, max_h / picture.height)
    return picture.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))),
                          Image.LANCZOS)


def paste_centered(canvas: Image.Image, picture: Image.Image, cx: float, cy: float):
    canvas.alpha_composite(picture, (round(cx - picture.width / 2), round(cy - picture.height / 2)))


# --- music -----------------------------------------------------------------------------------------------

def render_tune(ctx: Context, abc_text: str, source: Path | str, wav: Path, seconds: float, fade: float = 0.6):
    """Renders an ABC tune to a 44.1 kHz stereo wave of exactly `seconds`, faded out at the end."""
    abc = ctx.tmp / f"{wav.stem}.abc"
    midi = ctx.tmp / f"{wav.stem}.mid"
    raw = ctx.tmp / f"{wav.stem}-raw.wav"
    abc.write_text(abc_text, encoding="utf-8")
    ctx.tool(["abc2midi", abc, "-o", midi], source)
    if not midi.exists():
        raise PackError(f"{ctx.source(source)}: abc2midi wrote no tune")
    ctx.tool(["fluidsynth", "-ni", "-q", "-F", raw, "-r", SAMPLE_RATE, "-g", "0.6", SOUND_FONT, midi], source)
    ctx.tool(["sox", raw, "-b", "16", wav, "norm", "-1", "pad", "0", f"{seconds}", "trim", "0", f"{seconds}",
              "fade", "t", "0", f"{seconds}", f"{fade}"], source)


def music_recipe() -> str:
    return f"abc2midi; fluidsynth -r {SAMPLE_RATE} -g 0.6 {SOUND_FONT}; sox norm -1 trim fade"


# --- encoding --------------------------------------------------------------------------------------------

VIDEO_OPTIONS = ["-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p"]
AUDIO_OPTIONS = ["-c:a", "aac", "-b:a", "128k", "-ar", str(SAMPLE_RATE), "-ac", "2"]


def encoding_recipe() -> str:
    return " ".join(VIDEO_OPTIONS + AUDIO_OPTIONS) + " -movflags +faststart"


def sound_mix(music_index: int, clips: list[tuple[int, float]], music_volume: float) -> str:
    """An ffmpeg filter graph: the music under the spoken clips (input index, start second), each clip where
    it belongs in time; the sum goes through a limiter so loud overlaps never clip."""
    parts = [f"[{music_index}:a]volume={music_volume}[music]"]
    labels = ["[music]"]
    for n, (index, start) in enumerate(clips):
        ms = max(0, round(start * 1000))
        parts.append(f"[{index}:a]aresample={SAMPLE_RATE},aformat=channel_layouts=stereo,adelay={ms}|{ms}[c{n}]")
        labels.append(f"[c{n}]")
    parts.append("".join(labels) + f"amix=inputs={len(labels)}:duration=first:normalize=0,"
                                   f"alimiter=limit=0.89:level=false[sound]")
    return ";".join(parts)


def encode_slides(ctx: Context, source, slides: list[tuple[Path, float]], music: Path,
                  clips: list[tuple[Path, float]], seconds: float, fps: int, out: Path, music_volume: float):
    """A slide show: each picture for its seconds (the concat demuxer), the music and the spoken clips."""
    listing = ctx.tmp / "slides.txt"
    lines = ["ffconcat version 1.0"]
    for path, duration in slides:
        lines += [f"file '{path}'", f"duration {duration:.3f}"]
    # The concat demuxer holds the last picture for its duration only when it is listed once more.
    lines.append(f"file '{slides[-1][0]}'")
    listing.write_text("\n".join(lines) + "\n")
    args = ["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "concat", "-safe", "0", "-i", listing,
            "-i", music]
    for path, _ in clips:
        args += ["-i", path]
    graph = sound_mix(1, [(2 + n, start) for n, (_, start) in enumerate(clips)], music_volume)
    args += ["-filter_complex", graph, "-map", "0:v", "-map", "[sound]", "-r", str(fps), "-vf", "format=yuv420p",
             *VIDEO_OPTIONS, "-tune", "stillimage", *AUDIO_OPTIONS, "-t", f"{seconds}", "-movflags", "+faststart",
             out]
    ctx.tool(args, source)


def encode_frames(ctx: Context, source, size: tuple[int, int], fps: int, frames, sound: Path, seconds: float,
                  out: Path):
    """An animation: `frames` yields RGB pictures of `size`, streamed to ffmpeg as raw video."""
    w, h = size
    args = ["ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24",
            "-s", f"{w}x{h}", "-r", str(fps), "-i", "-", "-i", sound, "-map", "0:v", "-map", "1:a",
            *VIDEO_OPTIONS, *AUDIO_OPTIONS, "-t", f"{seconds}", "-movflags", "+faststart", str(out)]
    try:
        process = subprocess.Popen([str(a) for a in args], stdin=subprocess.PIPE, stderr=subprocess.PIPE,
                                   cwd=ctx.tmp)
    except OSError as e:
        raise PackError(f"{ctx.source(source)}: cannot run ffmpeg: {e.strerror} (./dev deps installs it)") from None
    try:
        for frame in frames:
            process.stdin.write(frame.convert("RGB").tobytes())
        process.stdin.close()
    except BrokenPipeError:
        pass
    stderr = process.stderr.read().decode("utf-8", "replace").strip()
    if process.wait() != 0:
        raise PackError(f"{ctx.source(source)}: ffmpeg failed (exit {process.returncode}) encoding {out.name}"
                        + (f"\n{stderr[-1500:]}" if stderr else ""))
