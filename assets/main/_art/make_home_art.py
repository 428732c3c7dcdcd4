#!/usr/bin/python3
"""Writes the SVG sources of the home screen's pictures into assets/main/ (run by hand after a change here;
the pack renders the SVGs). Pictures of things come from Noto Color Emoji, embedded as PNG; the rest is drawn.

    /usr/bin/python3 assets/main/_art/make_home_art.py
"""

import base64
import io
import math
import random
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

MAIN = Path(__file__).resolve().parent.parent
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
FONT = "Andika"

# Lesson: family, the picture of one of its words, the lesson's game kind.
LESSONS = [
    ("at", "\U0001F431", 3), ("ap", "\U0001F9E2", 4), ("an", "\U0001F690", 5), ("am", "\U0001F356", 6),
    ("ad", "\U0001F468", 5), ("en", "\U0001F414", 3), ("et", "\U0001F4A7", 4), ("ig", "\U0001F437", 6),
    ("in", "\U0001F4CC", 3), ("ip", "\U0001F6A2", 5), ("og", "\U0001F436", 6), ("op", "\U0001F6D1", 4),
    ("ox", "\U0001F98A", 5), ("ug", "\U0001F41B", 6), ("un", "\U0001F31E", 3), ("ut", "\U0001F95C", 6),
    ("ee", "\U0001F41D", 4), ("oo", "\U0001F42E", 5), ("sh", "\U0001F41F", 4), ("ng", "\U0001F48D", 6),
    ("ck", "\U0001F986", 3), ("ch", "\U0001F682", 5), ("th", "\U0001F44D", 4), ("wh", "\U0001F433", 3),
]
GAME_PICTURES = {3: "\U0001F579\uFE0F", 4: "\U0001F309", 5: "\U0001F388", 6: "\U0001F3A2"}
PALETTE = [
    ("#ff7a59", "#ffd3c4"), ("#ffb400", "#ffe9a8"), ("#4cc36b", "#c9f2d3"), ("#3aa7f0", "#c7e7fd"),
    ("#a678ea", "#e7dafb"), ("#ff6fa8", "#ffd5e6"),
]
VOWELS = {"a": "#ff7a59", "e": "#4cc36b", "i": "#3aa7f0", "o": "#ffb400", "u": "#a678ea"}


def emoji_png(text: str, size: int) -> str:
    font = ImageFont.truetype(EMOJI_FONT, 109)
    canvas = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((20, 20), text, font=font, embedded_color=True)
    picture = canvas.crop(canvas.getbbox())
    scale = size / max(picture.size)
    picture = picture.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))),
                             Image.LANCZOS)
    out = io.BytesIO()
    picture.save(out, "PNG")
    return picture.size, base64.b64encode(out.getvalue()).decode("ascii")


def emoji_image(text: str, cx: float, cy: float, size: int) -> str:
    """An <image> of the emoji centred at (cx, cy), its longer side `size` points (drawn at twice that)."""
    (w, h), data = emoji_png(text, size * 2)
    w, h = w / 2, h / 2
    return (f'<image x="{cx - w / 2:.1f}" y="{cy - h / 2:.1f}" width="{w:.1f}" height="{h:.1f}" '
            f'href="data:image/png;base64,{data}"/>')


def svg(width: float, height: float, body: str, defs: str = "") -> str:
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def write(name: str, text: str):
    (MAIN / name).write_text(text)


def text(x, y, size, content, fill, weight="bold", stroke=None, anchor="middle"):
    outline = f' stroke="{stroke}" stroke-width="{size / 10:.1f}" paint-order="stroke"' if stroke else ""
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{fill}"{outline}>{content}</text>')


# --- the landscape ------------------------------------------------------------------------------------------

def sky():
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#5ec8ff"/><stop offset="0.7" stop-color="#bdeaff"/>'
            '<stop offset="1" stop-color="#eafaff"/></linearGradient>'
            '<radialGradient id="sun"><stop offset="0" stop-color="#fff6b0"/>'
            '<stop offset="0.6" stop-color="#ffd93b"/><stop offset="1" stop-color="#ffd93b" stop-opacity="0"/>'
            '</radialGradient>')
    rays = "".join(
        f'<line x1="{990 + 70 * math.cos(a):.1f}" y1="{120 + 70 * math.sin(a):.1f}" '
        f'x2="{990 + 105 * math.cos(a):.1f}" y2="{120 + 105 * math.sin(a):.1f}" stroke="#ffd93b" '
        f'stroke-width="10" stroke-linecap="round"/>' for a in [i * math.pi / 6 for i in range(12)])
    body = (f'<rect width="1400" height="768" fill="url(#sky)"/>'
            f'<circle cx="990" cy="120" r="95" fill="url(#sun)"/>{rays}'
            f'<circle cx="990" cy="120" r="58" fill="#ffe14d"/>'
            f'<circle cx="972" cy="110" r="7" fill="#6b4a1e"/><circle cx="1008" cy="110" r="7" fill="#6b4a1e"/>'
            f'<path d="M970 134 Q990 152 1010 134" stroke="#6b4a1e" stroke-width="6" fill="none" '
            f'stroke-linecap="round"/>')
    write("bg_sky.svg", svg(1400, 768, body, defs))


def hill_path(width, base, amplitude, waves, phase):
    points = []
    for i in range(0, 201):
        x = width * i / 200
        y = base - amplitude * (0.6 * math.sin(2 * math.pi * waves * i / 200 + phase)
                                + 0.4 * math.sin(2 * math.pi * waves * 2.3 * i / 200 + phase * 1.7))
        points.append(f"{x:.1f},{y:.1f}")
    return f"M0,420 L{' L'.join(points)} L{width},420 Z"


def tree(x, y, scale, leaf):
    return (f'<g transform="translate({x},{y}) scale({scale})">'
            f'<rect x="-9" y="-70" width="18" height="72" rx="6" fill="#8a5a2b"/>'
            f'<circle cx="0" cy="-95" r="42" fill="{leaf}"/><circle cx="-28" cy="-72" r="28" fill="{leaf}"/>'
            f'<circle cx="28" cy="-72" r="28" fill="{leaf}"/>'
            f'<circle cx="-12" cy="-108" r="9" fill="#ffffff" opacity="0.35"/></g>')


def flower(x, y, colour):
    petals = "".join(f'<circle cx="{x + 9 * math.cos(a):.1f}" cy="{y + 9 * math.sin(a):.1f}" r="7" '
                     f'fill="{colour}"/>' for a in [i * 2 * math.pi / 5 for i in range(5)])
    return (f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y + 26}" stroke="#2f9e44" stroke-width="4"/>'
            f'{petals}<circle cx="{x}" cy="{y}" r="6" fill="#fff3a0"/>')


def house(x, y):
    return (f'<g transform="translate({x},{y})">'
            f'<rect x="-60" y="-90" width="120" height="90" fill="#fff1d6" stroke="#c98b4a" stroke-width="4"/>'
            f'<path d="M-75,-88 L0,-150 L75,-88 Z" fill="#ff6f61"/>'
            f'<rect x="-16" y="-52" width="32" height="52" rx="6" fill="#c98b4a"/>'
            f'<rect x="-48" y="-74" width="24" height="24" fill="#9fd8ff" stroke="#c98b4a" stroke-width="3"/>'
            f'<rect x="24" y="-74" width="24" height="24" fill="#9fd8ff" stroke="#c98b4a" stroke-width="3"/></g>')


def hills():
    rng = random.Random(15)
    width = 2802
    body = [f'<path d="{hill_path(width, 150, 55, 3, 0.4)}" fill="#9be08f"/>',
            f'<path d="{hill_path(width, 230, 40, 5, 1.9)}" fill="#6cc95e"/>']
    for x in range(120, width, 330):
        body.append(tree(x + rng.randint(-40, 40), 250 + rng.randint(-10, 15), 0.8 + rng.random() * 0.4,
                         rng.choice(["#3fae49", "#57c35a", "#2e9b45"])))
    for x in (700, 1900):
        body.append(house(x, 262))
    body.append(f'<path d="{hill_path(width, 330, 18, 7, 0.8)}" fill="#4fb848"/>')
    for x in range(40, width, 70):
        body.append(flower(x + rng.randint(-20, 20), 350 + rng.randint(0, 40),
                           rng.choice(["#ff6fa8", "#ffd93b", "#ffffff", "#a678ea", "#ff7a59"])))
    write("bg_hills.svg", svg(width, 420, "".join(body)))


def cloud(x, y, s):
    return (f'<g transform="translate({x},{y}) scale({s})" fill="#ffffff">'
            f'<ellipse cx="0" cy="30" rx="90" ry="34"/><circle cx="-40" cy="14" r="36"/>'
            f'<circle cx="12" cy="0" r="48"/><circle cx="56" cy="18" r="32"/></g>')


def clouds():
    rng = random.Random(7)
    body = "".join(cloud(x + rng.randint(-60, 60), rng.randint(50, 130), 0.7 + rng.random() * 0.5)
                   for x in range(140, 2248, 380))
    write("bg_cloud.svg", svg(2248, 200, f'<g opacity="0.95">{body}</g>'))


# --- the lesson panels --------------------------------------------------------------------------------------

def panel(index, family, picture):
    strong, soft = PALETTE[index % len(PALETTE)]
    body = (f'<rect x="4" y="8" width="364" height="444" rx="34" fill="#000000" opacity="0.12"/>'
            f'<rect x="2" y="2" width="364" height="444" rx="34" fill="#ffffff" stroke="{strong}" stroke-width="6"/>'
            f'<rect x="14" y="14" width="340" height="70" rx="24" fill="{strong}"/>'
            f'{text(184, 68, 56, "-" + family, "#ffffff", stroke=None)}'
            f'<circle cx="40" cy="49" r="12" fill="#ffffff" opacity="0.6"/>'
            f'<circle cx="328" cy="49" r="12" fill="#ffffff" opacity="0.6"/>'
            f'<rect x="30" y="94" width="308" height="178" rx="20" fill="{soft}"/>'
            f'{emoji_image(picture, 184, 183, 140)}'
            f'<rect x="14" y="290" width="340" height="144" rx="24" fill="{soft}" opacity="0.55"/>')
    write(f"main_{index + 1:02d}.svg", svg(370, 456, body))


def movie_frame():
    holes = "".join(f'<rect x="{x}" y="6" width="14" height="9" rx="2" fill="#ffffff"/>'
                    f'<rect x="{x}" y="177" width="14" height="9" rx="2" fill="#ffffff"/>'
                    for x in range(18, 310, 28))
    body = (f'<path fill-rule="evenodd" fill="#3b3b58" d="M16,0 H314 Q330,0 330,16 V176 Q330,192 314,192 H16 '
            f'Q0,192 0,176 V16 Q0,0 16,0 Z M24,22 V170 H306 V22 Z"/>{holes}')
    write("main_movie.svg", svg(330, 192, body))


def play_button():
    body = ('<circle cx="40" cy="40" r="37" fill="#ff4757" stroke="#ffffff" stroke-width="6"/>'
            '<path d="M31,22 L60,40 L31,58 Z" fill="#ffffff"/>')
    write("main_play.svg", svg(80, 80, body))


def round_button(name, colour, light):
    body = (f'<rect x="3" y="8" width="154" height="118" rx="30" fill="#000000" opacity="0.15"/>'
            f'<rect x="3" y="3" width="154" height="118" rx="30" fill="{colour}" stroke="#ffffff" stroke-width="5"/>'
            f'<rect x="16" y="12" width="128" height="30" rx="15" fill="{light}" opacity="0.5"/>')
    write(name, svg(160, 128, body))


def word_pictures():
    sets = [("#ff7a59", "#ffb400", "#4cc36b"), ("#3aa7f0", "#ff6fa8", "#ffb400"), ("#a678ea", "#4cc36b", "#3aa7f0")]
    for n, colours in enumerate(sets, start=1):
        bubbles = ""
        for (cx, cy, r), colour, letter in zip([(30, 62, 27), (66, 36, 30), (100, 64, 25)], colours, "abc"):
            bubbles += (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" stroke="#ffffff" stroke-width="4"/>'
                        f'<circle cx="{cx - r / 3:.1f}" cy="{cy - r / 3:.1f}" r="{r / 5:.1f}" fill="#ffffff" '
                        f'opacity="0.7"/>{text(cx, cy + r * 0.38, round(r * 1.1), letter, "#ffffff")}')
        write(f"main_word_{n:02d}.svg", svg(130, 96, bubbles))


def game_pictures():
    for index, (family, _, kind) in enumerate(LESSONS):
        body = f'{emoji_image(GAME_PICTURES[kind], 60, 44, 78)}'
        write(f"main_game_{index + 1:02d}.svg", svg(120, 96, body))


def download_bar():
    empty = ('<rect x="1" y="1" width="338" height="38" rx="19" fill="#ffffff" stroke="#3b3b58" stroke-width="2"/>'
             '<rect x="6" y="6" width="328" height="28" rx="14" fill="#dfe6ee"/>')
    write("main_download_01.svg", svg(340, 40, empty))
    stripes = "".join(f'<path d="M{x},0 L{x + 14},0 L{x + 2},28 L{x - 12},28 Z" fill="#ffffff" opacity="0.3"/>'
                      for x in range(0, 344, 28))
    defs = ('<linearGradient id="fill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7be06f"/>'
            '<stop offset="1" stop-color="#2fb344"/></linearGradient>'
            '<clipPath id="bar"><rect width="330" height="28" rx="14"/></clipPath>')
    fill = f'<g clip-path="url(#bar)"><rect width="330" height="28" fill="url(#fill)"/>{stripes}</g>'
    write("main_download_02.svg", svg(330, 28, fill, defs))


# --- chicks, banner and buttons -----------------------------------------------------------------------------

def chick():
    body = ('<ellipse cx="60" cy="104" rx="40" ry="6" fill="#000000" opacity="0.12"/>'
            '<ellipse cx="60" cy="68" rx="44" ry="38" fill="#ffd93b"/>'
            '<circle cx="60" cy="36" r="30" fill="#ffe14d"/>'
            '<path d="M52,10 Q58,-4 62,10 Q68,0 70,12" stroke="#ffb400" stroke-width="4" fill="none"/>'
            '<circle cx="50" cy="32" r="5" fill="#3b3b58"/><circle cx="70" cy="32" r="5" fill="#3b3b58"/>'
            '<circle cx="48" cy="30" r="1.8" fill="#ffffff"/><circle cx="68" cy="30" r="1.8" fill="#ffffff"/>'
            '<path d="M54,42 L66,42 L60,52 Z" fill="#ff8c1a"/>'
            '<circle cx="42" cy="44" r="5" fill="#ff9fb0" opacity="0.7"/>'
            '<circle cx="78" cy="44" r="5" fill="#ff9fb0" opacity="0.7"/>'
            '<path d="M18,70 Q4,56 14,48 Q26,58 28,70 Z" fill="#ffc61a"/>'
            '<path d="M102,70 Q116,56 106,48 Q94,58 92,70 Z" fill="#ffc61a"/>'
            '<path d="M48,104 l-6,8 M48,104 l0,9 M48,104 l6,8 M72,104 l-6,8 M72,104 l0,9 M72,104 l6,8" '
            'stroke="#ff8c1a" stroke-width="3" stroke-linecap="round"/>')
    write("main_chick.svg", svg(120, 114, body))


def vowels():
    for vowel, colour in VOWELS.items():
        body = (f'<circle cx="45" cy="45" r="41" fill="{colour}" stroke="#ffffff" stroke-width="6"/>'
                f'{text(45, 66, 64, vowel, "#ffffff")}')
        write(f"main_vowel_{vowel}.svg", svg(90, 90, body))
        width = 110 if vowel == "a" else 180
        area = f'<rect width="{width}" height="240" rx="30" fill="#ffffff"/>'
        write(f"bg_{vowel}.svg", svg(width, 240, area))


def banner():
    stars = "".join(f'<path transform="translate({x},{y}) scale({s})" fill="#ffd93b" '
                    f'd="M0,-20 L6,-6 L21,-6 L9,3 L13,18 L0,9 L-13,18 L-9,3 L-21,-6 L-6,-6 Z"/>'
                    for x, y, s in [(60, 70, 1.2), (300, 90, 1.0), (80, 360, 0.9), (290, 330, 1.3)])
    body = (f'<rect x="4" y="8" width="356" height="430" rx="34" fill="#000000" opacity="0.12"/>'
            f'<rect x="2" y="2" width="356" height="430" rx="34" fill="#7d5fff" stroke="#ffffff" stroke-width="6"/>'
            f'<circle cx="180" cy="200" r="120" fill="#9f87ff"/>{stars}'
            f'<rect x="95" y="110" width="170" height="170" rx="40" fill="#ffffff"/>'
            f'{text(180, 232, 96, "Aa", "#7d5fff")}'
            f'{emoji_image(chr(0x1F4DA), 180, 345, 70)}'
            f'<circle cx="300" cy="260" r="30" fill="#4cc36b" stroke="#ffffff" stroke-width="5"/>'
            f'<path d="M290,246 L314,260 L290,274 Z" fill="#ffffff"/>')
    write("ad.svg", svg(360, 434, body))


def moreapps():
    base = ('<rect x="3" y="8" width="206" height="88" rx="28" fill="#000000" opacity="0.15"/>'
            '<rect x="3" y="3" width="206" height="88" rx="28" fill="#ffffff" stroke="#7d5fff" stroke-width="5"/>')
    write("btn_moreapps_bg.svg", svg(212, 98, base))
    tiles = [["#ff7a59", "#ffb400", "#4cc36b", "#3aa7f0"], ["#a678ea", "#ff6fa8", "#3aa7f0", "#ffb400"]]
    pictures = [["\U0001F3A8", "\U0001F3B5", "\U0001F43B", "\U0001F680"], ["\U0001F996", "\U0001F9E9",
                                                                          "\U0001F3B2", "\U0001F308"]]
    for n in (1, 2):
        body = ""
        for i, (colour, picture) in enumerate(zip(tiles[n - 1], pictures[n - 1])):
            x = 4 + i * 46
            body += f'<rect x="{x}" y="14" width="40" height="40" rx="10" fill="{colour}"/>'
            body += emoji_image(picture, x + 20, 34, 28)
        body += ''.join(f'<circle cx="{70 + i * 18}" cy="68" r="5" fill="#7d5fff"/>' for i in range(3))
        write(f"btn_moreapps_{n}.svg", svg(186, 78, body))


def face_button():
    body = ('<circle cx="50" cy="54" r="46" fill="#000000" opacity="0.15"/>'
            '<circle cx="50" cy="50" r="46" fill="#ffffff" stroke="#ff6fa8" stroke-width="6"/>'
            '<g transform="translate(70,70)"><circle r="17" fill="#ff6fa8" stroke="#ffffff" stroke-width="3"/>'
            '<rect x="-9" y="-5" width="18" height="12" rx="3" fill="#ffffff"/>'
            '<circle cx="0" cy="1" r="3.5" fill="#ff6fa8"/><rect x="-4" y="-8" width="8" height="4" fill="#ffffff"/>'
            '</g>')
    write("btn_face.svg", svg(100, 100, body))
    write("face_mask.svg", svg(70, 70, '<circle cx="35" cy="35" r="34" fill="#ffffff"/>'))
    sample = ('<circle cx="35" cy="35" r="34" fill="#ffd9b3"/><circle cx="24" cy="30" r="4" fill="#3b3b58"/>'
              '<circle cx="46" cy="30" r="4" fill="#3b3b58"/>'
              '<path d="M24,44 Q35,54 46,44" stroke="#3b3b58" stroke-width="3" fill="none"/>')
    write("face_sample.svg", svg(70, 70, sample))


def gear_button(name, icon):
    body = ('<circle cx="45" cy="49" r="41" fill="#000000" opacity="0.15"/>'
            '<circle cx="45" cy="45" r="41" fill="#ffffff" stroke="#3aa7f0" stroke-width="6"/>' + icon)
    write(name, svg(90, 90, body))


def buttons():
    teeth = "".join(f'<rect x="40" y="17" width="10" height="14" rx="2" fill="#3aa7f0" '
                    f'transform="rotate({a} 45 45)"/>' for a in range(0, 360, 45))
    gear_button("btn_setting.svg", teeth + '<circle cx="45" cy="45" r="18" fill="#3aa7f0"/>'
                '<circle cx="45" cy="45" r="7" fill="#ffffff"/>')
    gear_button("btn_home.svg", '<path d="M22,46 L45,24 L68,46 Z" fill="#3aa7f0"/>'
                '<rect x="30" y="44" width="30" height="22" fill="#3aa7f0"/>'
                '<rect x="41" y="52" width="9" height="14" fill="#ffffff"/>')
    round_button("btn_word.svg", "#ffd93b", "#ffffff")
    round_button("btn_game.svg", "#7fd3ff", "#ffffff")


def photo_hint():
    body = ('<path d="M30,40 Q30,20 50,20 L160,20 L174,0 L188,20 L200,20 Q220,20 220,40 L220,130 Q220,150 200,150 '
            'L50,150 Q30,150 30,130 Z" fill="#ffffff" stroke="#ff6fa8" stroke-width="5"/>'
            f'{emoji_image(chr(0x1F4F7), 85, 85, 64)}'
            '<path d="M125,85 L145,85 M139,77 L148,85 L139,93" stroke="#ff6fa8" stroke-width="6" fill="none" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'{emoji_image(chr(0x1F60A), 180, 85, 56)}')
    write("photo_popup.svg", svg(224, 154, body))


def main():
    sky()
    hills()
    clouds()
    for index, (family, picture, _) in enumerate(LESSONS):
        panel(index, family, picture)
    movie_frame()
    play_button()
    word_pictures()
    game_pictures()
    download_bar()
    chick()
    vowels()
    banner()
    moreapps()
    face_button()
    buttons()
    photo_hint()


if __name__ == "__main__":
    main()
