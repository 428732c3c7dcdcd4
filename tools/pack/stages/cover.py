"""The intro's cover: a still picture per screen shape and the short title videos played before it.

  introimg/<W>x<H>.png            the cover at each candidate size (1024x768, 1280x720, 1920x1080, 2339x1080;
                                  the intro picks by screen ratio, the last two only on high-resolution screens,
                                  so they are themselves the high-resolution pictures)
  intro_cover/intro_16_9.mp4      the title bouncing in, 16:9, with a jingle
  intro_cover/intro_19_9.mp4      the same for screens wider than 16:9

The scene is laid out from the picture's height and centred, so a wider picture shows more meadow at the sides
and the title, sun and blocks are where every shape of screen sees them.
"""

from __future__ import annotations

import math
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import _media as media  # noqa: E402
from core import Context, Job  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

STAGE = "cover"

CANDIDATES = [(1024, 768), (1280, 720), (1920, 1080), (2339, 1080)]
VIDEOS = {"intro_cover/intro_16_9.mp4": (1280, 720), "intro_cover/intro_19_9.mp4": (1560, 720)}
VIDEO_SECONDS = 4.0
VIDEO_FPS = 25
DEFAULT_TITLE = "Phonics Friends"
TITLE_KEYS = ("app_name", "app_title", "title_app")
STRINGS = "strings/strings.xml"

JINGLE = """X:1
T:Intro jingle
M:4/4
L:1/8
Q:1/4=132
K:C
%%MIDI program 9
%%MIDI chordprog 0
%%MIDI gchord c
"C" C E G c e g c'2 |"G" B2 d'2 "C" [c'e'g']4 |
"""


def jobs(ctx: Context) -> list[Job]:
    strings = ctx.src / STRINGS
    inputs = [media.HERE] + ([strings] if strings.exists() else [])
    recipe = f"title from {STRINGS} {TITLE_KEYS} else {DEFAULT_TITLE!r}; {media.fonts_recipe()}"
    found = []
    for w, h in CANDIDATES:
        found.append(Job([f"introimg/{w}x{h}.png"], inputs, recipe + f"; png {w}x{h}", make_picture))
    for path, (w, h) in VIDEOS.items():
        found.append(Job([path], inputs, recipe + f"; {w}x{h} {VIDEO_FPS} fps {VIDEO_SECONDS} s; "
                         + media.music_recipe() + "; " + media.encoding_recipe(), make_video))
    return found


def app_title(ctx: Context) -> str:
    """The app's name from the base string table when it has one, else a friendly default."""
    path = ctx.src / STRINGS
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return DEFAULT_TITLE
    for key in TITLE_KEYS:
        for element in root.iter("string"):
            if element.get("name") == key and (element.text or "").strip():
                return element.text.strip()
    return DEFAULT_TITLE


# --- the scene ---------------------------------------------------------------------------------------------

def scenery(size: tuple[int, int]) -> Image.Image:
    """Sky, sun, clouds, meadow and letter blocks: everything but the title."""
    w, h = size
    img = media.gradient(w, h, (120, 200, 250), (215, 240, 255)).convert("RGBA")
    d = ImageDraw.Draw(img)
    cx = w / 2
    media.sun(d, cx - 0.5 * h, 0.13 * h, 0.065 * h)
    media.cloud(d, cx + 0.45 * h, 0.16 * h, 0.08 * h)
    media.cloud(d, cx - 0.05 * h, 0.09 * h, 0.05 * h)
    for side in (-1, 1):
        # Clouds far out show only on wide screens.
        media.cloud(d, cx + side * 0.95 * h, 0.22 * h, 0.07 * h)
    media.hills(d, w, h, 0.62)
    colours = [(233, 75, 60), (250, 200, 40), (150, 80, 200), (40, 130, 220), (230, 70, 150)]
    for i, x in enumerate(frange(cx - 1.2 * h, cx + 1.2 * h, 0.11 * h)):
        y = 0.82 * h + 0.05 * h * math.sin(i * 1.7)
        if abs(x - cx) > 0.36 * h:
            media.flower(d, x, y, 0.018 * h, colours[i % len(colours)])
    blocks(d, cx, 0.86 * h, 0.11 * h)
    return img


def frange(start: float, stop: float, step: float):
    x = start
    while x <= stop:
        yield x
        x += step


def blocks(d: ImageDraw.ImageDraw, cx: float, base: float, s: float):
    """Three toy blocks with "a", "b" and "c" on the meadow, the middle one on top."""
    f = media.font(s * 0.8)
    spots = [(cx - 0.55 * s, base, "a", (233, 75, 60)), (cx + 0.55 * s, base, "b", (40, 130, 220)),
             (cx, base - 1.0 * s, "c", (46, 170, 90))]
    for x, y, letter, colour in spots:
        box = [x - s / 2, y - s / 2, x + s / 2, y + s / 2]
        d.rounded_rectangle(box, radius=s * 0.12, fill=colour, outline=(255, 255, 255), width=max(2, int(s / 18)))
        d.rounded_rectangle([box[0] + s * 0.14, box[1] + s * 0.14, box[2] - s * 0.14, box[3] - s * 0.14],
                            radius=s * 0.08, fill=(255, 255, 255))
        d.text((x, y), letter, font=f, fill=colour, anchor="mm")


class Title:
    """The title's letters, laid out once, drawn at any moment of their bounce."""

    def __init__(self, text: str, size: tuple[int, int]):
        w, h = size
        f = media.fit_font(text, min(w * 0.86, 1.5 * h), 0.22 * h)
        self.stroke = max(3, f.size // 12)
        self.sprites, width = media.letter_sprites(text, f, self.stroke, shadow=max(2, f.size // 20))
        self.left = (w - width) / 2
        self.baseline = 0.44 * h
        self.height = h

    def draw(self, canvas: Image.Image, t: float | None = None):
        """t: seconds since the video started (None: every letter at rest, as on the still cover)."""
        for n, (img, dx, base) in enumerate(self.sprites):
            offset, scale = (0.0, 1.0) if t is None else bounce(t - 0.15 - n * 0.11)
            if scale <= 0:
                continue
            piece = img if scale == 1.0 else img.resize(
                (max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.BILINEAR)
            x = self.left + dx + (img.width - piece.width) / 2
            y = self.baseline - base * scale - offset * self.height
            canvas.alpha_composite(piece, (round(x), round(y)))


def bounce(t: float) -> tuple[float, float]:
    """A letter's height above its place (in screen heights) and its scale, t seconds after it starts to fall:
    it drops in 0.35 s, squashes a little on landing and settles."""
    if t < 0:
        return 0.0, 0.0
    fall = 0.35
    if t < fall:
        u = t / fall
        return 0.5 * (1 - u * u), 0.6 + 0.4 * u
    u = t - fall
    if u < 0.4:
        return 0.04 * abs(math.sin(u / 0.4 * math.pi)) * (1 - u / 0.4), 1.0 + 0.08 * math.sin(u / 0.4 * math.pi)
    return 0.0, 1.0


def sparkles(canvas: Image.Image, size: tuple[int, int], t: float):
    """Stars that twinkle round the title once every letter has landed."""
    w, h = size
    d = ImageDraw.Draw(canvas)
    spots = [(-0.7, 0.42), (0.62, 0.27), (-0.45, 0.55), (0.5, 0.56), (0.05, 0.19)]
    for n, (fx, fy) in enumerate(spots):
        phase = t - 2.0 - n * 0.15
        if phase <= 0:
            continue
        r = 0.035 * h * (0.6 + 0.4 * abs(math.sin(phase * 5)))
        media.star(d, w / 2 + fx * h, fy * h, r, (255, 220, 60))


def make_picture(ctx: Context, job: Job):
    w, h = (int(v) for v in job.outputs[0].split("/")[1][: -len(".png")].split("x"))
    img = scenery((w, h))
    Title(app_title(ctx), (w, h)).draw(img)
    sparkles(img, (w, h), 10.0)
    img.convert("RGB").save(ctx.output(job.outputs[0]), optimize=True)


def make_video(ctx: Context, job: Job):
    size = VIDEOS[job.outputs[0]]
    background = scenery(size)
    title = Title(app_title(ctx), size)
    jingle = ctx.tmp / "jingle.wav"
    media.render_tune(ctx, JINGLE, media.HERE, jingle, VIDEO_SECONDS)

    def frames():
        for n in range(round(VIDEO_SECONDS * VIDEO_FPS)):
            t = n / VIDEO_FPS
            frame = background.copy()
            title.draw(frame, t)
            sparkles(frame, size, t)
            yield frame

    media.encode_frames(ctx, media.HERE, size, VIDEO_FPS, frames(), jingle, VIDEO_SECONDS,
                        ctx.output(job.outputs[0]))
