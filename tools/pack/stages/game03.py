"""The balloon game's texts: the family a lesson looks for, each word on its balloon, and the word shown once
it is found. Letters are Andika (a font for beginning readers) with a white outline.

  game/03/game03_main_txt_%02d.png      the family after a blank ("_an"), by sub-index + 1; for the "ch"
                                        lesson 06 is "_ch" (crunch, munch) and 06_02 is "ch_" (choo, chomp)
  game/03/game03_txt_%02d.png           a balloon's word (word number + 1): its picture above, the word below
  game/03/game03_txt2_%02d.png          the found word: its picture beside it, the family in blue and the rest
                                        in red, as the word bubble game colours them

The pictures are the words stage's drawings (assets/words.tsv); the "ox" lesson's second fox and second box
get pictures of their own, so two turns with the same word still look different.
"""

from __future__ import annotations

import importlib.util
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from core import Context, Job, PackError

STAGE = "game03"

FONT_FILE = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
FAMILY_COLOUR = "#1e5bd6"
PIECE_COLOUR = "#e8322a"
BALLOON_TEXT_COLOUR = "#1d2b53"
OUTLINE = "#ffffff"

WORDS = ("can|van|fan|pan|sad|bad|glad|dad|zip|ship|sip|tip|fox|box|fox|box|zoo|moo|boo|too|"
         "choo|crunch|munch|chomp").split("|")
FAMILIES = ["an", "ad", "ip", "ox", "oo", "ch"]
# Word numbers whose picture differs from the word's own in assets/words.tsv.
OWN_PICTURES = {14: "emoji:🌳@0.5,0.4,0.8 + emoji:🦊@0.5,0.72,0.5", 15: "emoji:🎁"}

# Sizes in points of the 768-point stage; pictures are drawn at twice that for res-ipadhd/.
BALLOON_SIZE = (132, 132)
BALLOON_PICTURE = 84
BALLOON_FONT = 40
SHOWN_SIZE = (400, 140)
SHOWN_PICTURE = 124
SHOWN_FONT = 84
FAMILY_SIZE = (300, 130)
FAMILY_FONT = 100
BLANK_WIDTH = 64


def jobs(ctx: Context) -> list[Job]:
    table = ctx.src / "words.tsv"
    words = load_words_stage()
    pictures = {word: picture for _, word, picture in words.read_pictures(table)} if table.exists() else {}
    found = []
    for number, word in enumerate(WORDS):
        picture = OWN_PICTURES.get(number, pictures.get(word))
        if not picture:
            raise PackError(f"{ctx.source(table)}: the balloon game's word {word!r} has no picture there")
        layers = words.parse(picture, f"{STAGE} word {number}")
        inputs = sorted({p for layer in layers for p in words.layer_inputs(ctx, layer)})
        family = FAMILIES[number // 4]
        found.append(job(f"game/03/game03_txt_{number + 1:02d}", inputs, f"balloon {word} {picture}",
                         lambda c, w=word, p=picture: balloon_word(c, w, p)))
        found.append(job(f"game/03/game03_txt2_{number + 1:02d}", inputs, f"shown {word} {family} {picture}",
                         lambda c, w=word, f=family, p=picture: shown_word(c, w, f, p)))
    for sub, family in enumerate(FAMILIES):
        found.append(job(f"game/03/game03_main_txt_{sub + 1:02d}", [], f"family _{family}",
                         lambda c, f=family: family_text(f, blank_first=True)))
    found.append(job("game/03/game03_main_txt_06_02", [], "family ch_",
                     lambda c: family_text("ch", blank_first=False)))
    return found


def job(base: str, inputs: list[Path], recipe: str, draw) -> Job:
    """One picture at 2x; the 1x one is the same picture halved."""
    def run(ctx: Context, j: Job):
        big = draw(ctx)
        big.save(ctx.output(j.outputs[1]))
        big.resize((big.width // 2, big.height // 2), Image.LANCZOS).save(ctx.output(j.outputs[0]))
    return Job([f"{base}.png", f"res-ipadhd/{base}.png"], inputs, f"{recipe} | {FONT_FILE}", run)


# --- drawing -------------------------------------------------------------------------------------------------

def font(points: float) -> ImageFont.FreeTypeFont:
    try:
        return ImageFont.truetype(FONT_FILE, round(points * 2))
    except OSError as e:
        raise PackError(f"cannot open {FONT_FILE} ({e}); ./dev deps installs fonts-sil-andika")


def word_picture(ctx: Context, picture: str, side: int) -> Image.Image:
    words = load_words_stage()
    master = Image.new("RGBA", (words.MASTER, words.MASTER), (0, 0, 0, 0))
    for kind, what, box in words.parse(picture, STAGE):
        drawn = words.draw_layer(ctx, kind, what, STAGE)
        x, y, size = box if box else (0.5, 0.5, 0.9 if kind != "svg" else 1.0)
        drawn = words.fit(drawn, max(1, round(size * words.MASTER)))
        master.alpha_composite(drawn, (round(x * words.MASTER - drawn.width / 2),
                                       round(y * words.MASTER - drawn.height / 2)))
    return master.resize((side, side), Image.LANCZOS)


def fitted_font(parts: list[str], points: float, width: float) -> ImageFont.FreeTypeFont:
    """The font at `points`, smaller when the text would be wider than `width` (points)."""
    f = font(points)
    wide = sum(f.getlength(p) for p in parts) / 2
    if wide > width:
        f = font(points * width / wide)
    return f


def draw_parts(image: Image.Image, parts: list[tuple[str, str]], f: ImageFont.FreeTypeFont, centre_x: float,
               baseline: float, outline: int):
    """Coloured pieces of one word side by side, centred at centre_x, on one baseline (pixels)."""
    draw = ImageDraw.Draw(image)
    total = sum(f.getlength(text) for text, _ in parts)
    x = centre_x - total / 2
    for text, colour in parts:
        draw.text((x, baseline), text, font=f, fill=colour, anchor="ls", stroke_width=outline, stroke_fill=OUTLINE)
        x += f.getlength(text)


def balloon_word(ctx: Context, word: str, picture: str) -> Image.Image:
    w, h = BALLOON_SIZE[0] * 2, BALLOON_SIZE[1] * 2
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    side = BALLOON_PICTURE * 2
    image.alpha_composite(word_picture(ctx, picture, side), ((w - side) // 2, 0))
    f = fitted_font([word], BALLOON_FONT, BALLOON_SIZE[0] - 8)
    draw_parts(image, [(word, BALLOON_TEXT_COLOUR)], f, w / 2, h - 16, 6)
    return image


def split_word(word: str, family: str) -> list[tuple[str, str]]:
    """The word's pieces: the family in blue, the rest in red ("ch" may stand first or last)."""
    at = word.rfind(family) if not word.startswith(family) else 0
    if at < 0:
        return [(word, PIECE_COLOUR)]
    parts = [(word[:at], PIECE_COLOUR), (family, FAMILY_COLOUR), (word[at + len(family):], PIECE_COLOUR)]
    return [(text, colour) for text, colour in parts if text]


def shown_word(ctx: Context, word: str, family: str, picture: str) -> Image.Image:
    w, h = SHOWN_SIZE[0] * 2, SHOWN_SIZE[1] * 2
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    side = SHOWN_PICTURE * 2
    gap = 24
    parts = split_word(word, family)
    f = fitted_font([p for p, _ in parts], SHOWN_FONT, SHOWN_SIZE[0] - SHOWN_PICTURE - gap / 2 - 8)
    text = sum(f.getlength(p) for p, _ in parts)
    # Picture and word together, centred.
    left = (w - (side + gap + text)) / 2
    image.alpha_composite(word_picture(ctx, picture, side), (round(left), (h - side) // 2))
    draw_parts(image, parts, f, left + side + gap + text / 2, h * 0.72, 10)
    return image


def family_text(family: str, blank_first: bool) -> Image.Image:
    w, h = FAMILY_SIZE[0] * 2, FAMILY_SIZE[1] * 2
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    f = font(FAMILY_FONT)
    letters = f.getlength(family)
    blank = BLANK_WIDTH * 2
    gap = 16
    total = letters + gap + blank
    left = (w - total) / 2
    baseline = h * 0.74
    letters_x = left + blank + gap if blank_first else left
    blank_x = left if blank_first else left + letters + gap
    draw = ImageDraw.Draw(image)
    draw.text((letters_x, baseline), family, font=f, fill=FAMILY_COLOUR, anchor="ls", stroke_width=12,
              stroke_fill=OUTLINE)
    # The blank is where the child's word begins or ends: a red bar on the baseline.
    draw.rounded_rectangle((blank_x, baseline - 6, blank_x + blank, baseline + 16), radius=10, fill=PIECE_COLOUR,
                           outline=OUTLINE, width=6)
    return image


_words = None


def load_words_stage():
    global _words
    if _words is None:
        path = Path(__file__).with_name("words.py")
        spec = importlib.util.spec_from_file_location("pack_stage_words_for_game03", path)
        _words = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(_words)
    return _words
