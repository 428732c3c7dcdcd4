"""The word bubble game's pictures and question cards, drawn here as SVG and rendered at both densities.

Letters are Andika (a font for beginning readers): the word family in blue, the pieces that complete it in red,
each with a white outline so they read on any background. Every text picture has the same height and baseline,
so a piece and a family put side by side line up as one word. The question card of each lesson is a layout
placed from the measured width of its family picture.
"""

from __future__ import annotations

import json
import math
from pathlib import Path

from core import Context, Job

STAGE = "game_words"

FONT_FILE = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
FONT_FAMILY = "Andika"
FONT_SIZE = 145
TEXT_HEIGHT = 176
BASELINE = 130
TEXT_PAD = 8
OUTLINE = 12
FAMILY_COLOUR = "#1e5bd6"
PIECE_COLOUR = "#e8322a"
FAMILY_SCALE = 0.7  # the card shows the family at this scale; the game scales pieces to match
CARD_Y = 40

# By menu index: family, pieces, placement (-1 piece first, 1 family first, 0 either side).
LESSONS = [
    ("at", "c/m/h/p", -1), ("ap", "t/c/l/cl", -1), ("an", "v/c/f/p", -1), ("am", "p/j/h/y", -1),
    ("ad", "s/b/gl/d", -1), ("en", "h/d/p/t", -1), ("et", "m/v/p/w", -1), ("ig", "p/b/f/w", -1),
    ("in", "b/p/t/f", -1), ("ip", "z/sh/s/t", -1), ("og", "d/fr/l/h", -1), ("op", "p/h/st/t", -1),
    ("ox", "b/f/ff/bb", -1), ("ug", "b/r/m/p", -1), ("un", "f/r/s/b", -1), ("ut", "n/h/sh/c", -1),
    ("ee", "b/t/tr/s", -1), ("oo", "z/m/c/b", -1), ("sh", "fi/di/wi/pu", -1), ("ng", "so/spri/ki/ri", -1),
    ("ck", "clo/du/lo/ro", -1), ("ch", "oo/crun/mun/omp", 0), ("th", "mou/tee/umb/igh", 0),
    ("wh", "ite/ale/eel/istle", 1),
]

# Five colour themes (index mod 5 + 1): water top, water bottom, accent, and the four balls' hues.
THEMES = {
    1: ("#7fd3ff", "#1f7fd1", "#0b5fa8", ["#ff8a80", "#ffd54f", "#a5d6a7", "#ce93d8"]),
    2: ("#8ff0d2", "#16a08a", "#0d7a66", ["#ffab91", "#fff176", "#90caf9", "#f48fb1"]),
    3: ("#ffe9a0", "#ff9e40", "#d86a0c", ["#80deea", "#c5e1a5", "#b39ddb", "#f8bbd0"]),
    4: ("#ffd1ec", "#ee6fb0", "#b83f80", ["#81d4fa", "#fff59d", "#a5d6a7", "#ffcc80"]),
    5: ("#d9c8ff", "#7b5cd6", "#5236a8", ["#ffe082", "#80cbc4", "#ef9a9a", "#90caf9"]),
}

BLANK_WIDTH = 112
# The blank is drawn at the family's scale and reaches over the family picture's empty margin, so the piece
# lands right beside the letters.
BLANK_OVERLAP = 5


def jobs(ctx: Context) -> list[Job]:
    found: list[Job] = []
    for index, (family, pieces, mode) in enumerate(LESSONS):
        lesson = index + 1
        found.append(text_job(f"game_words/{lesson:02d}_{family}", family, FAMILY_COLOUR))
        for piece in pieces.split("/"):
            # "ff" and "bb" of lesson 13 are pictures of their own that show the one letter of their word.
            shown = {"ff": "f", "bb": "b"}.get(piece, piece) if family == "ox" else piece
            found.append(text_job(f"game_words/{lesson:02d}_{family}_{piece}", shown, PIECE_COLOUR))
        found.append(Job([f"game_words/q_{lesson}_{family}.ccbi"], [], f"card v5 {FONT_SIZE} {TEXT_PAD} {BLANK_OVERLAP} {mode}",
                         lambda c, j, f=family, m=mode: write_card(c, j, f, m)))
    for theme in THEMES:
        found.append(svg_job(f"game_words/w_{theme}_bg", lambda t=theme: background_svg(t)))
        found.append(svg_job(f"game_words/{theme:02d}_", lambda t=theme: blank_svg(t)))
        for ball in range(1, 5):
            found.append(svg_job(f"game_words/w_{theme}_bubble_{ball:02d}", lambda t=theme, b=ball: ball_svg(t, b)))
    found.append(svg_job("game_words/bubble_ring", bubble_ring_svg))
    for name, svg in (("btn_prev", arrow_svg(False, False)), ("btn_prev_t", arrow_svg(False, True)),
                      ("btn_next", arrow_svg(True, False)), ("btn_next_t", arrow_svg(True, True))):
        found.append(svg_job(f"game_words/{name}", lambda s=svg: s))
    return found


# --- rendering -----------------------------------------------------------------------------------------------

def svg_job(base: str, make_svg) -> Job:
    svg = make_svg()
    return Job([f"{base}.png", f"res-ipadhd/{base}.png"], [], "rsvg-convert 1x 2x; " + svg, render(svg))


def render(svg: str):
    def run(ctx: Context, job: Job):
        source = ctx.tmp / "picture.svg"
        source.write_text(svg, encoding="utf-8")
        width, height = svg_size(svg)
        for output, scale in zip(job.outputs, (1, 2)):
            ctx.tool(["rsvg-convert", "-w", round(width * scale), "-h", round(height * scale), "-o",
                      ctx.output(output), source], source)
    return run


def svg_size(svg: str) -> tuple[float, float]:
    head = svg[: svg.index(">")]
    def attribute(name):
        start = head.index(f'{name}="') + len(name) + 2
        return float(head[start: head.index('"', start)])
    return attribute("width"), attribute("height")


_font = None


def text_width(text: str) -> float:
    global _font
    if _font is None:
        from PIL import ImageFont
        _font = ImageFont.truetype(FONT_FILE, FONT_SIZE)
    return _font.getlength(text)


def text_picture_width(text: str) -> int:
    return math.ceil(text_width(text)) + 2 * TEXT_PAD


def text_svg(text: str, colour: str) -> str:
    width = text_picture_width(text)
    x = TEXT_PAD
    common = (f'x="{x}" y="{BASELINE}" font-family="{FONT_FAMILY}" font-weight="bold" font-size="{FONT_SIZE}"')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{TEXT_HEIGHT}">'
            f'<text {common} dx="3" dy="5" fill="#000" fill-opacity="0.18" stroke="#000" stroke-opacity="0.18" '
            f'stroke-width="{OUTLINE}" stroke-linejoin="round">{text}</text>'
            f'<text {common} fill="#fff" stroke="#fff" stroke-width="{OUTLINE}" stroke-linejoin="round">{text}</text>'
            f'<text {common} fill="{colour}">{text}</text></svg>')


def text_job(base: str, text: str, colour: str) -> Job:
    return svg_job(base, lambda: text_svg(text, colour))


# --- question cards ------------------------------------------------------------------------------------------

def write_card(ctx: Context, job: Job, family: str, mode: int):
    """The family at 0.7 with its blank(s) beside it, touching edge to edge, around the card's origin."""
    shown = text_picture_width(family) * FAMILY_SCALE
    blank_half = BLANK_WIDTH * FAMILY_SCALE / 2 - BLANK_OVERLAP
    children = []
    if mode == -1:
        word_x, blanks = shown / 2, [("spBlank", -blank_half)]
    elif mode == 1:
        word_x, blanks = -shown / 2, [("spBlank", blank_half)]
    else:
        word_x, blanks = 0.0, [("spBlankLeft", -shown / 2 - blank_half), ("spBlankRight", shown / 2 + blank_half)]
    word_x = round(word_x, 1)
    for name, x in blanks:
        children.append({"class": "Sprite", "member": f"@tag({name})",
                         "properties": {"picture": "game_words/01_.png", "position": [round(x, 1), CARD_Y],
                                        "scale": FAMILY_SCALE}})
    children.append({"class": "Sprite", "member": "@tag(spWord)",
                     "properties": {"picture": f"game_words/{LESSONS_BY_FAMILY[family]:02d}_{family}.png",
                                    "position": [word_x, CARD_Y], "scale": FAMILY_SCALE}})
    card = {
        "version": 1,
        "root": {
            "class": "Node", "member": "@tag(card)",
            "properties": {"anchor": [0.5, 0.5], "cascadeOpacity": True},
            "animations": {"start": {
                "scale": [{"time": 0, "value": 0.2, "easing": "backOut"}, {"time": 0.5, "value": 1.0}],
                "opacity": [{"time": 0, "value": 0}, {"time": 0.3, "value": 255}]}},
            "children": children,
        },
        "timelines": [{"name": "start", "length": 0.5}],
    }
    ctx.output(job.outputs[0]).write_text(json.dumps(card, indent=1) + "\n", encoding="utf-8")


LESSONS_BY_FAMILY = {family: i + 1 for i, (family, _, _) in enumerate(LESSONS)}


# --- pictures ------------------------------------------------------------------------------------------------

def background_svg(theme: int) -> str:
    top, bottom, accent, hues = THEMES[theme]
    w, h = 1366, 768
    rays = "".join(
        f'<polygon points="{x},0 {x + 120},0 {x + 320},{h} {x + 160},{h}" fill="#fff" fill-opacity="0.10"/>'
        for x in (80, 420, 760, 1100))
    little = "".join(
        f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#fff" fill-opacity="0.25" stroke="#fff" stroke-opacity="0.7" '
        f'stroke-width="3"/>'
        for cx, cy, r in ((70, 120, 16), (120, 220, 9), (1290, 160, 20), (1230, 260, 10), (640, 90, 8),
                          (980, 70, 12), (300, 600, 10), (1080, 560, 14)))
    weeds = "".join(
        f'<path d="M{x},{h} C{x - 40},{h - 90} {x + 40},{h - 150} {x},{h - height} " fill="none" '
        f'stroke="{c}" stroke-width="22" stroke-linecap="round"/>'
        for x, height, c in ((60, 230, "#4caf50"), (110, 170, "#66bb6a"), (1300, 250, "#43a047"),
                             (1250, 160, "#81c784"), (460, 110, "#66bb6a"), (930, 130, "#4caf50")))
    sand = (f'<path d="M0,{h - 70} C200,{h - 110} 400,{h - 40} 683,{h - 80} S1100,{h - 120} 1366,{h - 70} '
            f'L1366,{h} L0,{h} Z" fill="#ffe0a3"/>'
            f'<path d="M0,{h - 40} C250,{h - 70} 500,{h - 20} 760,{h - 45} S1150,{h - 70} 1366,{h - 35} '
            f'L1366,{h} L0,{h} Z" fill="#ffcf7a"/>')
    shells = (f'<circle cx="300" cy="{h - 30}" r="14" fill="#ff8a80"/><circle cx="1050" cy="{h - 28}" r="12" '
              f'fill="#fff59d"/><path d="M820,{h - 24} l14,-26 l14,26 z" fill="#f48fb1"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
            f'<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff" '
            f'stop-opacity="0.55"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#g)"/>{rays}'
            f'<ellipse cx="683" cy="{h / 2 - CARD_Y}" rx="520" ry="200" fill="url(#glow)"/>'
            f'{little}{weeds}{sand}{shells}</svg>')


def blank_svg(theme: int) -> str:
    accent = THEMES[theme][2]
    w, h = BLANK_WIDTH, TEXT_HEIGHT
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
            f'<rect x="8" y="14" width="{w - 16}" height="{h - 28}" rx="22" fill="#fff" fill-opacity="0.75" '
            f'stroke="{accent}" stroke-width="6" stroke-dasharray="16 10"/>'
            f'<text x="{w / 2}" y="{h / 2 + 22}" text-anchor="middle" font-family="{FONT_FAMILY}" '
            f'font-weight="bold" font-size="64" fill="{accent}" fill-opacity="0.55">?</text></svg>')


def ball_svg(theme: int, ball: int) -> str:
    hue = THEMES[theme][3][ball - 1]
    s = 250
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}">'
            f'<defs><radialGradient id="b" cx="0.45" cy="0.4" r="0.6"><stop offset="0" stop-color="#fff"/>'
            f'<stop offset="0.55" stop-color="#fff" stop-opacity="0.95"/><stop offset="1" stop-color="{hue}"/>'
            f'</radialGradient></defs>'
            f'<circle cx="125" cy="125" r="116" fill="url(#b)" stroke="{hue}" stroke-width="8"/>'
            f'<ellipse cx="82" cy="62" rx="34" ry="18" transform="rotate(-30 82 62)" fill="#fff" '
            f'fill-opacity="0.9"/>'
            f'<circle cx="188" cy="186" r="9" fill="#fff" fill-opacity="0.8"/></svg>')


def bubble_ring_svg() -> str:
    s = 240
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}">'
            f'<defs><radialGradient id="r" cx="0.5" cy="0.5" r="0.5"><stop offset="0.7" stop-color="#fff" '
            f'stop-opacity="0.35"/><stop offset="0.93" stop-color="#b3e5fc" stop-opacity="0.8"/>'
            f'<stop offset="1" stop-color="#fff" stop-opacity="0.9"/></radialGradient>'
            f'<linearGradient id="rim" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f8bbd0"/>'
            f'<stop offset="0.5" stop-color="#b2ebf2"/><stop offset="1" stop-color="#fff59d"/></linearGradient>'
            f'</defs><circle cx="120" cy="120" r="112" fill="url(#r)" stroke="url(#rim)" stroke-width="7"/>'
            f'<path d="M52,84 A76,76 0 0 1 104,40" fill="none" stroke="#fff" stroke-width="12" '
            f'stroke-linecap="round"/><circle cx="176" cy="180" r="8" fill="#fff"/></svg>')


def arrow_svg(pointing_right: bool, pressed: bool) -> str:
    w, h = 110, 120
    fill = "#1e88e5" if not pressed else "#1565c0"
    body = f'<circle cx="55" cy="{60 + (4 if pressed else 0)}" r="50" fill="{fill}" stroke="#fff" stroke-width="7"/>'
    shadow = '<circle cx="55" cy="66" r="50" fill="#000" fill-opacity="0.2"/>' if not pressed else ""
    arrow = "M40,35 L75,60 L40,85 Z" if pointing_right else "M70,35 L35,60 L70,85 Z"
    dy = 4 if pressed else 0
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">{shadow}{body}'
            f'<path d="{arrow}" transform="translate(0,{dy})" fill="#fff" stroke="#fff" stroke-width="8" '
            f'stroke-linejoin="round"/></svg>')
