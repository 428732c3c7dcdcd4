#!/usr/bin/python3
"""Writes the SVG sources of the face camera's pictures into assets/camera/ (run by hand after a change here;
the pack renders the SVGs). The camera is Noto Color Emoji's, embedded as PNG; the rest is drawn.

    /usr/bin/python3 assets/camera/_art/make_camera_art.py

The camera scene's frame leaves the face box open, so the host's preview shows through it: 500 x 610 points
of the 768-point stage, its top 59/576 of the height from the top, centred across (the scene crops the photo
to exactly that box).
"""

import base64
import io
import math
import random
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

CAMERA = Path(__file__).resolve().parent.parent
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
CAMERA_EMOJI = "\U0001F4F7"
FLASH_EMOJI = "\U0001F4F8"

STAGE_W, STAGE_H = 1400, 768
BOX_H = 610.0
BOX_W = 500.0
BOX_TOP = STAGE_H * 59.0 / 576.0
BOX_CX = STAGE_W / 2
BOX_CY = BOX_TOP + BOX_H / 2


def emoji_image(text: str, cx: float, cy: float, size: int) -> str:
    """An <image> of the emoji centred at (cx, cy), its longer side `size` points (drawn at twice that)."""
    font = ImageFont.truetype(EMOJI_FONT, 109)
    canvas = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((20, 20), text, font=font, embedded_color=True)
    picture = canvas.crop(canvas.getbbox())
    scale = size * 2 / max(picture.size)
    picture = picture.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))),
                             Image.LANCZOS)
    out = io.BytesIO()
    picture.save(out, "PNG")
    data = base64.b64encode(out.getvalue()).decode("ascii")
    w, h = picture.width / 2, picture.height / 2
    return (f'<image x="{cx - w / 2:.1f}" y="{cy - h / 2:.1f}" width="{w:.1f}" height="{h:.1f}" '
            f'href="data:image/png;base64,{data}"/>')


def svg(width: float, height: float, body: str, defs: str = "") -> str:
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def star(cx: float, cy: float, r: float, fill: str, turn: float = 0) -> str:
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = math.pi * i / 5 - math.pi / 2 + turn
        points.append(f"{cx + radius * math.cos(angle):.1f},{cy + radius * math.sin(angle):.1f}")
    return f'<polygon points="{" ".join(points)}" fill="{fill}" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>'


def ellipse_path(cx: float, cy: float, rx: float, ry: float) -> str:
    """An ellipse as a path drawn the other way round, so inside a filled rectangle it cuts a hole."""
    return (f"M{cx - rx:.2f},{cy:.2f} A{rx:.2f},{ry:.2f} 0 1,1 {cx + rx:.2f},{cy:.2f} "
            f"A{rx:.2f},{ry:.2f} 0 1,1 {cx - rx:.2f},{cy:.2f} Z")


def frame() -> str:
    """The camera scene's frame: a sunny wall with stars, and the character's hood around the face hole."""
    rx, ry = BOX_W / 2, BOX_H / 2
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd8ff"/>'
            '<stop offset="1" stop-color="#d9f4ff"/></linearGradient>'
            '<radialGradient id="hood" cx="0.5" cy="0.45" r="0.6"><stop offset="0.7" stop-color="#ffb347"/>'
            '<stop offset="1" stop-color="#f08a24"/></radialGradient>')
    wall = f'<path d="M0,0 H{STAGE_W} V{STAGE_H} H0 Z {ellipse_path(BOX_CX, BOX_CY, rx + 58, ry + 30)}" fill="url(#wall)" fill-rule="evenodd"/>'
    rng = random.Random(7)
    decorations = []
    colours = ["#ffd93b", "#ff6fa8", "#4cc36b", "#a678ea", "#ff7a59"]
    for i in range(16):
        side = -1 if i % 2 == 0 else 1
        x = BOX_CX + side * rng.uniform(rx + 110, STAGE_W / 2 - 30)
        y = rng.uniform(40, STAGE_H - 40)
        decorations.append(star(x, y, rng.uniform(14, 30), colours[i % len(colours)], rng.uniform(0, 1)))
    for i in range(24):
        side = -1 if i % 2 == 0 else 1
        x = BOX_CX + side * rng.uniform(rx + 90, STAGE_W / 2 - 10)
        y = rng.uniform(10, STAGE_H - 10)
        decorations.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rng.uniform(5, 10):.1f}" '
                           f'fill="{colours[(i + 2) % len(colours)]}" opacity="0.8"/>')
    # The hood: two round ears above, a thick ring around the hole with a light rim on its inner edge.
    ears = "".join(
        f'<circle cx="{BOX_CX + s * (rx + 10):.1f}" cy="{BOX_CY - ry + 40:.1f}" r="70" fill="url(#hood)" '
        f'stroke="#c96a12" stroke-width="6"/><circle cx="{BOX_CX + s * (rx + 10):.1f}" cy="{BOX_CY - ry + 40:.1f}" '
        f'r="38" fill="#ffd9b0"/>' for s in (-1, 1))
    ring = (f'<path d="{ellipse_path(BOX_CX, BOX_CY, rx + 58, ry + 30)} {ellipse_path(BOX_CX, BOX_CY, rx, ry)}" '
            f'fill="url(#hood)" fill-rule="evenodd" stroke="#c96a12" stroke-width="6"/>')
    rim = (f'<ellipse cx="{BOX_CX}" cy="{BOX_CY:.2f}" rx="{rx - 3}" ry="{ry - 3}" fill="none" stroke="#ffffff" '
           f'stroke-width="8"/>')
    guide = (f'<ellipse cx="{BOX_CX}" cy="{BOX_CY + 20:.2f}" rx="{rx * 0.62:.1f}" ry="{ry * 0.66:.1f}" fill="none" '
             f'stroke="#ffffff" stroke-width="5" stroke-dasharray="18 14" opacity="0.75"/>')
    return svg(STAGE_W, STAGE_H, wall + "".join(decorations) + ears + ring + rim + guide, defs)


def round_button(size: int, fill: str, icon: str, shadow: bool = True, rim: str = "#ffffff") -> str:
    c = size / 2
    r = c - 6
    body = ""
    if shadow:
        body += f'<circle cx="{c}" cy="{c + 5}" r="{r}" fill="#000000" fill-opacity="0.2"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{r}" fill="{fill}" stroke="{rim}" stroke-width="7"/>' + icon
    return svg(size, size + 5, body)


def back_icon(size: int) -> str:
    c = size / 2
    return (f'<path d="M{c + 14},{c - 22} L{c - 14},{c} L{c + 14},{c + 22}" fill="none" stroke="#ffffff" '
            f'stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>')


def change_icon(size: int) -> str:
    c = size / 2
    r = 26
    arrows = ""
    for turn in (0, 180):
        a0, a1 = math.radians(turn + 200), math.radians(turn + 340)
        x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
        arrows += (f'<path d="M{x0:.1f},{y0:.1f} A{r},{r} 0 0,1 {x1:.1f},{y1:.1f}" fill="none" stroke="#ffffff" '
                   f'stroke-width="8" stroke-linecap="round"/>')
        tip = math.radians(turn + 340)
        tx, ty = c + r * math.cos(tip), c + r * math.sin(tip)
        d = math.radians(turn + 340 + 90)
        arrows += (f'<polygon points="{tx + 11 * math.cos(d):.1f},{ty + 11 * math.sin(d):.1f} '
                   f'{tx + 10 * math.cos(d - 2.2):.1f},{ty + 10 * math.sin(d - 2.2):.1f} '
                   f'{tx + 10 * math.cos(d + 2.2):.1f},{ty + 10 * math.sin(d + 2.2):.1f}" fill="#ffffff"/>')
    return arrows + emoji_image(CAMERA_EMOJI, c, c, 26)


def shutter(size: int, pressed: bool) -> str:
    c = size / 2
    r = c - 6
    ring = "#e5484d" if not pressed else "#b5282d"
    body = f'<circle cx="{c}" cy="{c + 5}" r="{r}" fill="#000000" fill-opacity="0.2"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{r}" fill="#ffffff" stroke="{ring}" stroke-width="12"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{r - 20}" fill="{ring}" opacity="{0.15 if not pressed else 0.35}"/>'
    body += emoji_image(CAMERA_EMOJI, c, c, int(size * 0.5))
    return svg(size, size + 5, body)


def intro_card() -> str:
    """A photo card: the friendly default face in an instant photo, with the camera flashing at it."""
    w, h = 420, 470
    face = (CAMERA / ".." / "facechange" / "default_face.svg").resolve().read_text()
    inner = face[face.index(">", face.index("<svg")) + 1:face.rindex("</svg>")]
    body = (f'<g transform="rotate(-6 {w / 2} {h / 2})">'
            f'<rect x="40" y="30" width="320" height="380" rx="18" fill="#000000" fill-opacity="0.18"/>'
            f'<rect x="34" y="20" width="320" height="380" rx="18" fill="#ffffff" stroke="#e6e6e6" stroke-width="3"/>'
            f'<rect x="58" y="44" width="272" height="272" rx="8" fill="#bfe9ff"/>'
            f'<g transform="translate({194 - 82 * 1.15:.1f},{180 - 100 * 1.15:.1f}) scale(1.15)">{inner}</g>'
            f'</g>')
    body += star(330, 70, 34, "#ffd93b", 0.2) + star(385, 150, 20, "#ffd93b", 0.5)
    body += emoji_image(FLASH_EMOJI, 335, 380, 130)
    return svg(w, h, body)


def intro_camera_button(size: int, pressed: bool) -> str:
    c = size / 2
    r = c - 8
    fill = "#ff6fa8" if not pressed else "#e0478a"
    body = f'<circle cx="{c}" cy="{c + 6}" r="{r}" fill="#000000" fill-opacity="0.2"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{r}" fill="{fill}" stroke="#ffffff" stroke-width="9"/>'
    body += f'<circle cx="{c - r * 0.35:.1f}" cy="{c - r * 0.45:.1f}" r="{r * 0.2:.1f}" fill="#ffffff" opacity="0.35"/>'
    body += emoji_image(CAMERA_EMOJI, c, c + 4, int(size * 0.56))
    return svg(size, size + 6, body)


def skip_icon(size: int) -> str:
    c = size / 2
    return "".join(f'<path d="M{c - 20 + dx},{c - 18} L{c + dx},{c} L{c - 20 + dx},{c + 18}" fill="none" '
                   f'stroke="#ffffff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
                   for dx in (0, 20))


def grass() -> str:
    w, h = 1400, 170
    hills = (f'<path d="M0,70 Q200,10 420,60 T860,50 T1400,60 V{h} H0 Z" fill="#7ed957"/>'
             f'<path d="M0,110 Q260,60 560,105 T1100,95 T1400,100 V{h} H0 Z" fill="#5cc03a"/>')
    flowers = ""
    rng = random.Random(3)
    for i in range(18):
        x, y = rng.uniform(20, w - 20), rng.uniform(110, h - 15)
        colour = ["#ffffff", "#ffd93b", "#ff6fa8"][i % 3]
        flowers += "".join(f'<circle cx="{x + 7 * math.cos(a):.1f}" cy="{y + 7 * math.sin(a):.1f}" r="5" fill="{colour}"/>'
                           for a in (0, 1.26, 2.51, 3.77, 5.03))
        flowers += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4" fill="#ff9800"/>'
    return svg(w, h, hills + flowers)


def main() -> None:
    files = {
        "bg_frame.svg": frame(),
        "btn_shutter.svg": shutter(150, False),
        "btn_shutter_t.svg": shutter(150, True),
        "btn_change.svg": round_button(110, "#3aa7f0", change_icon(110)),
        "btn_change_t.svg": round_button(110, "#1f86cc", change_icon(110)),
        "btn_back.svg": round_button(110, "#ff9800", back_icon(110)),
        "btn_back_t.svg": round_button(110, "#d97f00", back_icon(110)),
        "intro_card.svg": intro_card(),
        "btn_camera.svg": intro_camera_button(190, False),
        "btn_camera_t.svg": intro_camera_button(190, True),
        "btn_skip.svg": round_button(110, "#4cc36b", skip_icon(110)),
        "btn_skip_t.svg": round_button(110, "#35a052", skip_icon(110)),
        "intro_grass.svg": grass(),
    }
    for name, text in files.items():
        (CAMERA / name).write_text(text)


if __name__ == "__main__":
    main()
