#!/usr/bin/python3
"""Draws the character's twelve costumes: writes their SVG pictures and layouts into assets/.

The character is one rig (legs, body, arms, a hood with a round face window, and a back piece: tail, wings
or cape) dressed in twelve costumes. Every costume shares the rig's geometry, so the face window, the joints
and the timelines sit in the same places whichever costume is worn; only the drawing changes.

  assets/character/c_<name>.ccbi          the costume's layout (timelines "Default Timeline" and "stop")
  assets/character/c_<name>/*.svg         its parts, rendered by the pack's svg rule
  assets/character/face_mask.svg          the face window's alpha mask (shared)
  assets/facechange/default_face.svg      the face shown when the child has no photo
  assets/main/main_character_ptc.ccbi     the home screen's walker that carries a costume

Run it after changing a drawing: /usr/bin/python3 tools/art/costumes.py. The written files are the pack's
sources; edit this script rather than the files it writes.
"""

from __future__ import annotations

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

NAMES = ["bear", "bee", "cat", "clown", "dino", "zarb", "hero", "ice", "mon", "princess", "squirrel", "rabbit"]

# --- rig geometry (points of the 768-point stage, y up, origin at the lower-left of the 300 x 460 frame) --
FRAME = (300, 460)
LEG = (70, 110)  # leg picture; hip at (35, 12) from its top
LEG_HIP_FROM_TOP = 12
LEG_AT = {"l": (114, 108), "r": (186, 108)}  # hips in the frame
BODY = (200, 180)
BODY_AT = (150, 72)  # bottom centre of the body picture
ARM = (60, 125)
ARM_SHOULDER_FROM_TOP = 14
ARM_AT = {"l": (68, 232), "r": (232, 232)}
ARM_REST = {"l": 12, "r": -12}
HEAD = (300, 360)
HOOD_C = (150, 230)  # hood centre in the head picture (SVG coordinates, y down)
HOOD_R = 112
NECK_FROM_TOP = 326  # rotation point of the head in the head picture (SVG y)
HEAD_AT = (150, 222)  # neck in the frame
FACE_C = (150, 242)  # face window centre in the head picture (SVG y down)
FACE_RX, FACE_RY = 76, 86  # the mask picture is 2 RX x 2 RY
FACE_PICTURE = (164, 200)  # default face: the photos' 500 x 610 shape, a little larger than the window
BACK = (440, 500)  # back piece; frame point (x, y) is SVG point (x + 70, 490 - y)

OUTLINE = 6
RIG_SCALE = 0.85


def back_xy(x: float, y: float) -> tuple[float, float]:
    return x + 70, 490 - y


# --- costumes ------------------------------------------------------------------------------------------------
# Each costume: colours, and SVG snippets for the places of the rig. Snippets are drawn in the part's own
# SVG coordinates (y down). "{o}" is replaced by the outline colour.

def costume_bear():
    c = dict(main="#9B6236", dark="#5A3518", light="#E9C59C", hand="#7A4A26", shoe="#5A3518", rim="#7A4A26")
    ear = lambda x: (f'<circle cx="{x}" cy="138" r="44" fill="{c["main"]}" stroke="{c["dark"]}" stroke-width="{OUTLINE}"/>'
                     f'<circle cx="{x}" cy="138" r="24" fill="{c["light"]}"/>')
    c["head_back"] = ear(62) + ear(238)
    c["body"] = f'<ellipse cx="100" cy="112" rx="55" ry="52" fill="{c["light"]}"/>'
    c["hand_extra"] = f'<ellipse cx="30" cy="104" rx="9" ry="7" fill="{c["light"]}"/>'
    c["shoe_extra"] = f'<ellipse cx="35" cy="94" rx="14" ry="7" fill="{c["light"]}"/>'
    x, y = back_xy(210, 110)
    c["back"] = f'<circle cx="{x}" cy="{y}" r="26" fill="{c["main"]}" stroke="{c["dark"]}" stroke-width="{OUTLINE}"/>'
    return c


def costume_bee():
    c = dict(main="#FFCE2E", dark="#6B4A00", light="#FFE58A", hand="#2B2B2B", shoe="#2B2B2B", rim="#2B2B2B")
    stripes = "".join(f'<rect x="0" y="{y}" width="200" height="26" fill="#2B2B2B"/>' for y in (58, 112))
    c["body_clip"] = stripes
    ant = lambda x, tip: (f'<path d="M{x} 130 Q{x + (tip - x) * 0.3} 80 {tip} 52" fill="none" stroke="#2B2B2B" '
                          f'stroke-width="7" stroke-linecap="round"/><circle cx="{tip}" cy="48" r="15" fill="#2B2B2B"/>'
                          f'<circle cx="{tip - 4}" cy="44" r="5" fill="#FFFFFF"/>')
    c["head_back"] = ant(118, 88) + ant(182, 212)
    wing = lambda sx: (f'<ellipse cx="{220 + sx * 105}" cy="190" rx="95" ry="62" transform="rotate({-sx * 25} {220 + sx * 105} 190)" '
                       f'fill="#D6F1FF" fill-opacity="0.85" stroke="#7FB8D8" stroke-width="5"/>'
                       f'<ellipse cx="{220 + sx * 88}" cy="262" rx="62" ry="40" transform="rotate({sx * 20} {220 + sx * 88} 262)" '
                       f'fill="#D6F1FF" fill-opacity="0.85" stroke="#7FB8D8" stroke-width="5"/>')
    x, y = back_xy(150, 78)
    c["back"] = '<g transform="translate(220 0) scale(0.88 1) translate(-220 0)">' + wing(-1) + wing(1) + '</g>' + (f'<path d="M{x - 16} {y - 10} L{x} {y + 30} L{x + 16} {y - 10} Z" fill="#2B2B2B"/>')
    return c


def costume_cat():
    c = dict(main="#F5A142", dark="#9A5512", light="#FFF1DC", hand="#FFF1DC", shoe="#FFF1DC", rim="#D9822B")
    ear = lambda sx: (f'<path d="M{150 + sx * 40} 140 L{150 + sx * 104} 66 L{150 + sx * 108} 178 Z" fill="{c["main"]}" '
                      f'stroke="{c["dark"]}" stroke-width="{OUTLINE}" stroke-linejoin="round"/>'
                      f'<path d="M{150 + sx * 60} 146 L{150 + sx * 98} 98 L{150 + sx * 100} 166 Z" fill="#FFB3C1"/>')
    c["head_back"] = ear(-1) + ear(1)
    stripes = "".join(f'<path d="M{150 + d} 122 q{-6 if d < 0 else 6} 16 0 30" fill="none" stroke="#D9822B" '
                      f'stroke-width="8" stroke-linecap="round"/>' for d in (-22, 0, 22))
    whisk = "".join(f'<path d="M{150 + sx * 84} {y} l{sx * 44} {dy}" stroke="#7A4510" stroke-width="4" '
                    f'stroke-linecap="round"/>' for sx in (-1, 1) for y, dy in ((262, -10), (276, 0), (290, 10)))
    c["head_front"] = stripes + whisk
    c["body"] = (f'<ellipse cx="100" cy="114" rx="52" ry="50" fill="{c["light"]}"/>'
                 + "".join(f'<path d="M{x} 30 q8 20 0 40" fill="none" stroke="#D9822B" stroke-width="9" '
                           f'stroke-linecap="round"/>' for x in (32, 168)))
    x, y = back_xy(225, 115)
    c["back"] = (f'<path d="M{x - 40} {y} C{x + 60} {y + 10} {x + 110} {y - 40} {x + 90} {y - 150}" fill="none" '
                 f'stroke="{c["dark"]}" stroke-width="40" stroke-linecap="round"/>'
                 f'<path d="M{x - 40} {y} C{x + 60} {y + 10} {x + 110} {y - 40} {x + 90} {y - 150}" fill="none" '
                 f'stroke="{c["main"]}" stroke-width="28" stroke-linecap="round"/>'
                 f'<path d="M{x + 96} {y - 120} l-2 -30" stroke="{c["light"]}" stroke-width="28" stroke-linecap="round"/>')
    return c


def costume_clown():
    c = dict(main="#FF5A5F", dark="#9E1F2A", light="#FFFFFF", hand="#FFFFFF", shoe="#FF3B3B", rim="#3D8BFF")
    curls = "".join(f'<circle cx="{150 + sx * dx}" cy="{cy}" r="26" fill="#FF8A1F" stroke="#B85300" stroke-width="4"/>'
                    for sx in (-1, 1) for dx, cy in ((104, 200), (112, 240), (104, 282)))
    c["head_back"] = curls
    c["hood"] = "#FFFFFF"
    c["hood_dark"] = "#9AA7B8"
    c["head_front"] = (f'<path d="M150 30 L196 136 L104 136 Z" fill="#3D8BFF" stroke="#1F4FA8" stroke-width="5" '
                       f'stroke-linejoin="round"/><circle cx="150" cy="30" r="18" fill="#FFD400" stroke="#B38F00" '
                       f'stroke-width="4"/><circle cx="140" cy="104" r="8" fill="#FFD400"/>'
                       f'<circle cx="164" cy="78" r="7" fill="#FFD400"/><circle cx="160" cy="118" r="6" fill="#FFFFFF"/>')
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="13" fill="{col}"/>' for x, y, col in
                   ((48, 70, "#FFD400"), (150, 60, "#3DDC84"), (70, 140, "#3D8BFF"), (135, 125, "#FFD400"),
                    (175, 150, "#3DDC84"), (30, 125, "#3D8BFF")))
    c["body_clip"] = dots
    c["body_top"] = ('<path d="M20 18 q20 26 40 0 q20 26 40 0 q20 26 40 0 q20 26 40 0 q20 26 40 0 l-10 -10 '
                     'h-140 Z" fill="#FFFFFF" stroke="#3D8BFF" stroke-width="5" stroke-linejoin="round"/>'
                     '<circle cx="100" cy="72" r="11" fill="#3D8BFF" stroke="#1F4FA8" stroke-width="3"/>'
                     '<circle cx="100" cy="108" r="11" fill="#3D8BFF" stroke="#1F4FA8" stroke-width="3"/>')
    c["shoe_wide"] = True
    return c


def costume_dino():
    c = dict(main="#5FC14A", dark="#2F7A23", light="#DDF5A8", hand="#5FC14A", shoe="#5FC14A", rim="#3F9A2F")
    spikes = "".join(f'<path d="M{150 + a} {y} l{-16} 8 l{16} -40 l{16} 40 Z" fill="#FF9F1C" stroke="#B86B00" '
                     f'stroke-width="5" stroke-linejoin="round"/>' for a, y in ((-60, 150), (0, 128), (60, 150)))
    c["head_back"] = spikes.replace("l-16 8 l16 -40 l16 40", "l-18 10 l18 -46 l18 46")
    c["body"] = (f'<path d="M52 70 Q100 50 148 70 L150 160 Q100 176 50 160 Z" fill="{c["light"]}"/>'
                 + "".join(f'<path d="M56 {y} Q100 {y - 10} 144 {y}" fill="none" stroke="#A9D66E" stroke-width="5"/>'
                           for y in (96, 122, 148)))
    c["hand_extra"] = ''.join(f'<path d="M{x} 118 l3 10 l3 -10" fill="#FFFFFF"/>' for x in (18, 27, 36))
    c["shoe_extra"] = ''.join(f'<path d="M{x} 104 l4 -9 l4 9 Z" fill="#FFFFFF"/>' for x in (14, 28, 42))
    x, y = back_xy(200, 100)
    tail = (f'M{x - 60} {y - 60} Q{x + 70} {y - 40} {x + 170} {y + 40} Q{x + 60} {y + 40} {x - 40} {y + 20} Z')
    back_spikes = "".join(f'<path d="M{x + dx} {y - 40 + dx * 0.45 - 8} l-14 10 l14 -34 l14 30 Z" fill="#FF9F1C" '
                          f'stroke="#B86B00" stroke-width="4" stroke-linejoin="round"/>' for dx in (10, 55, 100))
    c["back"] = (f'<g transform="translate({x} 0) scale(0.7 1) translate({-x} 0)">' + back_spikes
                 + f'<path d="{tail}" fill="{c["main"]}" stroke="{c["dark"]}" stroke-width="{OUTLINE}" '
                   f'stroke-linejoin="round"/></g>')
    return c


def costume_zarb():
    c = dict(main="#B9C6E4", dark="#4B5A86", light="#E9EEFA", hand="#7B61FF", shoe="#7B61FF", rim="#7B61FF")
    c["head_back"] = (''.join(f'<ellipse cx="{150 + sx * 116}" cy="232" rx="22" ry="34" fill="#7B61FF" stroke="#3E2C9E" '
                              f'stroke-width="5"/>' for sx in (-1, 1))
                      + '<path d="M150 120 L150 62" stroke="#4B5A86" stroke-width="8" stroke-linecap="round"/>'
                      + '<circle cx="150" cy="50" r="20" fill="#5CFF9D" stroke="#1E9E57" stroke-width="5"/>'
                      + '<circle cx="143" cy="44" r="6" fill="#FFFFFF"/>'
                      + ''.join(f'<path d="M{150 + sx * 56} 150 L{150 + sx * 86} 96" stroke="#4B5A86" stroke-width="7" '
                                f'stroke-linecap="round"/><circle cx="{150 + sx * 88}" cy="90" r="12" fill="#FF6FD8" '
                                f'stroke="#A8318A" stroke-width="4"/>' for sx in (-1, 1)))
    c["head_front"] = ('<path d="M86 170 A100 100 0 0 1 120 140" fill="none" stroke="#FFFFFF" stroke-width="10" '
                       'stroke-linecap="round" stroke-opacity="0.8"/>')
    c["body"] = ('<rect x="52" y="58" width="96" height="80" rx="16" fill="#2E3558" stroke="#4B5A86" stroke-width="5"/>'
                 '<circle cx="76" cy="84" r="11" fill="#FF5A5F"/><circle cx="100" cy="84" r="11" fill="#FFD400"/>'
                 '<circle cx="124" cy="84" r="11" fill="#5CFF9D"/>'
                 '<path d="M66 116 h68" stroke="#5CC8FF" stroke-width="8" stroke-linecap="round"/>'
                 + ''.join(f'<circle cx="{x}" cy="160" r="6" fill="#4B5A86"/>' for x in (40, 160)))
    c["arm_extra"] = '<path d="M16 40 h28 M16 62 h28" stroke="#7B61FF" stroke-width="6"/>'
    return c


def costume_hero():
    c = dict(main="#2F6FEB", dark="#163C8C", light="#5C8FF2", hand="#E8312F", shoe="#E8312F", rim="#163C8C")
    c["head_front"] = ('<path d="M150 128 l9 19 l21 3 l-15 14 l4 21 l-19 -10 l-19 10 l4 -21 l-15 -14 l21 -3 Z" '
                       'fill="#FFD400" stroke="#B38F00" stroke-width="3" stroke-linejoin="round"/>')
    c["body"] = ('<circle cx="100" cy="80" r="36" fill="#FFD400" stroke="#B38F00" stroke-width="5"/>'
                 '<path d="M100 54 l8 17 l19 3 l-14 13 l3 19 l-16 -9 l-16 9 l3 -19 l-14 -13 l19 -3 Z" fill="#E8312F"/>'
                 '<rect x="16" y="132" width="168" height="18" fill="#FFD400"/>'
                 '<rect x="88" y="128" width="24" height="26" rx="4" fill="#FFB000" stroke="#B38F00" stroke-width="3"/>')
    x, y = back_xy(150, 250)
    c["back"] = (f'<path d="M{x - 60} {y} Q{x - 120} {y + 110} {x - 118} {y + 200} Q{x - 60} {y + 180} {x - 30} {y + 206} '
                 f'Q{x} {y + 186} {x + 30} {y + 206} Q{x + 60} {y + 180} {x + 118} {y + 200} Q{x + 120} {y + 110} {x + 60} {y} Z" '
                 f'fill="#E8312F" stroke="#8E1412" stroke-width="{OUTLINE}" stroke-linejoin="round"/>')
    return c


def costume_ice():
    c = dict(main="#8FD3FF", dark="#2C7FB8", light="#FFFFFF", hand="#FFFFFF", shoe="#FFFFFF", rim="#FFFFFF")
    flake = lambda cx, cy, r, col: "".join(
        f'<path d="M{cx} {cy} l{r * dx:.1f} {r * dy:.1f}" stroke="{col}" stroke-width="5" stroke-linecap="round"/>'
        for dx, dy in ((0, -1), (0.87, -0.5), (0.87, 0.5), (0, 1), (-0.87, 0.5), (-0.87, -0.5))) + \
        f'<circle cx="{cx}" cy="{cy}" r="5" fill="{col}"/>'
    c["head_front"] = (flake(150, 138, 18, "#FFFFFF") + flake(96, 176, 10, "#FFFFFF") + flake(204, 176, 10, "#FFFFFF"))
    c["head_back"] = ('<circle cx="150" cy="112" r="30" fill="#FFFFFF" stroke="#9CC9E6" stroke-width="5"/>')
    c["rim_fur"] = True
    c["body"] = (flake(100, 98, 34, "#FFFFFF") + flake(46, 150, 12, "#FFFFFF") + flake(156, 46, 12, "#FFFFFF")
                 + '<rect x="14" y="150" width="172" height="20" rx="10" fill="#FFFFFF" stroke="#9CC9E6" stroke-width="4"/>')
    c["arm_extra"] = '<rect x="12" y="74" width="36" height="14" rx="7" fill="#FFFFFF" stroke="#9CC9E6" stroke-width="3"/>'
    return c


def costume_mon():
    c = dict(main="#9B5DE5", dark="#52238F", light="#C9A5F5", hand="#9B5DE5", shoe="#9B5DE5", rim="#E23C7A")
    eye = lambda x: (f'<circle cx="{x}" cy="110" r="32" fill="#FFFFFF" stroke="{c["dark"]}" stroke-width="{OUTLINE}"/>'
                     f'<circle cx="{x + 6}" cy="116" r="14" fill="#1E1E2E"/><circle cx="{x + 1}" cy="110" r="5" fill="#FFFFFF"/>')
    horn = lambda sx: (f'<path d="M{150 + sx * 78} 150 Q{150 + sx * 120} 120 {150 + sx * 118} 70 Q{150 + sx * 96} 110 '
                       f'{150 + sx * 56} 132 Z" fill="#FFD400" stroke="#B38F00" stroke-width="5" stroke-linejoin="round"/>')
    c["head_back"] = horn(-1) + horn(1)
    c["head_front"] = eye(112) + eye(188)
    teeth = "".join(f'<path d="M{x - 11} {y} l11 20 l11 -20 Z" fill="#FFFFFF" stroke="#B7B7C8" stroke-width="2"/>'
                    for x, y in ((116, 164), (150, 157), (184, 164)))
    c["rim_extra"] = teeth
    c["body"] = ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c["light"]}"/>'
                        for x, y, r in ((70, 80, 16), (128, 70, 11), (112, 122, 18), (56, 138, 10), (150, 146, 12)))
    c["shaggy"] = True
    x, y = back_xy(210, 100)
    c["back"] = (f'<path d="M{x - 30} {y} Q{x + 60} {y + 20} {x + 80} {y - 50}" fill="none" stroke="{c["dark"]}" '
                 f'stroke-width="30" stroke-linecap="round"/><path d="M{x - 30} {y} Q{x + 60} {y + 20} {x + 80} {y - 50}" '
                 f'fill="none" stroke="{c["main"]}" stroke-width="18" stroke-linecap="round"/>'
                 f'<circle cx="{x + 82}" cy="{y - 56}" r="22" fill="#E23C7A" stroke="#8F1747" stroke-width="5"/>')
    return c


def costume_princess():
    c = dict(main="#FF8CC6", dark="#B03A7A", light="#FFD1E8", hand="#FFE0C8", shoe="#D6338A", rim="#E2A400")
    c["hood"] = "#FFCF4A"
    c["hood_dark"] = "#B3831A"
    c["head_back"] = ''.join(f'<path d="M{150 + sx * 96} 250 Q{150 + sx * 130} 330 {150 + sx * 100} 352 '
                             f'Q{150 + sx * 80} 300 {150 + sx * 70} 280 Z" fill="#FFCF4A" stroke="#B3831A" stroke-width="5"/>'
                             for sx in (-1, 1))
    c["head_front"] = ('<path d="M92 146 L100 82 L126 116 L150 70 L174 116 L200 82 L208 146 Z" fill="#FFD400" '
                       'stroke="#B38F00" stroke-width="5" stroke-linejoin="round"/>'
                       '<circle cx="150" cy="124" r="10" fill="#FF3B7F"/><circle cx="116" cy="132" r="7" fill="#3DCBFF"/>'
                       '<circle cx="184" cy="132" r="7" fill="#3DCBFF"/>'
                       + ''.join(f'<circle cx="{x}" cy="{y}" r="7" fill="#FFD400" stroke="#B38F00" stroke-width="3"/>'
                                 for x, y in ((100, 80), (150, 68), (200, 80))))
    c["dress"] = True
    c["body"] = ('<path d="M100 70 C100 58 82 58 82 72 C82 88 100 98 100 104 C100 98 118 88 118 72 C118 58 100 58 100 70 Z" '
                 'fill="#FF3B7F"/>'
                 '<path d="M8 150 q23 18 46 0 q23 18 46 0 q23 18 46 0 q23 18 46 0" fill="none" stroke="#FFFFFF" '
                 'stroke-width="6" stroke-linecap="round"/>')
    c["arm_puff"] = True
    return c


def costume_squirrel():
    c = dict(main="#C0672B", dark="#6E3310", light="#FFE3C2", hand="#8E4A1C", shoe="#8E4A1C", rim="#8E4A1C")
    ear = lambda sx: (f'<path d="M{150 + sx * 48} 144 Q{150 + sx * 70} 70 {150 + sx * 92} 56 Q{150 + sx * 104} 110 '
                      f'{150 + sx * 98} 166 Z" fill="{c["main"]}" stroke="{c["dark"]}" stroke-width="{OUTLINE}" '
                      f'stroke-linejoin="round"/><path d="M{150 + sx * 88} 52 l{sx * 8} -18 l{sx * 2} 24" '
                      f'fill="{c["dark"]}" stroke="{c["dark"]}" stroke-width="4" stroke-linejoin="round"/>'
                      f'<path d="M{150 + sx * 64} 140 Q{150 + sx * 78} 100 {150 + sx * 88} 92 Q{150 + sx * 94} 124 '
                      f'{150 + sx * 90} 150 Z" fill="#F7B08A"/>')
    c["head_back"] = ear(-1) + ear(1)
    c["body"] = f'<ellipse cx="100" cy="112" rx="54" ry="54" fill="{c["light"]}"/>'
    x, y = back_xy(190, 90)
    tail = (f'M{x - 10} {y} C{x + 120} {y + 20} {x + 190} {y - 120} {x + 140} {y - 260} '
            f'C{x + 110} {y - 350} {x + 10} {y - 360} {x - 10} {y - 290} '
            f'C{x + 40} {y - 300} {x + 80} {y - 250} {x + 60} {y - 190} '
            f'C{x + 40} {y - 120} {x - 20} {y - 80} {x - 10} {y} Z')
    c["back"] = (f'<g transform="translate({x + 40} 0) scale(0.62 1) translate({-x} 0)">'
                 f'<path d="{tail}" fill="{c["main"]}" stroke="{c["dark"]}" stroke-width="{OUTLINE}" '
                 f'stroke-linejoin="round"/><path d="M{x + 20} {y - 30} C{x + 110} {y - 60} {x + 140} {y - 170} {x + 110} '
                 f'{y - 250}" fill="none" stroke="#E08A4E" stroke-width="18" stroke-linecap="round"/></g>')
    return c


def costume_rabbit():
    c = dict(main="#F4F0F8", dark="#8A7F9C", light="#FFFFFF", hand="#FFFFFF", shoe="#FFFFFF", rim="#D9CFE6")
    ear = lambda sx: (f'<ellipse cx="{150 + sx * 52}" cy="80" rx="30" ry="76" transform="rotate({sx * 10} {150 + sx * 52} 80)" '
                      f'fill="{c["main"]}" stroke="{c["dark"]}" stroke-width="{OUTLINE}"/>'
                      f'<ellipse cx="{150 + sx * 52}" cy="86" rx="15" ry="56" transform="rotate({sx * 10} {150 + sx * 52} 86)" '
                      f'fill="#FFB3C8"/>')
    c["head_back"] = ear(-1) + ear(1)
    c["body"] = '<ellipse cx="100" cy="112" rx="54" ry="54" fill="#FFE3EE"/>'
    c["shoe_extra"] = '<ellipse cx="35" cy="96" rx="12" ry="6" fill="#FFB3C8"/>'
    c["shoe_wide"] = True
    x, y = back_xy(205, 110)
    c["back"] = ''.join(f'<circle cx="{x + dx}" cy="{y + dy}" r="{r}" fill="#FFFFFF" stroke="{c["dark"]}" stroke-width="4"/>'
                        for dx, dy, r in ((0, 0, 28),)) + f'<circle cx="{x - 6}" cy="{y - 8}" r="9" fill="#F4F0F8"/>'
    return c


COSTUMES = {
    "bear": costume_bear, "bee": costume_bee, "cat": costume_cat, "clown": costume_clown, "dino": costume_dino,
    "zarb": costume_zarb, "hero": costume_hero, "ice": costume_ice, "mon": costume_mon,
    "princess": costume_princess, "squirrel": costume_squirrel, "rabbit": costume_rabbit,
}


# --- parts ---------------------------------------------------------------------------------------------------

def svg(size: tuple[int, int], body: str, note: str) -> str:
    w, h = size
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {note}; written by tools/art/costumes.py -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def leg_svg(c) -> str:
    wide = c.get("shoe_wide")
    rx, ry = (34, 17) if wide else (29, 15)
    return (f'<rect x="19" y="-20" width="32" height="112" rx="15" fill="{c["main"]}" stroke="{c["dark"]}" '
            f'stroke-width="{OUTLINE}"/>'
            + (f'<rect x="17" y="40" width="36" height="40" fill="#FFFFFF" stroke="{c["dark"]}" stroke-width="4"/>'
               if c.get("dress") else "")
            + f'<ellipse cx="{35 + (4 if wide else 0)}" cy="{108 - ry - 1}" rx="{rx}" ry="{ry}" fill="{c["shoe"]}" '
              f'stroke="{c["dark"]}" stroke-width="{OUTLINE}"/>'
            + c.get("shoe_extra", ""))


def body_svg(c) -> str:
    if c.get("dress"):
        shape = "M62 14 Q100 4 138 14 L150 70 Q196 140 196 160 Q100 184 4 160 Q4 140 50 70 Z"
    else:
        shape = "M32 172 Q8 172 12 132 Q22 30 100 10 Q178 30 188 132 Q192 172 168 172 Z"
    shaggy = ""
    if c.get("shaggy"):
        shaggy = "".join(f'<circle cx="{x}" cy="168" r="14" fill="{c["main"]}" stroke="{c["dark"]}" '
                         f'stroke-width="{OUTLINE}"/>' for x in range(30, 180, 28))
    return (f'<defs><clipPath id="suit"><path d="{shape}"/></clipPath></defs>'
            + shaggy
            + f'<path d="{shape}" fill="{c["main"]}"/>'
            + f'<g clip-path="url(#suit)">{c.get("body_clip", "")}</g>'
            + c.get("body", "")
            + f'<path d="{shape}" fill="none" stroke="{c["dark"]}" stroke-width="{OUTLINE}" stroke-linejoin="round"/>'
            + c.get("body_top", ""))


def arm_svg(c) -> str:
    puff = ""
    if c.get("arm_puff"):
        puff = (f'<ellipse cx="30" cy="26" rx="27" ry="24" fill="{c["main"]}" stroke="{c["dark"]}" '
                f'stroke-width="{OUTLINE}"/>')
    sleeve = c["hand"] if c.get("arm_puff") else c["main"]
    return (f'<rect x="16" y="-4" width="28" height="100" rx="14" fill="{sleeve}" stroke="{c["dark"]}" '
            f'stroke-width="{OUTLINE}"/>' + puff + c.get("arm_extra", "")
            + f'<circle cx="30" cy="100" r="21" fill="{c["hand"]}" stroke="{c["dark"]}" stroke-width="{OUTLINE}"/>'
            + c.get("hand_extra", ""))


def head_svg(c) -> str:
    hood = c.get("hood", c["main"])
    dark = c.get("hood_dark", c["dark"])
    hx, hy = HOOD_C
    fx, fy = FACE_C
    return (c.get("head_back", "")
            + f'<circle cx="{hx}" cy="{hy}" r="{HOOD_R}" fill="{hood}" stroke="{dark}" stroke-width="{OUTLINE}"/>'
            + f'<ellipse cx="{fx}" cy="{fy}" rx="{FACE_RX + 2}" ry="{FACE_RY + 2}" fill="#4A3426"/>'
            + c.get("head_front", ""))


def rim_svg(c) -> str:
    fx, fy = FACE_C
    rim = (f'<ellipse cx="{fx}" cy="{fy}" rx="{FACE_RX + 1}" ry="{FACE_RY + 1}" fill="none" stroke="{c["rim"]}" '
           f'stroke-width="10"/>')
    if c.get("rim_fur"):
        import math
        rim = "".join(
            f'<circle cx="{fx + (FACE_RX + 4) * math.cos(a):.1f}" cy="{fy + (FACE_RY + 4) * math.sin(a):.1f}" r="11" '
            f'fill="#FFFFFF" stroke="#BFE0F5" stroke-width="2"/>'
            for a in (i * 2 * math.pi / 22 for i in range(22)))
    return rim + c.get("rim_extra", "")


def face_mask_svg() -> str:
    return svg((2 * FACE_RX, 2 * FACE_RY),
               f'<ellipse cx="{FACE_RX}" cy="{FACE_RY}" rx="{FACE_RX}" ry="{FACE_RY}" fill="#FFFFFF"/>',
               "The face window: the child's face shows where this picture is opaque")


def default_face_svg() -> str:
    w, h = FACE_PICTURE
    return svg(FACE_PICTURE, f'''
<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2}" ry="{h / 2}" fill="#FFD7B5"/>
<path d="M0 {h * 0.5} C0 {h * 0.1} {w * 0.25} 0 {w / 2} 0 C{w * 0.75} 0 {w} {h * 0.1} {w} {h * 0.5}
  C{w * 0.9} {h * 0.3} {w * 0.78} {h * 0.26} {w * 0.7} {h * 0.22} C{w * 0.6} {h * 0.3} {w * 0.4} {h * 0.3} {w * 0.32} {h * 0.2}
  C{w * 0.22} {h * 0.26} {w * 0.1} {h * 0.3} 0 {h * 0.5} Z" fill="#6B3E1E"/>
<ellipse cx="{w * 0.33}" cy="{h * 0.5}" rx="13" ry="16" fill="#2B1A10"/>
<ellipse cx="{w * 0.67}" cy="{h * 0.5}" rx="13" ry="16" fill="#2B1A10"/>
<circle cx="{w * 0.33 + 4}" cy="{h * 0.5 - 6}" r="5" fill="#FFFFFF"/>
<circle cx="{w * 0.67 + 4}" cy="{h * 0.5 - 6}" r="5" fill="#FFFFFF"/>
<path d="M{w * 0.24} {h * 0.4} q{w * 0.09} -10 {w * 0.18} 0 M{w * 0.58} {h * 0.4} q{w * 0.09} -10 {w * 0.18} 0"
  fill="none" stroke="#6B3E1E" stroke-width="5" stroke-linecap="round"/>
<ellipse cx="{w * 0.2}" cy="{h * 0.65}" rx="15" ry="10" fill="#FF9E9E" fill-opacity="0.7"/>
<ellipse cx="{w * 0.8}" cy="{h * 0.65}" rx="15" ry="10" fill="#FF9E9E" fill-opacity="0.7"/>
<path d="M{w / 2} {h * 0.55} q-6 12 0 14" fill="none" stroke="#E0A07A" stroke-width="4" stroke-linecap="round"/>
<path d="M{w * 0.34} {h * 0.7} Q{w / 2} {h * 0.84} {w * 0.66} {h * 0.7} Q{w / 2} {h * 0.76} {w * 0.34} {h * 0.7} Z"
  fill="#C8384A" stroke="#8F2030" stroke-width="4" stroke-linejoin="round"/>''',
               "A friendly child's face, shown in the character's face window when there is no photo")


# --- layouts -------------------------------------------------------------------------------------------------

LOOP = 1.0


def keys(values, easing="inOut"):
    n = len(values) - 1
    return [{"time": round(LOOP * i / n, 4), "value": v, "easing": easing} for i, v in enumerate(values)]


def sprite(picture, position, anchor, animations=None, flip=False, rotation=0, children=None, member=None):
    node = {"class": "Sprite", "properties": {"picture": picture, "position": list(position), "anchor": list(anchor)}}
    if flip:
        node["properties"]["flipX"] = True
    if rotation:
        node["properties"]["rotation"] = rotation
    if member:
        node["member"] = member
    if animations:
        node["animations"] = animations
    if children:
        node["children"] = children
    return node


def swing(rest, amount):
    """A walk-in-place swing: rest, forward, rest, back, rest."""
    return {"Default Timeline": {"rotation": keys([rest, rest + amount, rest, rest - amount, rest])},
            "stop": {"rotation": [{"time": 0, "value": rest}]}}


def costume_layout(name: str, has_back: bool) -> dict:
    d = f"character/c_{name}"
    lw, lh = LEG
    aw, ah = ARM
    hw, hh = HEAD
    leg_anchor = (0.5, round(1 - LEG_HIP_FROM_TOP / lh, 4))
    arm_anchor = (0.5, round(1 - ARM_SHOULDER_FROM_TOP / ah, 4))
    head_anchor = (0.5, round(1 - NECK_FROM_TOP / hh, 4))
    face_at = (FACE_C[0], hh - FACE_C[1])
    children = []
    if has_back:
        body_mid = (150, 165)
        bx, by = back_xy(*body_mid)
        children.append(sprite(f"{d}/back.png", body_mid, (round(bx / BACK[0], 4), round(1 - by / BACK[1], 4)),
                               swing(0, 3)))
    children.append(sprite(f"{d}/leg.png", LEG_AT["l"], leg_anchor, swing(0, 12)))
    children.append(sprite(f"{d}/leg.png", LEG_AT["r"], leg_anchor, swing(0, -12), flip=True))
    children.append(sprite(f"{d}/body.png", BODY_AT, (0.5, 0)))
    children.append(sprite(f"{d}/arm.png", ARM_AT["l"], arm_anchor, swing(ARM_REST["l"], -22),
                           rotation=ARM_REST["l"]))
    children.append(sprite(f"{d}/arm.png", ARM_AT["r"], arm_anchor, swing(ARM_REST["r"], -22), flip=True,
                           rotation=ARM_REST["r"]))
    face = {
        "class": "Node", "member": "@tag(spFace)",
        "properties": {"position": list(face_at), "anchor": [0.5, 0.5]},
        "children": [
            {"class": "ZelkMaskSprite", "member": "@tag(spMask)",
             "properties": {"picture": "character/face_mask.png", "position": [0, 0]}},
            {"class": "Sprite", "member": "@tag(spSample)",
             "properties": {"picture": "facechange/default_face.png", "position": [0, 0]}},
        ],
    }
    rim = sprite(f"{d}/rim.png", (hw / 2, hh / 2), (0.5, 0.5))
    children.append(sprite(f"{d}/head.png", HEAD_AT, head_anchor, swing(0, 4), children=[face, rim]))
    # The rig stands on the frame's bottom centre; its scale makes the whole character fit the costume strip's
    # items (a 410-point-high slot, the character at 0.68 from 90 points up), rabbit ears included.
    mid = FRAME[0] / 2
    rig = {
        "class": "Node",
        "properties": {"size": list(FRAME), "anchor": [0.5, 0], "position": [mid, 0], "scale": RIG_SCALE},
        "animations": {
            "Default Timeline": {"position": keys([[mid, 0], [mid, 10], [mid, 0], [mid, 10], [mid, 0]], "out")},
            "stop": {"position": [{"time": 0, "value": [mid, 0]}]},
        },
        "children": children,
    }
    return {
        "version": 1,
        "root": {"class": "Node", "properties": {"size": list(FRAME), "anchor": [0.5, 0]}, "children": [rig]},
        "timelines": [{"name": "Default Timeline", "length": LOOP, "next": "Default Timeline"},
                      {"name": "stop", "length": 0.1}],
        "autoPlay": "Default Timeline",
    }


def walker_layout() -> dict:
    """The home screen's walker: a shadow, dust puffs behind the feet and the node that carries the costume.
    It walks to the left, so the dust trails to the right. Touched, it jumps for joy and walks on."""
    w, h = 140, 215
    carrier = {
        "class": "Node", "member": "@tag(layerCharacter)",
        "properties": {"position": [w / 2, 0]},
        "animations": {
            "Default Timeline": {"position": [
                {"time": 0, "value": [w / 2, 0], "easing": "out"}, {"time": 0.25, "value": [w / 2, 6], "easing": "in"},
                {"time": 0.5, "value": [w / 2, 0]}]},
            "touch": {
                "position": [{"time": 0, "value": [w / 2, 0], "easing": "out"},
                             {"time": 0.3, "value": [w / 2, 70], "easing": "in"},
                             {"time": 0.6, "value": [w / 2, 0], "easing": "out"},
                             {"time": 0.75, "value": [w / 2, 18], "easing": "in"},
                             {"time": 0.9, "value": [w / 2, 0]}],
                "scale": [{"time": 0, "value": [1.1, 0.9], "easing": "out"}, {"time": 0.12, "value": [0.95, 1.08]},
                          {"time": 0.55, "value": [1, 1], "easing": "out"}, {"time": 0.62, "value": [1.12, 0.88]},
                          {"time": 0.75, "value": [1, 1]}],
                "rotation": [{"time": 0, "value": 0, "easing": "inOut"}, {"time": 0.3, "value": -12, "easing": "inOut"},
                             {"time": 0.6, "value": 0}],
            },
        },
    }
    shadow = {
        "class": "Sprite",
        "properties": {"picture": "main/character_shadow.png", "position": [w / 2, 14], "opacity": 110},
        "animations": {
            "Default Timeline": {"scale": [{"time": 0, "value": 1}, {"time": 0.25, "value": 0.92}, {"time": 0.5, "value": 1}]},
            "touch": {"scale": [{"time": 0, "value": 1, "easing": "out"}, {"time": 0.3, "value": 0.6, "easing": "in"},
                                {"time": 0.6, "value": 1}]},
        },
    }
    dust = {
        "class": "ParticleSystem",
        "properties": {
            "picture": "main/character_dust.png", "position": [w / 2 + 30, 16],
            "totalParticles": 12, "duration": -1, "emissionRate": 5, "life": 1.0, "lifeVariance": 0.3,
            "speed": 30, "speedVariance": 10, "angle": 20, "angleVariance": 20, "gravity": [0, 10],
            "startColor": [255, 255, 255, 200], "endColor": [255, 255, 255, 0],
            "startSize": 14, "startSizeVariance": 4, "endSize": 30, "seed": 3,
        },
    }
    sparkles = {
        "class": "ParticleSystem",
        "properties": {
            "picture": "effect/touch_star.png", "position": [w / 2, 120], "visible": False, "startFromVisible": True,
            "totalParticles": 16, "duration": 0.25, "emissionRate": 60, "life": 0.7, "lifeVariance": 0.2,
            "speed": 170, "speedVariance": 50, "angle": 90, "angleVariance": 80, "gravity": [0, -260],
            "startColor": [255, 230, 90, 255], "endColor": [255, 140, 200, 0],
            "startSize": 26, "startSizeVariance": 8, "endSize": 8, "seed": 11,
        },
        "animations": {"touch": {"visible": [{"time": 0, "value": True}, {"time": 0.9, "value": False}]},
                       "Default Timeline": {"visible": [{"time": 0, "value": False}]}},
    }
    return {
        "version": 1,
        "root": {"class": "Node", "properties": {"size": [w, h], "anchor": [0.5, 0]},
                 "children": [shadow, dust, carrier, sparkles]},
        "timelines": [{"name": "Default Timeline", "length": 0.5, "next": "Default Timeline"},
                      {"name": "touch", "length": 0.9, "next": "Default Timeline"}],
        "autoPlay": "Default Timeline",
    }


def write(path: Path, text: str):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def layout_text(doc: dict, note: str) -> str:
    return f"// {note}; written by tools/art/costumes.py\n" + json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def main():
    for name in NAMES:
        c = COSTUMES[name]()
        d = ASSETS / "character" / f"c_{name}"
        title = f"The {name} costume"
        write(d / "leg.svg", svg(LEG, leg_svg(c), f"{title}: a leg (the right one is mirrored)"))
        write(d / "body.svg", svg(BODY, body_svg(c), f"{title}: the body"))
        write(d / "arm.svg", svg(ARM, arm_svg(c), f"{title}: an arm (the right one is mirrored)"))
        write(d / "head.svg", svg(HEAD, head_svg(c), f"{title}: the hood around the face window"))
        write(d / "rim.svg", svg(HEAD, rim_svg(c), f"{title}: the edge of the face window, over the face"))
        has_back = bool(c.get("back"))
        if has_back:
            write(d / "back.svg", svg(BACK, c["back"], f"{title}: tail, wings or cape behind the body"))
        write(ASSETS / "character" / f"c_{name}.ccbi",
              layout_text(costume_layout(name, has_back), f"The character in the {name} costume"))
    write(ASSETS / "character" / "face_mask.svg", face_mask_svg())
    write(ASSETS / "facechange" / "default_face.svg", default_face_svg())
    write(ASSETS / "main" / "main_character_ptc.ccbi",
          layout_text(walker_layout(), "The walking character of the home screen, carrying a costume"))
    write(ASSETS / "main" / "character_shadow.svg",
          svg((120, 26), '<ellipse cx="60" cy="13" rx="58" ry="12" fill="#000000" fill-opacity="0.6"/>',
              "The walker's shadow on the ground"))
    write(ASSETS / "main" / "character_dust.svg",
          svg((32, 32), '<circle cx="16" cy="16" r="14" fill="#FFFFFF"/><circle cx="16" cy="16" r="14" '
                        'fill="#EFE6D6" fill-opacity="0.6"/>', "A puff of dust behind the walker's feet"))


if __name__ == "__main__":
    main()
