#!/usr/bin/python3
"""Draws the face select scene and the costume reward hint: writes their SVG pictures and layouts into assets/.

  assets/facechange/ui.ccbi         the scene: three face slots, the costume strip's place, the buttons
  assets/facechange/faceset.ccbi    one slot holding a photo: the photo's window, the selection mark, remove
  assets/facechange/*.svg           backgrounds (select and delete mode), slot, frames, buttons, plates
  assets/popup/popup_reward.ccbi    the hint shown on a locked costume: five stars win a present
  assets/mainmenu/bg/rect_white.svg the invisible touch area of a strip item (a plain white square)

Run it after changing a drawing: /usr/bin/python3 tools/art/faceselect.py; edit this script, not its files.
Positions are points of the 768-point-high stage, measured from the layout's centre (y up).
"""

from __future__ import annotations

import json
import math
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2] / "assets"
FC = "facechange"

STAGE = (1366, 768)
SLOT_X = (-262, 0, 262)
SLOT_Y = 190
PHOTO = (180, 220)  # the photos' 500 : 610 shape
CARD = (204, 244)
BUTTON_Y = 318
STRIP = (1024, 410)
SHADOW_W = 110

SKY_TOP, SKY_LOW = "#7CCBFF", "#DDF3FF"
FLOOR, FLOOR_DARK, FLOOR_LINE = "#F2C27E", "#E0A95E", "#D29A52"
DELETE_TOP, DELETE_LOW = "#F7B6C8", "#FDE8EE"
DELETE_FLOOR, DELETE_FLOOR_DARK = "#E9C3CF", "#D9A9B9"


def svg(size, body, note, defs=""):
    w, h = size
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {note}; written by tools/art/faceselect.py -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def star_path(cx, cy, outer, inner, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + turn + i * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def cloud(cx, cy, s, fill="#FFFFFF", opacity=0.9):
    parts = [(0, 0, 46), (-46, 12, 32), (48, 10, 36), (-20, -22, 34), (22, -26, 38)]
    circles = "".join(f'<circle cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" r="{r * s:.1f}"/>'
                      for dx, dy, r in parts)
    return f'<g fill="{fill}" fill-opacity="{opacity}">{circles}</g>'


# --- the scene's backgrounds ---------------------------------------------------------------------------------

def background(top, low, floor, floor_dark, delete_mode):
    w, h = STAGE
    floor_y = 470
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{low}"/></linearGradient>'
            f'<radialGradient id="spot" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF" '
            f'stop-opacity="0.75"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    body = [f'<rect width="{w}" height="{h}" fill="url(#sky)"/>']
    if not delete_mode:
        # A smiling sun in the corner and rays behind the face slots.
        for i in range(12):
            a = math.radians(i * 30)
            x1, y1 = 683 + 150 * math.cos(a), 200 + 150 * math.sin(a)
            x2, y2 = 683 + 900 * math.cos(a + 0.12), 200 + 900 * math.sin(a + 0.12)
            x3, y3 = 683 + 900 * math.cos(a - 0.12), 200 + 900 * math.sin(a - 0.12)
            body.append(f'<path d="M{x1:.0f} {y1:.0f} L{x2:.0f} {y2:.0f} L{x3:.0f} {y3:.0f} Z" fill="#FFFFFF" '
                        f'fill-opacity="0.13"/>')
        body.append(cloud(200, 120, 1.0) + cloud(1140, 150, 0.8) + cloud(560, 60, 0.6))
    else:
        body.append(cloud(220, 130, 0.9, "#FFFFFF", 0.7) + cloud(1150, 140, 0.8, "#FFFFFF", 0.7))
    # The stage floor the costumes stand on, with its planks and a spotlight in the middle.
    body.append(f'<path d="M0 {floor_y} Q683 {floor_y - 40} {w} {floor_y} L{w} {h} L0 {h} Z" fill="{floor}"/>')
    for i in range(1, 6):
        y = floor_y + i * 52
        body.append(f'<path d="M0 {y} Q683 {y - 40 + i * 7} {w} {y}" fill="none" stroke="{floor_dark}" '
                    f'stroke-width="4" stroke-opacity="0.55"/>')
    body.append(f'<path d="M0 {floor_y} Q683 {floor_y - 40} {w} {floor_y}" fill="none" stroke="{floor_dark}" '
                'stroke-width="10"/>')
    body.append('<ellipse cx="683" cy="640" rx="520" ry="120" fill="url(#spot)"/>')
    # Stage curtains at both sides frame the scene.
    curtain = "#E4473F" if not delete_mode else "#B86A86"
    curtain_dark = "#B22E2A" if not delete_mode else "#8E4C66"
    for side in (0, 1):
        x0 = 0 if side == 0 else w
        sgn = 1 if side == 0 else -1
        body.append(f'<path d="M{x0} 0 L{x0 + sgn * 150} 0 Q{x0 + sgn * 70} 260 {x0 + sgn * 110} 520 '
                    f'Q{x0 + sgn * 40} 500 {x0} 560 Z" fill="{curtain}"/>')
        for k in (40, 85):
            body.append(f'<path d="M{x0 + sgn * k} 0 Q{x0 + sgn * (k - 30)} 260 {x0 + sgn * (k - 10)} 500" '
                        f'fill="none" stroke="{curtain_dark}" stroke-width="8" stroke-linecap="round"/>')
    body.append(f'<path d="M0 0 L{w} 0 L{w} 40 Q{w * 0.75:.0f} 80 683 40 Q{w * 0.25:.0f} 80 0 40 Z" '
                f'fill="{curtain}"/>')
    return svg(STAGE, "\n".join(body), "Face select's background" + (" in delete mode" if delete_mode else ""),
               defs)


def delete_band():
    w, h = 820, 300
    body = (f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="36" fill="#FF5A6E" fill-opacity="0.18" '
            f'stroke="#E8354E" stroke-width="8" stroke-dasharray="26 16"/>')
    return svg((w, h), body, "Delete mode's band around the face slots")


def trash_can(cx, cy, s, colour):
    return (f'<g transform="translate({cx},{cy}) scale({s})" fill="{colour}">'
            '<rect x="-40" y="-40" width="80" height="14" rx="7"/><rect x="-14" y="-54" width="28" height="16" rx="6"/>'
            '<path d="M-32 -20 L32 -20 L26 48 Q25 56 17 56 L-17 56 Q-25 56 -26 48 Z"/>'
            '<g stroke="#FFFFFF" stroke-width="7" stroke-linecap="round">'
            '<line x1="-12" y1="-6" x2="-10" y2="40"/><line x1="12" y1="-6" x2="10" y2="40"/></g></g>')


# --- slots -----------------------------------------------------------------------------------------------------

def camera_icon(cx, cy, s, colour):
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            f'<rect x="-50" y="-30" width="100" height="70" rx="14" fill="{colour}"/>'
            f'<rect x="-22" y="-44" width="44" height="20" rx="6" fill="{colour}"/>'
            '<circle cx="0" cy="5" r="24" fill="#FFFFFF"/>'
            f'<circle cx="0" cy="5" r="15" fill="{colour}"/><circle cx="-6" cy="-1" r="5" fill="#FFFFFF"/>'
            '<circle cx="36" cy="-18" r="5" fill="#FFE066"/></g>')


def blank_slot():
    w, h = CARD
    body = (f'<rect x="8" y="10" width="{w - 16}" height="{h - 16}" rx="30" fill="#000000" fill-opacity="0.12"/>'
            f'<rect x="6" y="4" width="{w - 12}" height="{h - 12}" rx="30" fill="#FFFFFF" fill-opacity="0.72" '
            'stroke="#4AA3E8" stroke-width="6" stroke-dasharray="18 12"/>'
            + camera_icon(w / 2, h / 2 - 18, 1.0, "#4AA3E8")
            + f'<circle cx="{w / 2}" cy="{h - 52}" r="24" fill="#5BC85B" stroke="#FFFFFF" stroke-width="4"/>'
            f'<path d="M{w / 2 - 12} {h - 52} h24 M{w / 2} {h - 64} v24" stroke="#FFFFFF" stroke-width="7" '
            'stroke-linecap="round"/>')
    return svg(CARD, body, "An empty face slot: tap the camera to take a photo")


def face_card():
    w, h = CARD
    body = (f'<rect x="8" y="10" width="{w - 16}" height="{h - 16}" rx="30" fill="#000000" fill-opacity="0.14"/>'
            f'<rect x="6" y="4" width="{w - 12}" height="{h - 12}" rx="30" fill="#FFFFFF"/>')
    return svg(CARD, body, "The white card behind a slot's photo")


def photo_mask():
    w, h = PHOTO
    return svg(PHOTO, f'<rect width="{w}" height="{h}" rx="24" fill="#FFFFFF"/>',
               "The window a slot's photo shows through")


def face_rim():
    w, h = CARD
    return svg(CARD, f'<rect x="{(w - PHOTO[0]) / 2 - 2}" y="{(h - PHOTO[1]) / 2 - 6}" width="{PHOTO[0] + 4}" '
                     f'height="{PHOTO[1] + 4}" rx="26" fill="none" stroke="#4AA3E8" stroke-width="5"/>',
               "The edge of a slot's photo window")


def face_cover():
    w, h = 236, 276
    body = (f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="36" fill="none" stroke="#FFC21A" '
            'stroke-width="12"/>'
            f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="36" fill="none" stroke="#FFF3B0" '
            'stroke-width="3"/>'
            f'<circle cx="{w - 34}" cy="{h - 34}" r="30" fill="#FFC21A" stroke="#FFFFFF" stroke-width="5"/>'
            f'<path d="{star_path(w - 34, h - 35, 19, 8)}" fill="#FFFFFF"/>')
    return svg((w, h), body, "The mark around the chosen photo")


def remove_button():
    body = ('<circle cx="36" cy="38" r="32" fill="#000000" fill-opacity="0.2"/>'
            '<circle cx="36" cy="35" r="32" fill="#F0435A" stroke="#FFFFFF" stroke-width="5"/>'
            + trash_can(36, 35, 0.38, "#FFFFFF"))
    return svg((72, 72), body, "The button that removes a photo")


# --- buttons and the strip's pictures -------------------------------------------------------------------------

def round_button(colour, dark, symbol, pressed, note):
    dy = 4 if pressed else 0
    body = (f'<circle cx="56" cy="60" r="50" fill="{dark}"/>'
            f'<circle cx="56" cy="{54 + dy}" r="50" fill="{colour}" stroke="#FFFFFF" stroke-width="6"/>'
            f'<g transform="translate(56,{54 + dy})">{symbol}</g>')
    return svg((112, 112), body, note + (" (pressed)" if pressed else ""))


TRASH_SYMBOL = trash_can(0, 0, 0.55, "#FFFFFF")
BACK_SYMBOL = ('<path d="M18 0 H-16 M-4 -18 L-22 0 L-4 18" fill="none" stroke="#FFFFFF" stroke-width="12" '
               'stroke-linecap="round" stroke-linejoin="round"/>')
CHECK_SYMBOL = ('<path d="M-24 2 L-6 20 L26 -16" fill="none" stroke="#FFFFFF" stroke-width="14" '
                'stroke-linecap="round" stroke-linejoin="round"/>')


def plate(selected):
    w, h = 196, 84
    if selected:
        top, side, edge = "#FFD84A", "#E8A800", "#FFF4B8"
    else:
        top, side, edge = "#BFD6EA", "#8EAAC4", "#E6F0F8"
    body = (f'<ellipse cx="{w / 2}" cy="{h - 26}" rx="{w / 2 - 4}" ry="24" fill="{side}"/>'
            f'<rect x="4" y="{h / 2 - 14}" width="{w - 8}" height="26" fill="{side}"/>'
            f'<ellipse cx="{w / 2}" cy="{h / 2 - 14}" rx="{w / 2 - 4}" ry="24" fill="{top}" stroke="{edge}" '
            'stroke-width="4"/>')
    if selected:
        for x, y, r in ((40, 28, 9), (156, 24, 8), (98, 14, 7)):
            body += f'<path d="{star_path(x, y, r, r * 0.45)}" fill="#FFFFFF"/>'
    return svg((w, h), body, "The plate a costume stands on" + (", chosen" if selected else ""))


def strip_shadow(left):
    """The strip's edge: the background itself, fading out towards the middle, so costumes scrolling out of
    the view fade into the stage instead of being cut off."""
    w, h = SHADOW_W, STRIP[1]
    x1, x2 = ("0", "1") if left else ("1", "0")
    # Where the shadow lies on the background (the strip's edges, over the stage's lower 410 points).
    left_x = (STAGE[0] - STRIP[0]) / 2 if left else (STAGE[0] + STRIP[0]) / 2 - w
    top_y = STAGE[1] - h
    scene = background(SKY_TOP, SKY_LOW, FLOOR, FLOOR_DARK, False)
    inner = scene[scene.index("<defs>") + 6:scene.index("</defs>")]
    drawing = scene[scene.index("</defs>") + 8:scene.rindex("</svg>")]
    defs = (inner + f'<linearGradient id="fade" x1="{x1}" y1="0" x2="{x2}" y2="0">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#FFFFFF" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>'
            f'<mask id="edge"><rect width="{w}" height="{h}" fill="url(#fade)"/></mask>')
    body = f'<g mask="url(#edge)"><g transform="translate({-left_x},{-top_y})">{drawing}</g></g>'
    return svg((w, h), body, "The strip's " + ("left" if left else "right") + " edge, where costumes fade in", defs)


# --- the reward hint -----------------------------------------------------------------------------------------

def reward_panel():
    w, h = 780, 520
    body = (f'<rect x="10" y="18" width="{w - 20}" height="{h - 26}" rx="48" fill="#000000" fill-opacity="0.2"/>'
            f'<rect x="10" y="8" width="{w - 20}" height="{h - 26}" rx="48" fill="#FFF8E6" stroke="#FFB43C" '
            'stroke-width="10"/>'
            f'<rect x="34" y="32" width="{w - 68}" height="{h - 74}" rx="32" fill="none" stroke="#FFE2A8" '
            'stroke-width="4" stroke-dasharray="14 10"/>')
    return svg((w, h), body, "The panel of the costume hint")


def present(cx, cy, s):
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            '<rect x="-70" y="-20" width="140" height="100" rx="10" fill="#FF5E8A" stroke="#C93A63" stroke-width="5"/>'
            '<rect x="-80" y="-48" width="160" height="34" rx="8" fill="#FF7FA3" stroke="#C93A63" stroke-width="5"/>'
            '<rect x="-14" y="-48" width="28" height="128" fill="#FFD23F"/>'
            '<path d="M0 -48 C-50 -100 -80 -60 -40 -48 Z M0 -48 C50 -100 80 -60 40 -48 Z" fill="#FFD23F" '
            'stroke="#E0A800" stroke-width="4"/>'
            '</g>')


def reward_info():
    w, h = 680, 330
    body = []
    # Five stars, one per finished game...
    for i in range(5):
        x = 80 + i * 66
        y = 70 + (8 if i in (0, 4) else 0) - (6 if i == 2 else 0)
        body.append(f'<path d="{star_path(x, y + 4, 30, 13)}" fill="#D89A00" fill-opacity="0.5"/>'
                    f'<path d="{star_path(x, y, 30, 13)}" fill="#FFD23F" stroke="#E09A00" stroke-width="4" '
                    'stroke-linejoin="round"/>')
    # ...make a present...
    body.append('<path d="M214 120 Q214 170 214 190" fill="none" stroke="#6BC46B" stroke-width="16" '
                'stroke-linecap="round"/><path d="M188 178 L214 214 L240 178 Z" fill="#6BC46B"/>')
    body.append(present(214, 262, 0.62))
    # ...that holds a new costume for the character: the locked one waits behind its padlock.
    body.append('<path d="M330 200 H420" fill="none" stroke="#6BC46B" stroke-width="16" stroke-linecap="round"/>'
                '<path d="M414 174 L450 200 L414 226 Z" fill="#6BC46B"/>')
    body.append('<g transform="translate(560,180)">'
                '<ellipse cx="0" cy="128" rx="80" ry="16" fill="#000000" fill-opacity="0.12"/>'
                '<rect x="-46" y="20" width="92" height="100" rx="30" fill="#ACB2BE"/>'
                '<circle cx="0" cy="-30" r="62" fill="#ACB2BE"/>'
                '<circle cx="-40" cy="-86" r="22" fill="#ACB2BE"/><circle cx="40" cy="-86" r="22" fill="#ACB2BE"/>'
                '<ellipse cx="0" cy="-24" rx="36" ry="40" fill="#D5D9E0"/>'
                '<text x="0" y="-6" font-family="Andika" font-size="62" font-weight="bold" fill="#8A91A0" '
                'text-anchor="middle">?</text>'
                '</g>')
    body.append('<g transform="translate(620,236)">'
                '<path d="M-20 0 V-16 A20 20 0 0 1 20 -16 V0" fill="none" stroke="#7A6A3A" stroke-width="8"/>'
                '<rect x="-30" y="-4" width="60" height="46" rx="10" fill="#FFC21A" stroke="#B38600" stroke-width="4"/>'
                '<circle cx="0" cy="14" r="6" fill="#7A6A3A"/><rect x="-3" y="16" width="6" height="14" fill="#7A6A3A"/>'
                '</g>')
    for x, y, r in ((300, 110, 12), (470, 90, 10), (640, 60, 9)):
        body.append(f'<path d="{star_path(x, y, r, r * 0.45)}" fill="#FFB43C"/>')
    return svg((w, h), "\n".join(body), "How costumes are won: five stars give a present with a new costume")


def close_button(pressed):
    dy = 3 if pressed else 0
    body = (f'<circle cx="44" cy="48" r="38" fill="#B8283C"/>'
            f'<circle cx="44" cy="{44 + dy}" r="38" fill="#F0435A" stroke="#FFFFFF" stroke-width="6"/>'
            f'<path d="M30 {30 + dy} L58 {58 + dy} M58 {30 + dy} L30 {58 + dy}" stroke="#FFFFFF" stroke-width="10" '
            'stroke-linecap="round"/>')
    return svg((88, 88), body, "The hint's Close button" + (" (pressed)" if pressed else ""))


# --- layouts -----------------------------------------------------------------------------------------------------

def sprite(picture, position=(0, 0), member=None, **props):
    node = {"class": "Sprite", "properties": {"picture": picture, "position": list(position), **props}}
    if member:
        node["member"] = f"@tag({member})"
    return node


def button(member, picture, selector, position, anchor):
    return {"class": "MenuItemImage", "member": f"@tag({member})",
            "properties": {"normal": f"{FC}/{picture}.png", "selected": f"{FC}/{picture}_t.png",
                           "selector": selector, "anchor": list(anchor), "position": list(position)}}


def scene_layout():
    sw, sh = STRIP
    slots = [sprite(f"{FC}/c_blank.png", (x, SLOT_Y), f"blank{i + 1}", tag=i + 1) for i, x in enumerate(SLOT_X)]
    children = [
        sprite(f"{FC}/c_bg_select.png", member="spBG"),
        sprite(f"{FC}/c_delete_band.png", (0, SLOT_Y), "spDeleteBG", visible=False),
        {"class": "Node", "member": "@tag(layerFace)", "children": slots},
        {"class": "Node", "member": "@tag(layerList)", "properties": {"position": [-sw / 2, -STAGE[1] / 2]}},
        sprite(f"{FC}/c_shadow_left.png", (-sw / 2, -STAGE[1] / 2), "spLeftShadow", anchor=[0, 0]),
        sprite(f"{FC}/c_shadow_right.png", (sw / 2, -STAGE[1] / 2), "spRightShadow", anchor=[1, 0]),
        {"class": "Menu", "member": "@tag(menuFace)", "children": [
            button("btnTrash", "btn_trash", "onClickTrash", (-653, BUTTON_Y), (0, 0.5)),
            button("btnBack", "btn_back", "onClickBack", (-653, BUTTON_Y), (0, 0.5)),
            button("btnCheck", "btn_check", "onClickCheck", (653, BUTTON_Y), (1, 0.5)),
        ]},
    ]
    return {"version": 1, "root": {"class": "Node", "children": children}}


def faceset_layout():
    cw, ch = CARD
    return {"version": 1, "root": {"class": "Node", "children": [
        sprite(f"{FC}/c_face_card.png", member="spCard"),
        {"class": "ZelkMaskSprite", "member": "@tag(spMask)",
         "properties": {"picture": f"{FC}/c_face_mask.png", "position": [0, 4], "useMask": True}},
        sprite(f"{FC}/default_face.png", (0, 4), "spSample", scale=round(PHOTO[1] / 200, 3)),
        sprite(f"{FC}/c_face_rim.png", member="spRim"),
        sprite(f"{FC}/c_face_cover.png", member="spCover", visible=False),
        sprite(f"{FC}/btn_remove.png", (cw / 2 - 14, ch / 2 - 14), "btnRemove", visible=False),
    ]}}


def reward_layout():
    return {"version": 1, "root": {"class": "Node", "children": [
        sprite("popup/popup_reward_bg.png"),
        sprite("popup/popup_reward_info.png", (0, 0)),
        {"class": "Menu", "children": [
            {"class": "MenuItemImage", "member": "@tag(btnClose)",
             "properties": {"normal": "popup/btn_reward_close.png", "selected": "popup/btn_reward_close_t.png",
                            "selector": "onClickClose", "position": [352, 218]}},
        ]},
    ]}}


def write(path: Path, text: str):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def layout_text(doc: dict, note: str) -> str:
    return f"// {note}; written by tools/art/faceselect.py\n" + json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def main():
    d = ASSETS / FC
    write(d / "c_bg_select.svg", background(SKY_TOP, SKY_LOW, FLOOR, FLOOR_DARK, False))
    write(d / "c_bg_delete.svg", background(DELETE_TOP, DELETE_LOW, DELETE_FLOOR, DELETE_FLOOR_DARK, True))
    write(d / "c_delete_band.svg", delete_band())
    write(d / "c_blank.svg", blank_slot())
    write(d / "c_face_card.svg", face_card())
    write(d / "c_face_mask.svg", photo_mask())
    write(d / "c_face_rim.svg", face_rim())
    write(d / "c_face_cover.svg", face_cover())
    write(d / "btn_remove.svg", remove_button())
    for name, colour, dark, symbol, note in (
            ("btn_trash", "#4AA3E8", "#2E72A8", TRASH_SYMBOL, "The button into delete mode"),
            ("btn_back", "#FF9F2E", "#C8731A", BACK_SYMBOL, "The button back out of delete mode"),
            ("btn_check", "#5BC85B", "#3A923A", CHECK_SYMBOL, "The button that leaves face select")):
        write(d / f"{name}.svg", round_button(colour, dark, symbol, False, note))
        write(d / f"{name}_t.svg", round_button(colour, dark, symbol, True, note))
    write(d / "btn_c_select_on.svg", plate(True))
    write(d / "btn_c_seclet_off.svg", plate(False))
    write(d / "c_shadow_left.svg", strip_shadow(True))
    write(d / "c_shadow_right.svg", strip_shadow(False))
    write(d / "ui.ccbi", layout_text(scene_layout(), "Face select: three face slots over the costume strip"))
    write(d / "faceset.ccbi", layout_text(faceset_layout(), "A face slot holding a photo"))
    p = ASSETS / "popup"
    write(p / "popup_reward_bg.svg", reward_panel())
    write(p / "popup_reward_info.svg", reward_info())
    write(p / "btn_reward_close.svg", close_button(False))
    write(p / "btn_reward_close_t.svg", close_button(True))
    write(p / "popup_reward.ccbi", layout_text(reward_layout(), "The costume hint: five stars win a costume"))
    write(ASSETS / "mainmenu" / "bg" / "rect_white.svg",
          svg((16, 16), '<rect width="16" height="16" fill="#FFFFFF"/>',
              "A plain white square: the invisible touch area of a costume strip item"))


if __name__ == "__main__":
    main()
