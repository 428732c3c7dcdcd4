#!/usr/bin/python3
"""Draws the bridge game: writes its SVG pictures and layouts into assets/game/02/. (Its landing burst,
game/01/effect_pang_mov.ccbi, is the one the arcade game's pack stage makes.)

The play field is a sea between a grassy cliff on the left, where the character starts, and a treasure
island on the right. Four dashed gaps of a rope bridge lie between them; each right box the child taps flies
into the next gap and the character jumps onto it. A parrot watches from the island's palm tree.

  assets/game/02/ui.ccbi                the play field, centred on its origin (1400 x 768 points)
  assets/game/02/character.ccbi         the character's holder: shadow, "layerCharacter" for the costume,
                                        timelines "start" "normal" "touch" "jump" "end"
  assets/game/02/question.ccbi          the speech bubble with "spWord": "start" "o" "end"
  assets/game/02/box_01..03.ccbi        the floating boxes with "spWord" and "ccbLight":
                                        "start" "stop" "o" "x" "end"
  assets/game/02/box_light.ccbi         the glow behind a box: "normal" (off) and "light" (pulsing)
  assets/game/02/treasure.ccbi          the chest: "start", "end" (it opens)
  assets/game/02/guide.ccbi             the parrot: "start" (flies in), "end" (cheers)
  assets/game/02/cloud.ccbi, sea_0.ccbi, sea_1.ccbi: "normal" (drifting, looping)
  assets/game/02/particle.ccbi          confetti and stars over the treasure, started when shown
  assets/game/02/q_1..7.svg             the family in the bubble: a blank, then the family ("th" at the end of
                                        "mouth", 6) or the family, then a blank ("th" at the start of "thumb", 7)

The positions the game moves things to (the gaps at y -65, the character at y 45, the island at (321, 139))
are fixed by the game; the pictures here are drawn around them: a box's top and the character's feet meet at
y 0, the island's top is at y 94.

Run it after changing a drawing: /usr/bin/python3 tools/art/bridge.py. The written files are the pack's
sources; edit this script rather than the files it writes.
"""

from __future__ import annotations

import json
import math
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
OUT = ASSETS / "game" / "02"

FIELD_W, FIELD_H = 1400, 768
CLIFF_TOP = 0  # the character's feet on the cliff and on every bridge box
CLIFF_EDGE = -335
ISLAND_TOP = 94  # the character's feet on the island
ISLAND_EDGE = 300
GAP_XS = [q * 158 - 250 for q in range(4)]
GAP_Y = -65
BOX_W, BOX_H = 200, 170
BRIDGE_SCALE = 0.765
SEA_LINE = -165  # the waves under the bridge
CHARACTER_AT = (-413, 45)  # one gap's step left of the first gap
CHARACTER_FEET = -45  # below the holder's origin
COSTUME_SCALE = 0.42
TREASURE_AT = (430, ISLAND_TOP)
TREASURE_SCALE = 0.9  # narrow enough to stay on a tablet's 4:3 screen
GUIDE_AT = (452, ISLAND_TOP + 134)  # perched on the chest's lid
GUIDE_SCALE = 0.7

FAMILY_COLOUR = "#1e5bd6"
FONT = "Andika"

BOX_PAINT = {1: ("#ef5350", "#b71c1c"), 2: ("#ffca28", "#f57f17"), 3: ("#42a5f5", "#0d47a1")}


def svg(w, h, body, note):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {note}; written by tools/art/bridge.py -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


def sx(x):
    """Field x to background SVG x."""
    return round(x + FIELD_W / 2, 1)


def sy(y):
    """Field y (up) to background SVG y (down)."""
    return round(FIELD_H / 2 - y, 1)


def star_path(cx, cy, outer, inner, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + turn + i * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


# --- the background ------------------------------------------------------------------------------------------

def background():
    w, h = FIELD_W, FIELD_H
    horizon = sy(70)
    parts = [
        '<defs>'
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6fc8ff"/>'
        '<stop offset="1" stop-color="#d6f2ff"/></linearGradient>'
        '<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#56c6ee"/>'
        '<stop offset="1" stop-color="#1677c2"/></linearGradient>'
        '<linearGradient id="rock" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b07a4a"/>'
        '<stop offset="1" stop-color="#7a4f2c"/></linearGradient>'
        '<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0.55" stop-color="#fff59d"/>'
        '<stop offset="1" stop-color="#fff59d" stop-opacity="0"/></radialGradient>'
        '</defs>',
        f'<rect width="{w}" height="{h}" fill="url(#sky)"/>',
    ]
    # The sun, smiling, in the top left corner.
    cx, cy = sx(-560), sy(300)
    rays = "".join(
        f'<path d="M{cx + 62 * math.cos(a):.1f},{cy + 62 * math.sin(a):.1f} L{cx + 92 * math.cos(a):.1f},'
        f'{cy + 92 * math.sin(a):.1f}" stroke="#ffd54f" stroke-width="10" stroke-linecap="round"/>'
        for a in (i * math.pi / 6 for i in range(12)))
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="110" fill="url(#sun)"/>{rays}'
                 f'<circle cx="{cx}" cy="{cy}" r="52" fill="#ffd740" stroke="#ffb300" stroke-width="5"/>'
                 f'<circle cx="{cx - 18}" cy="{cy - 8}" r="6" fill="#6d4c41"/>'
                 f'<circle cx="{cx + 18}" cy="{cy - 8}" r="6" fill="#6d4c41"/>'
                 f'<path d="M{cx - 22},{cy + 12} Q{cx},{cy + 34} {cx + 22},{cy + 12}" fill="none" '
                 f'stroke="#6d4c41" stroke-width="5" stroke-linecap="round"/>'
                 f'<circle cx="{cx - 32}" cy="{cy + 10}" r="8" fill="#ff8a65" fill-opacity="0.6"/>'
                 f'<circle cx="{cx + 32}" cy="{cy + 10}" r="8" fill="#ff8a65" fill-opacity="0.6"/>')
    # The sea to the horizon, with far hills and a little sailing boat.
    parts.append(f'<path d="M{sx(-260)},{horizon} Q{sx(-150)},{horizon - 46} {sx(-40)},{horizon} Z" '
                 f'fill="#8fc9a8"/><path d="M{sx(-90)},{horizon} Q{sx(30)},{horizon - 30} {sx(150)},{horizon} Z" '
                 f'fill="#a5d6b7"/>')
    parts.append(f'<rect y="{horizon}" width="{w}" height="{h - horizon}" fill="url(#sea)"/>')
    bx, by = sx(90), horizon + 26
    parts.append(f'<path d="M{bx - 34},{by} L{bx + 34},{by} L{bx + 24},{by + 14} L{bx - 24},{by + 14} Z" '
                 f'fill="#e53935"/><path d="M{bx},{by - 4} L{bx},{by - 62} L{bx + 30},{by - 8} Z" fill="#fff"/>'
                 f'<path d="M{bx - 4},{by - 8} L{bx - 4},{by - 50} L{bx - 26},{by - 8} Z" fill="#fffde7"/>')
    sparkle = "".join(
        f'<path d="M{sx(x) - l},{sy(y)} L{sx(x) + l},{sy(y)}" stroke="#fff" stroke-opacity="0.55" '
        f'stroke-width="4" stroke-linecap="round"/>'
        for x, y, l in ((-150, 30, 26), (160, 40, 18), (-20, -30, 30), (250, -20, 22), (-260, -110, 24),
                        (120, -120, 28), (-40, -230, 30), (300, -250, 20), (-330, -300, 22), (60, -330, 26)))
    parts.append(sparkle)
    # The left cliff where the character starts.
    edge = sx(CLIFF_EDGE)
    top = sy(CLIFF_TOP)
    parts.append(f'<path d="M0,{top} L{edge},{top} C{edge + 14},{top + 60} {edge - 10},{top + 120} '
                 f'{edge + 6},{sy(SEA_LINE) + 20} L0,{sy(SEA_LINE) + 20} Z" fill="url(#rock)"/>')
    parts.append("".join(
        f'<ellipse cx="{sx(x)}" cy="{sy(y)}" rx="{rx}" ry="{ry}" fill="#8d5a33" fill-opacity="0.6"/>'
        for x, y, rx, ry in ((-420, -60, 28, 14), (-560, -110, 34, 16), (-380, -130, 20, 10), (-640, -40, 22, 11))))
    parts.append(f'<path d="M0,{top + 22} L{edge + 6},{top + 22} Q{edge + 16},{top + 4} {edge},{top - 8} '
                 f'L0,{top - 8} Z" fill="#66bb6a"/>'
                 f'<path d="M0,{top - 8} L{edge},{top - 8} Q{edge + 10},{top} {edge + 6},{top + 10} L0,{top + 10} Z" '
                 f'fill="#81c784"/>')
    parts.append(flowers([(-660, 6), (-600, 4), (-520, 8), (-470, 3)]))
    # The treasure island on the right, with its palm tree.
    iedge = sx(ISLAND_EDGE)
    itop = sy(ISLAND_TOP)
    parts.append(f'<path d="M{w},{itop} L{iedge + 10},{itop} C{iedge - 12},{itop + 80} {iedge + 14},{itop + 160} '
                 f'{iedge - 4},{sy(SEA_LINE) + 20} L{w},{sy(SEA_LINE) + 20} Z" fill="url(#rock)"/>')
    parts.append(f'<path d="M{w},{itop - 10} L{iedge + 8},{itop - 10} Q{iedge - 6},{itop + 4} {iedge + 6},'
                 f'{itop + 22} L{w},{itop + 22} Z" fill="#ffe082"/>'
                 f'<path d="M{w},{itop + 14} L{iedge + 8},{itop + 14} L{iedge + 6},{itop + 26} L{w},{itop + 26} Z" '
                 f'fill="#ffca28" fill-opacity="0.7"/>')
    parts.append(palm(560, ISLAND_TOP - 4))
    # The rope bridge: two posts, a hand rope sagging between them and the dashed gaps the boxes fill.
    lp, rp = (sx(CLIFF_EDGE - 12), sy(CLIFF_TOP)), (sx(ISLAND_EDGE + 16), sy(ISLAND_TOP))
    post_h = 86
    for x, y in (lp, rp):
        parts.append(f'<rect x="{x - 9}" y="{y - post_h}" width="18" height="{post_h + 8}" rx="6" fill="#8d6e63" '
                     f'stroke="#5d4037" stroke-width="4"/><circle cx="{x}" cy="{y - post_h}" r="12" fill="#a1887f" '
                     f'stroke="#5d4037" stroke-width="4"/>')
    hand = (f'M{lp[0]},{lp[1] - post_h + 6} Q{(lp[0] + rp[0]) / 2},{sy(CLIFF_TOP) - 20} {rp[0]},'
            f'{rp[1] - post_h + 6}')
    parts.append(f'<path d="{hand}" fill="none" stroke="#6d4c41" stroke-width="9" stroke-linecap="round"/>'
                 f'<path d="{hand}" fill="none" stroke="#bcaaa4" stroke-width="3" stroke-linecap="round" '
                 f'stroke-dasharray="10 8"/>')
    deck_y = sy(CLIFF_TOP - 8)
    parts.append(f'<path d="M{lp[0]},{deck_y} L{sx(ISLAND_EDGE)},{deck_y}" stroke="#6d4c41" stroke-width="7" '
                 f'stroke-linecap="round"/>')
    gw, gh = BOX_W * BRIDGE_SCALE - 8, BOX_H * BRIDGE_SCALE - 8
    for i, x in enumerate(GAP_XS):
        gx, gy = sx(x), sy(GAP_Y)
        t = (gx - lp[0]) / (rp[0] - lp[0])
        rope_y = (1 - t) ** 2 * (lp[1] - post_h + 6) + 2 * (1 - t) * t * (sy(CLIFF_TOP) - 20) + t ** 2 * (
            rp[1] - post_h + 6)
        for dx in (-gw / 2 - 4, gw / 2 + 4):
            parts.append(f'<path d="M{gx + dx:.1f},{rope_y:.1f} L{gx + dx:.1f},{deck_y}" stroke="#8d6e63" '
                         f'stroke-width="4"/>')
        parts.append(f'<rect x="{gx - gw / 2:.1f}" y="{gy - gh / 2:.1f}" width="{gw:.1f}" height="{gh:.1f}" '
                     f'rx="14" fill="#ffffff" fill-opacity="0.28" stroke="#ffffff" stroke-width="5" '
                     f'stroke-dasharray="14 10"/>'
                     f'<text x="{gx}" y="{gy + 18}" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
                     f'font-size="54" fill="#ffffff" fill-opacity="0.75">{i + 1}</text>')
    return svg(w, h, "\n".join(parts), "The bridge game's sea, cliff, island and rope bridge")


def flowers(spots):
    out = []
    for i, (x, y) in enumerate(spots):
        cx, cy = sx(x), sy(CLIFF_TOP + y)
        colour = ["#f06292", "#ffee58", "#ba68c8", "#ff8a65"][i % 4]
        out.append(f'<path d="M{cx},{cy} L{cx},{cy + 16}" stroke="#388e3c" stroke-width="3"/>')
        for k in range(5):
            a = k * 2 * math.pi / 5
            out.append(f'<circle cx="{cx + 6 * math.cos(a):.1f}" cy="{cy + 6 * math.sin(a):.1f}" r="5" '
                       f'fill="{colour}"/>')
        out.append(f'<circle cx="{cx}" cy="{cy}" r="4" fill="#fff59d"/>')
    return "".join(out)


def palm(x, y):
    bx, by = sx(x), sy(y)
    tx, ty = sx(x - 70), sy(y + 210)
    trunk = (f'<path d="M{bx - 16},{by} Q{bx - 10},{(by + ty) / 2} {tx - 8},{ty} L{tx + 12},{ty + 4} '
             f'Q{bx + 18},{(by + ty) / 2} {bx + 18},{by} Z" fill="#a1887f" stroke="#6d4c41" stroke-width="4"/>')
    rings = "".join(
        f'<path d="M{bx - 14 + (tx - bx) * t:.1f},{by + (ty - by) * t:.1f} l26,-4" stroke="#6d4c41" '
        f'stroke-width="3"/>' for t in (0.15, 0.3, 0.45, 0.6, 0.75, 0.9))
    leaves = []
    for angle, length in ((-170, 150), (-140, 130), (-35, 140), (-10, 150), (-95, 100), (160, 120), (20, 120)):
        a = math.radians(angle)
        ex, ey = tx + length * math.cos(a), ty + length * math.sin(a) * 0.55 + 40
        mx, my = tx + length * 0.5 * math.cos(a), ty + length * 0.5 * math.sin(a) * 0.55 - 22
        leaves.append(f'<path d="M{tx:.1f},{ty:.1f} Q{mx:.1f},{my - 34:.1f} {ex:.1f},{ey:.1f} '
                      f'Q{mx:.1f},{my + 26:.1f} {tx:.1f},{ty:.1f} Z" fill="#43a047" stroke="#2e7d32" stroke-width="3"/>')
    nuts = (f'<circle cx="{tx - 8}" cy="{ty + 10}" r="11" fill="#795548"/>'
            f'<circle cx="{tx + 12}" cy="{ty + 12}" r="11" fill="#6d4c41"/>')
    return trunk + rings + "".join(leaves) + nuts


# --- the pictures of the pieces ------------------------------------------------------------------------------

def box_picture(slot):
    paint, dark = BOX_PAINT[slot]
    w, h = BOX_W, BOX_H
    planks = "".join(f'<path d="M14,{y} L{w - 14},{y}" stroke="#8d5a2b" stroke-width="3" stroke-opacity="0.6"/>'
                     for y in (48, 92, 136))
    bolts = "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="#fff8e1" stroke="{dark}" stroke-width="2"/>'
                    for x in (20, w - 20) for y in (20, h - 20))
    body = (f'<rect x="4" y="8" width="{w - 8}" height="{h - 12}" rx="18" fill="#000" fill-opacity="0.18"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="18" fill="#d9a066" stroke="#8d5a2b" '
            f'stroke-width="6"/>{planks}'
            f'<rect x="4" y="4" width="{w - 8}" height="22" rx="11" fill="{paint}" stroke="{dark}" stroke-width="4"/>'
            f'<rect x="4" y="{h - 30}" width="{w - 8}" height="22" rx="11" fill="{paint}" stroke="{dark}" '
            f'stroke-width="4"/>{bolts}'
            f'<rect x="{(w - 150) / 2}" y="{(h - 4 - 128) / 2}" width="150" height="128" rx="20" fill="#ffffff" '
            f'stroke="{dark}" stroke-width="4"/>')
    return svg(w, h, body, f"A floating wooden box, painted in colour {slot}")


def light_picture():
    # A halo only a little larger than the box, so a finger near a box does not take its neighbour.
    w, h = 224, 194
    body = ('<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0.45" stop-color="#fff59d"/>'
            '<stop offset="1" stop-color="#fff59d" stop-opacity="0"/></radialGradient></defs>'
            f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2}" ry="{h / 2}" fill="url(#g)"/>')
    return svg(w, h, body, "The glow around a box the child may tap")


def mark_picture(right):
    s = 80
    if right:
        body = (f'<circle cx="40" cy="40" r="34" fill="#43a047" stroke="#fff" stroke-width="7"/>'
                f'<path d="M22,41 L35,54 L58,27" fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round" '
                f'stroke-linejoin="round"/>')
        note = "A green tick for a right box"
    else:
        body = (f'<circle cx="40" cy="40" r="34" fill="#e53935" stroke="#fff" stroke-width="7"/>'
                f'<path d="M27,27 L53,53 M53,27 L27,53" stroke="#fff" stroke-width="10" stroke-linecap="round"/>')
        note = "A red cross for a box that does not belong"
    return svg(s, s, body, note)


def splash_picture():
    w, h = 260, 80
    drops = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 1.3:.1f}" fill="#e1f5fe" stroke="#4fc3f7" '
                    f'stroke-width="3"/>' for x, y, r in ((30, 44, 10), (70, 24, 13), (130, 14, 15), (190, 24, 13),
                                                         (230, 44, 10)))
    body = (f'<path d="M10,70 Q70,30 130,62 Q190,30 250,70 Z" fill="#ffffff" fill-opacity="0.9" stroke="#81d4fa" '
            f'stroke-width="4"/>{drops}')
    return svg(w, h, body, "A splash of sea water where a box sinks")


def shadow_picture():
    return svg(150, 34, '<ellipse cx="75" cy="17" rx="70" ry="14" fill="#000" fill-opacity="0.28"/>',
               "The character's shadow")


def bubble_picture():
    w, h = 250, 176
    body = ('<path d="M44,8 L232,8 Q246,8 246,22 L246,134 Q246,148 232,148 L76,148 L6,172 L44,140 '
            'Q30,138 30,122 L30,22 Q30,8 44,8 Z" fill="#000" fill-opacity="0.15" transform="translate(3,4)"/>'
            '<path d="M44,4 L232,4 Q246,4 246,18 L246,130 Q246,144 232,144 L76,144 L4,172 L44,136 '
            'Q30,134 30,118 L30,18 Q30,4 44,4 Z" fill="#ffffff" stroke="#1e5bd6" stroke-width="6" '
            'stroke-linejoin="round"/>')
    return svg(w, h, body, "The character's speech bubble")


def question_picture(family, blank_first):
    w, h = 210, 118
    blank_x = 6 if blank_first else w - 78
    text_x = 146 if blank_first else 70
    common = f'x="{text_x}" y="96" text-anchor="middle" font-family="{FONT}" font-weight="bold" font-size="104"'
    body = (f'<rect x="{blank_x}" y="14" width="72" height="92" rx="16" fill="#fff3e0" stroke="#ff9800" '
            f'stroke-width="5" stroke-dasharray="12 8"/>'
            f'<text {common} fill="#fff" stroke="#fff" stroke-width="12" stroke-linejoin="round">{family}</text>'
            f'<text {common} fill="{FAMILY_COLOUR}">{family}</text>')
    where = "before" if blank_first else "after"
    return svg(w, h, body, f'The family "{family}" with the blank {where} it')


def cloud_picture():
    w, h = 230, 120
    body = ('<g fill="#000" fill-opacity="0.06" transform="translate(0,6)"><circle cx="70" cy="70" r="40"/>'
            '<circle cx="120" cy="52" r="48"/><circle cx="170" cy="72" r="36"/><rect x="40" y="70" width="160" '
            'height="40" rx="20"/></g><g fill="#ffffff"><circle cx="70" cy="66" r="40"/><circle cx="120" cy="48" '
            'r="48"/><circle cx="170" cy="68" r="36"/><rect x="40" y="66" width="160" height="40" rx="20"/></g>'
            '<path d="M52,92 Q120,112 190,92" fill="none" stroke="#e1f5fe" stroke-width="8" stroke-linecap="round"/>')
    return svg(w, h, body, "A puffy white cloud")


def wave_picture(front):
    w = 1700
    h = 90 if front else 56
    crest = 56 if front else 40
    step = 100 if front else 70
    colour = "#1976d2" if front else "#4fc3f7"
    path = [f"M0,{h} L0,{h - crest + 14}"]
    x = 0
    while x < w:
        path.append(f"Q{x + step / 4},{h - crest - 6} {x + step / 2},{h - crest + 10} "
                    f"T{x + step},{h - crest + 14}")
        x += step
    path.append(f"L{w},{h} Z")
    foam = []
    x = step / 2
    while x < w:
        foam.append(f'<path d="M{x - step / 4},{h - crest + 6} Q{x},{h - crest - 8} {x + step / 4},{h - crest + 6}" '
                    f'fill="none" stroke="#ffffff" stroke-width="{6 if front else 4}" stroke-linecap="round" '
                    f'stroke-opacity="0.9"/>')
        x += step
    opacity = 0.92 if front else 0.7
    body = f'<path d="{" ".join(path)}" fill="{colour}" fill-opacity="{opacity}"/>' + "".join(foam)
    return svg(w, h, body, "Waves in front of the boxes" if front else "Waves under the bridge")


def chest_base_picture():
    w, h = 150, 96
    body = (f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="12" fill="#a0522d" stroke="#5d2e0f" '
            f'stroke-width="6"/>'
            f'<rect x="4" y="30" width="{w - 8}" height="14" fill="#ffc107" stroke="#b8860b" stroke-width="3"/>'
            f'<rect x="30" y="4" width="14" height="{h - 8}" fill="#ffc107" stroke="#b8860b" stroke-width="3"/>'
            f'<rect x="{w - 44}" y="4" width="14" height="{h - 8}" fill="#ffc107" stroke="#b8860b" stroke-width="3"/>'
            f'<rect x="{w / 2 - 16}" y="20" width="32" height="38" rx="8" fill="#ffd54f" stroke="#b8860b" '
            f'stroke-width="4"/><circle cx="{w / 2}" cy="36" r="6" fill="#5d2e0f"/>'
            f'<path d="M{w / 2},{40} L{w / 2},{50}" stroke="#5d2e0f" stroke-width="5" stroke-linecap="round"/>')
    return svg(w, h, body, "The treasure chest")


def chest_lid_picture():
    w, h = 160, 64
    body = (f'<path d="M8,60 L8,36 Q8,6 80,6 Q152,6 152,36 L152,60 Z" fill="#b5653a" stroke="#5d2e0f" '
            f'stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M34,60 L34,12 M126,60 L126,12" stroke="#ffc107" stroke-width="13"/>'
            f'<path d="M8,52 L152,52" stroke="#ffc107" stroke-width="9"/>')
    return svg(w, h, body, "The treasure chest's lid")


def chest_gold_picture():
    w, h = 140, 60
    coins = "".join(f'<circle cx="{x}" cy="{y}" r="14" fill="#ffd54f" stroke="#f9a825" stroke-width="4"/>'
                    for x, y in ((24, 44), (48, 34), (72, 42), (96, 32), (118, 44), (60, 22), (86, 18)))
    gems = (f'<path d="{star_path(40, 22, 11, 6, 4)}" fill="#e91e63"/>'
            f'<path d="M104,8 L116,20 L104,32 L92,20 Z" fill="#29b6f6" stroke="#0277bd" stroke-width="2"/>')
    return svg(w, h, f'<ellipse cx="70" cy="50" rx="66" ry="12" fill="#5d2e0f"/>{coins}{gems}',
               "Gold coins and jewels in the chest")


def glow_picture():
    s = 320
    c = s / 2
    rays = "".join(
        f'<path d="M{c},{c} L{c + c * math.cos(a - 0.12):.1f},{c + c * math.sin(a - 0.12):.1f} '
        f'L{c + c * math.cos(a + 0.12):.1f},{c + c * math.sin(a + 0.12):.1f} Z" fill="#fff59d" fill-opacity="0.7"/>'
        for a in (i * math.pi / 6 for i in range(12)))
    body = (f'<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fffde7"/>'
            f'<stop offset="1" stop-color="#fff59d" stop-opacity="0"/></radialGradient></defs>'
            f'{rays}<circle cx="{c}" cy="{c}" r="{c * 0.6}" fill="url(#g)"/>')
    return svg(s, s, body, "Golden rays from the open chest")


def coin_picture():
    body = (f'<circle cx="24" cy="24" r="21" fill="#ffd54f" stroke="#f9a825" stroke-width="4"/>'
            f'<path d="{star_path(24, 25, 11, 5)}" fill="#fff8e1"/>')
    return svg(48, 48, body, "A gold coin")


def parrot_body_picture():
    w, h = 120, 170
    body = (
        # tail feathers
        '<path d="M70,110 L96,168 L80,166 L62,116 Z" fill="#1e88e5" stroke="#0d47a1" stroke-width="3"/>'
        '<path d="M60,112 L78,170 L64,168 L52,116 Z" fill="#fdd835" stroke="#f9a825" stroke-width="3"/>'
        # body and head
        '<ellipse cx="62" cy="86" rx="34" ry="42" fill="#e53935" stroke="#b71c1c" stroke-width="4"/>'
        '<circle cx="52" cy="40" r="30" fill="#e53935" stroke="#b71c1c" stroke-width="4"/>'
        '<ellipse cx="44" cy="36" rx="14" ry="12" fill="#ffffff"/>'
        '<circle cx="41" cy="35" r="6" fill="#212121"/><circle cx="39" cy="33" r="2" fill="#fff"/>'
        # beak
        '<path d="M24,42 Q6,44 10,64 Q16,56 28,56 Z" fill="#5d4037"/>'
        '<path d="M26,38 Q2,36 6,60 Q14,50 30,50 Z" fill="#fff3e0" stroke="#795548" stroke-width="3"/>'
        # belly and feet
        '<ellipse cx="56" cy="98" rx="18" ry="22" fill="#ef9a9a" fill-opacity="0.6"/>'
        '<path d="M50,124 L46,138 M50,124 L56,138 M70,124 L66,138 M70,124 L76,138" stroke="#616161" '
        'stroke-width="5" stroke-linecap="round"/>')
    return svg(w, h, body, "The parrot who watches from the palm tree")


def parrot_wing_picture():
    w, h = 64, 96
    body = ('<path d="M32,4 Q62,30 52,92 Q30,80 8,40 Q10,10 32,4 Z" fill="#1e88e5" stroke="#0d47a1" '
            'stroke-width="3"/>'
            '<path d="M30,10 Q52,32 46,70 Q30,60 16,36 Q16,16 30,10 Z" fill="#43a047"/>'
            '<path d="M28,14 Q42,30 38,48 Q28,40 20,28 Q20,18 28,14 Z" fill="#fdd835"/>')
    return svg(w, h, body, "The parrot's wing")


# --- layouts -------------------------------------------------------------------------------------------------

def kf(time, value, easing=None):
    frame = {"time": round(time, 3), "value": value}
    if easing:
        frame["easing"] = easing
    return frame


def sprite(picture, position=(0, 0), **properties):
    props = {"picture": picture, "position": list(position)}
    props.update(properties)
    return {"class": "Sprite", "properties": props}


def document(root, timelines, auto_play=None):
    doc = {"version": 1, "root": root, "timelines": timelines}
    if auto_play:
        doc["autoPlay"] = auto_play
    return doc


def write(path: Path, note: str, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(f"// {note}; written by tools/art/bridge.py\n" + json.dumps(doc, indent=1, ensure_ascii=False)
                    + "\n", encoding="utf-8")


def write_svg(path: Path, text: str):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def sub(file, member, position=(0, 0), **properties):
    props = {"file": file, "position": list(position)}
    props.update(properties)
    return {"class": "SubLayout", "member": f"@tag({member})", "properties": props}


def play_field():
    children = [
        {"class": "Sprite", "member": "@tag(spBG)", "properties": {"picture": "game/02/bg.png"}},
        sub("game/02/cloud.ccbi", "ccbCloud", (0, 0)),
        sub("game/02/sea_0.ccbi", "ccbSea0", (0, SEA_LINE)),
        {"class": "Node", "member": "@tag(layerFinish)"},
        sub("game/02/treasure.ccbi", "ccbTreasure", TREASURE_AT, scale=TREASURE_SCALE),
        sub("game/02/guide.ccbi", "ccbGuide", GUIDE_AT, scale=GUIDE_SCALE),
        sub("game/02/character.ccbi", "ccbCharacter", CHARACTER_AT),
        sub("game/02/question.ccbi", "ccbQuestion", (CHARACTER_AT[0] + 122, CHARACTER_AT[1] + 57)),
        {"class": "Node", "member": "@tag(layerBox)"},
        sub("game/02/sea_1.ccbi", "ccbSea1", (0, -FIELD_H / 2 + 40)),
        sub("game/02/particle.ccbi", "layerParticle", (TREASURE_AT[0] - 40, TREASURE_AT[1] + 60),
            visible=False, startFromVisible=True),
    ]
    root = {"class": "Node", "children": children}
    write(OUT / "ui.ccbi", "The bridge game's play field, centred on its origin", document(root, []))


def character():
    # Node space of the holder: its content is the character's 130 x 200 body, the feet at the bottom centre,
    # and the holder's anchor lies 45 points above them, so the game's positions put the feet on the boxes.
    fx, width, height = 65, 130, 200

    def at(x, y):
        return [fx + x, y]

    hop = [kf(0, at(-260, 260), "in"), kf(0.45, at(0, 0), "out"), kf(0.6, at(0, 30), "in"), kf(0.75, at(0, 0))]
    squash_start = [kf(0, [1, 1]), kf(0.45, [1.12, 0.88], "out"), kf(0.6, [0.96, 1.05]), kf(0.75, [1.1, 0.92]),
                    kf(0.9, [1, 1])]
    jump = [kf(0, at(0, 0), "out"), kf(0.1, at(0, -6), "out"), kf(0.25, at(0, 110), "in"), kf(0.42, at(0, 0), "out"),
            kf(0.55, at(0, 0)), kf(0.75, at(0, 34), "in"), kf(0.95, at(0, 0)), kf(1.9, at(0, 0))]
    jump_scale = [kf(0, [1, 1]), kf(0.1, [1.12, 0.88], "out"), kf(0.25, [0.92, 1.1]), kf(0.42, [1.14, 0.86], "out"),
                  kf(0.55, [1, 1]), kf(0.95, [1.08, 0.93], "out"), kf(1.1, [1, 1])]
    touch = [kf(0, at(0, 0), "out"), kf(0.25, at(0, 60), "in"), kf(0.5, at(0, 0))]
    touch_rot = [kf(0, 0, "inOut"), kf(0.25, -10, "inOut"), kf(0.5, 0)]
    end = [kf(0, at(0, 0), "out"), kf(0.3, at(0, 70), "in"), kf(0.6, at(0, 0))]
    end_rot = [kf(0, 0), kf(0.3, 8), kf(0.6, 0)]
    breathe = [kf(0, [1, 1], "inOut"), kf(1.0, [1.03, 0.97], "inOut"), kf(2.0, [1, 1])]

    def shadow_scale(track):
        # The shadow shrinks while the character is up in the air.
        return [kf(f["time"], round(1 - min(0.5, max(0, f["value"][1]) / 260), 3)) for f in track]

    body = {
        "class": "Node",
        "member": "@tag(layerCharacter)",
        "properties": {"position": at(0, 0)},
        "animations": {
            "start": {"position": hop, "scale": squash_start, "rotation": [kf(0, 0)]},
            "normal": {"position": [kf(0, at(0, 0))], "scale": breathe, "rotation": [kf(0, 0)]},
            "touch": {"position": touch, "rotation": touch_rot, "scale": [kf(0, [1, 1])]},
            "jump": {"position": jump, "scale": jump_scale, "rotation": [kf(0, 0)]},
            "end": {"position": end, "rotation": end_rot, "scale": [kf(0, [1, 1])]},
        },
    }
    shadow = sprite("game/02/shadow.png", at(0, 4))
    shadow["animations"] = {
        "start": {"scale": [kf(0, 0.3), kf(0.45, 1.0)], "opacity": [kf(0, 0), kf(0.45, 255)]},
        "normal": {"scale": [kf(0, 1.0)], "opacity": [kf(0, 255)]},
        "touch": {"scale": shadow_scale(touch)},
        "jump": {"scale": shadow_scale(jump)},
        "end": {"scale": shadow_scale(end)},
    }
    # The costume is put into "layerCharacter" by the game; these sparkles cheer at the end.
    cheer = {
        "class": "ParticleSystem",
        "properties": {
            "picture": "effect/touch_star.png", "position": at(0, 150), "visible": False, "startFromVisible": True,
            "totalParticles": 24, "duration": -1, "emissionRate": 14, "life": 0.9, "lifeVariance": 0.3,
            "speed": 160, "speedVariance": 40, "angle": 90, "angleVariance": 60, "gravity": [0, -240],
            "startColor": [255, 230, 90, 255], "endColor": [255, 120, 200, 0], "startSize": 24,
            "startSizeVariance": 8, "endSize": 8, "seed": 5,
        },
        "animations": {"end": {"visible": [kf(0, False), kf(0.05, True)]},
                       "normal": {"visible": [kf(0, False)]}},
    }
    # The holder's own rectangle is what a finger must hit: the character's body above its feet.
    root = {"class": "Node", "properties": {"size": [width, height], "anchor": [0.5, -CHARACTER_FEET / height]},
            "children": [shadow, body, cheer]}
    timelines = [{"name": "start", "length": 0.9}, {"name": "normal", "length": 2.0, "next": "normal"},
                 {"name": "touch", "length": 0.5, "next": "normal"}, {"name": "jump", "length": 1.9},
                 {"name": "end", "length": 0.6, "next": "end"}]
    write(OUT / "character.ccbi", "The bridge game's character holder; the game puts the costume in "
          "layerCharacter", document(root, timelines))


def question():
    bubble = sprite("game/02/bubble.png", (0, 0), anchor=[0, 0])
    word = {"class": "Sprite", "member": "@tag(spWord)",
            "properties": {"picture": "game/02/q_1.png", "position": [138, 102]}}
    holder = {"class": "Node", "properties": {"cascadeOpacity": True}, "children": [bubble, word],
              "animations": {
                  "start": {"scale": [kf(0, 0.1, "backOut"), kf(0.4, 1.0)], "opacity": [kf(0, 0), kf(0.2, 255)],
                            "visible": [kf(0, True)]},
                  "o": {"scale": [kf(0, 1.0, "out"), kf(0.2, 1.25, "in"), kf(0.45, 1.0)],
                        "visible": [kf(0, True)], "opacity": [kf(0, 255)]},
                  "end": {"scale": [kf(0, 1.0, "in"), kf(0.3, 0.1)], "opacity": [kf(0, 255), kf(0.3, 0)],
                          "visible": [kf(0, True), kf(0.3, False)]},
              }}
    root = {"class": "Node", "properties": {"cascadeOpacity": True}, "children": [holder]}
    timelines = [{"name": "start", "length": 0.4}, {"name": "o", "length": 0.45}, {"name": "end", "length": 0.3}]
    write(OUT / "question.ccbi", "The character's speech bubble with the family", document(root, timelines))


def box(slot):
    light = {"class": "SubLayout", "member": "@tag(ccbLight)",
             "properties": {"file": "game/02/box_light.ccbi", "position": [0, 0]}}
    crate = sprite(f"game/02/box_{slot:02d}_bg.png", (0, 0))
    word = {"class": "Sprite", "member": "@tag(spWord)",
            "properties": {"picture": "game/02/w_01.png", "position": [0, 0], "scale": 0.85}}
    right = sprite("game/02/mark_o.png", (BOX_W / 2 - 22, BOX_H / 2 - 18), visible=False)
    right["animations"] = {
        "o": {"visible": [kf(0, True)], "scale": [kf(0, 0.2, "backOut"), kf(0.3, 1.0)]},
        "stop": {"visible": [kf(0, False)]}, "start": {"visible": [kf(0, False)]},
        "x": {"visible": [kf(0, False)]}}
    wrong = sprite("game/02/mark_x.png", (BOX_W / 2 - 22, BOX_H / 2 - 18), visible=False)
    wrong["animations"] = {
        "x": {"visible": [kf(0, True), kf(0.8, False)], "scale": [kf(0, 0.2, "backOut"), kf(0.3, 1.0)]},
        "start": {"visible": [kf(0, False)]}, "o": {"visible": [kf(0, False)]}}
    splash = sprite("game/02/splash.png", (0, -BOX_H / 2 + 10), visible=False)
    splash["animations"] = {
        "end": {"visible": [kf(0, False), kf(0.25, True), kf(0.7, False)],
                "scale": [kf(0.25, 0.4, "out"), kf(0.7, 1.3)], "opacity": [kf(0.25, 255), kf(0.7, 0)]},
        "start": {"visible": [kf(0, False)]}}
    body = {
        "class": "Node", "properties": {"cascadeOpacity": True}, "children": [crate, word, right, wrong],
        "animations": {
            "start": {"position": [kf(0, [0, 120], "bounceOut"), kf(0.6, [0, 0])],
                      "scale": [kf(0, 0.3, "backOut"), kf(0.4, 1.0)], "opacity": [kf(0, 0), kf(0.2, 255)],
                      "rotation": [kf(0, 0)]},
            "stop": {"position": [kf(0, [0, 0])], "scale": [kf(0, 1.0)], "rotation": [kf(0, 0)],
                     "opacity": [kf(0, 255)]},
            "o": {"scale": [kf(0, 1.0, "out"), kf(0.15, 1.18, "in"), kf(0.35, 1.0)], "rotation": [kf(0, 0)],
                  "position": [kf(0, [0, 0])], "opacity": [kf(0, 255)]},
            "x": {"rotation": [kf(0, 0), kf(0.08, -12), kf(0.24, 12), kf(0.4, -8), kf(0.56, 6), kf(0.7, 0)],
                  "position": [kf(0, [0, 0])], "scale": [kf(0, 1.0)], "opacity": [kf(0, 255)]},
            "end": {"position": [kf(0, [0, 0], "in"), kf(0.7, [0, -180])], "rotation": [kf(0, 0), kf(0.7, 20)],
                    "opacity": [kf(0, 255), kf(0.25, 255), kf(0.7, 0)], "scale": [kf(0, 1.0)]},
        },
    }
    root = {"class": "Node", "properties": {"size": [BOX_W, BOX_H], "anchor": [0.5, 0.5]},
            "children": [light, body, splash]}
    # Children sit around the box's centre: the root's content rectangle is the box, its origin the centre.
    for child in root["children"]:
        pos = child["properties"].get("position", [0, 0])
        child["properties"]["position"] = [pos[0] + BOX_W / 2, pos[1] + BOX_H / 2]
    for track_name in ("start", "stop", "o", "x", "end"):
        track = body["animations"][track_name].get("position")
        if track:
            for frame in track:
                frame["value"] = [frame["value"][0] + BOX_W / 2, frame["value"][1] + BOX_H / 2]
    timelines = [{"name": "start", "length": 0.6}, {"name": "stop", "length": 0.05},
                 {"name": "o", "length": 0.35}, {"name": "x", "length": 0.8}, {"name": "end", "length": 0.7}]
    write(OUT / f"box_{slot:02d}.ccbi", f"A floating box of slot {slot} with its word picture",
          document(root, timelines))


def box_light():
    glow = sprite("game/02/box_light_glow.png", (0, 0), opacity=0)
    glow["animations"] = {
        "normal": {"opacity": [kf(0, 0)], "scale": [kf(0, 1.0)]},
        # One pulse per bob of the box: the game starts the pulse again with every bob.
        "light": {"opacity": [kf(0, 60, "inOut"), kf(1.0, 230, "inOut"), kf(2.0, 60)],
                  "scale": [kf(0, 0.95, "inOut"), kf(1.0, 1.05, "inOut"), kf(2.0, 0.95)]},
    }
    root = {"class": "Node", "children": [glow]}
    write(OUT / "box_light.ccbi", "The glow behind a box that may be tapped",
          document(root, [{"name": "normal", "length": 0.05}, {"name": "light", "length": 2.0, "next": "light"}],
                   "normal"))


def treasure():
    glow = sprite("game/02/glow.png", (0, 80), opacity=0, scale=0.4)
    glow["animations"] = {
        "start": {"opacity": [kf(0, 0)]},
        "end": {"opacity": [kf(0, 0), kf(0.3, 0), kf(0.6, 255)], "scale": [kf(0.3, 0.4, "out"), kf(0.8, 1.2)],
                "rotation": [kf(0, 0), kf(2.0, 60)]},
        "open": {"opacity": [kf(0, 255)], "scale": [kf(0, 1.2)], "rotation": [kf(0, 60), kf(6.0, 240)]},
    }
    gold = sprite("game/02/chest_gold.png", (0, 96), visible=False)
    gold["animations"] = {"start": {"visible": [kf(0, False)]}, "end": {"visible": [kf(0, False), kf(0.2, True)]},
                          "open": {"visible": [kf(0, True)]}}
    base = sprite("game/02/chest_base.png", (0, 0), anchor=[0.5, 0])
    lid = sprite("game/02/chest_lid.png", (0, 92), anchor=[0.5, 0])
    lid["animations"] = {
        "start": {"position": [kf(0, [0, 92])], "rotation": [kf(0, 0)], "scale": [kf(0, [1, 1])]},
        "end": {"position": [kf(0, [0, 92], "out"), kf(0.25, [-16, 150], "bounceOut"), kf(0.6, [-30, 132])],
                "rotation": [kf(0, 0), kf(0.25, -30), kf(0.6, -24)], "scale": [kf(0, [1, 1])]},
        "open": {"position": [kf(0, [-30, 132])], "rotation": [kf(0, -24)]},
    }
    coins = []
    for i, (dx, top) in enumerate(((-60, 190), (-10, 240), (45, 215), (80, 170))):
        coin = sprite("game/02/coin.png", (0, 90), visible=False)
        coin["animations"] = {
            "start": {"visible": [kf(0, False)]},
            "end": {"visible": [kf(0, False), kf(0.25, True), kf(1.1, False)],
                    "position": [kf(0.25, [0, 90], "out"), kf(0.65, [dx, top], "in"), kf(1.1, [dx * 1.6, 60])],
                    "rotation": [kf(0.25, 0), kf(1.1, 360 if i % 2 else -360)]},
        }
        coins.append(coin)
    chest = {"class": "Node", "children": [glow, base, gold, lid] + coins,
             "animations": {
                 "start": {"scale": [kf(0, 0.2, "backOut"), kf(0.5, 1.0), kf(0.7, 1.0, "inOut"), kf(0.85, 1.08, "inOut"),
                                     kf(1.0, 1.0)],
                           "rotation": [kf(0, 0), kf(0.7, 0), kf(0.8, -5), kf(0.9, 5), kf(1.0, 0)]},
                 "end": {"scale": [kf(0, 1.0, "out"), kf(0.15, 1.15), kf(0.35, 1.0)], "rotation": [kf(0, 0)]},
             }}
    root = {"class": "Node", "children": [chest]}
    timelines = [{"name": "start", "length": 1.0}, {"name": "end", "length": 2.0, "next": "open"},
                 {"name": "open", "length": 6.0, "next": "open"}]
    write(OUT / "treasure.ccbi", "The treasure chest on the island", document(root, timelines))


def guide():
    wing = sprite("game/02/parrot_wing.png", (70, 96), anchor=[0.5, 0.92])
    flap = [kf(i * 0.12, -40 if i % 2 else 20) for i in range(11)]
    wing["animations"] = {
        "start": {"rotation": flap + [kf(1.3, 0)]},
        "idle": {"rotation": [kf(0, 0), kf(1.0, 6), kf(2.0, 0)]},
        "end": {"rotation": [kf(i * 0.1, -50 if i % 2 else 25) for i in range(13)]},
    }
    body = sprite("game/02/parrot_body.png", (60, 85))
    # The bird stands on its feet, 32 points above the tip of its tail.
    bird = {"class": "Node", "properties": {"size": [120, 170], "anchor": [0.5, 32 / 170]}, "children": [body, wing],
            "animations": {
                "start": {"position": [kf(0, [420, 360], "out"), kf(1.2, [0, 0], "bounceOut"), kf(1.4, [0, 0])],
                          "rotation": [kf(0, -20), kf(1.2, 0)]},
                "idle": {"position": [kf(0, [0, 0], "inOut"), kf(1.0, [0, 6], "inOut"), kf(2.0, [0, 0])],
                         "rotation": [kf(0, 0), kf(1.0, -4), kf(2.0, 0)]},
                # It takes off and flies away over the palm tree, out of the picture.
                "end": {"position": [kf(0, [0, 0], "out"), kf(0.3, [-20, 70], "in"), kf(1.2, [500, 420])],
                        "rotation": [kf(0, 0), kf(0.3, -15), kf(1.2, 10)]},
            }}
    root = {"class": "Node", "children": [bird]}
    timelines = [{"name": "start", "length": 1.4, "next": "idle"}, {"name": "idle", "length": 2.0, "next": "idle"},
                 {"name": "end", "length": 1.2}]
    write(OUT / "guide.ccbi", "The parrot on the palm tree", document(root, timelines))


def clouds():
    children = []
    for i, (x, y, s, drift) in enumerate(((-380, 300, 1.0, 50), (60, 330, 0.8, -40), (330, 250, 0.65, 35),
                                          (-120, 215, 0.55, -30))):
        cloud = sprite("game/02/cloud.png", (x, y), scale=s)
        cloud["animations"] = {"normal": {"position": [kf(0, [x, y], "inOut"), kf(8.0, [x + drift, y], "inOut"),
                                                       kf(16.0, [x, y])]}}
        children.append(cloud)
    write(OUT / "cloud.ccbi", "Clouds drifting over the sea",
          document({"class": "Node", "children": children}, [{"name": "normal", "length": 16.0, "next": "normal"}]))


def sea(index):
    front = index == 1
    picture = sprite(f"game/02/sea_{index}_wave.png", (0, 0))
    swing = 50 if front else 35
    seconds = 3.0 if front else 4.0
    picture["animations"] = {"normal": {"position": [kf(0, [0, 0], "inOut"), kf(seconds / 2, [swing, 6], "inOut"),
                                                     kf(seconds, [0, 0])]}}
    write(OUT / f"sea_{index}.ccbi", "Waves in front of the boxes" if front else "Waves under the bridge",
          document({"class": "Node", "children": [picture]}, [{"name": "normal", "length": seconds,
                                                               "next": "normal"}]))


def particles():
    systems = []
    colours = [([255, 214, 0, 255], [255, 120, 0, 0]), ([255, 90, 160, 255], [170, 90, 255, 0]),
               ([80, 200, 255, 255], [120, 230, 120, 0])]
    for i, (start, end) in enumerate(colours):
        systems.append({
            "class": "ParticleSystem",
            "properties": {
                "picture": "effect/touch_star.png", "position": [i * 40 - 40, 0], "visible": False,
                "startFromVisible": True, "totalParticles": 40, "duration": -1, "emissionRate": 18,
                "life": 1.6, "lifeVariance": 0.4, "speed": 260, "speedVariance": 60, "angle": 90 + (i - 1) * 15,
                "angleVariance": 40, "gravity": [0, -300], "startColor": start, "endColor": end,
                "startSize": 30, "startSizeVariance": 10, "endSize": 10, "seed": 17 + i,
            },
            "animations": {"Default Timeline": {"visible": [kf(0, False), kf(0.05 + i * 0.1, True)]}},
        })
    write(OUT / "particle.ccbi", "Stars shooting out of the open treasure chest",
          document({"class": "Node", "children": systems}, [{"name": "Default Timeline", "length": 0.5}],
                   "Default Timeline"))


def main():
    write_svg(OUT / "bg.svg", background())
    for slot in BOX_PAINT:
        write_svg(OUT / f"box_{slot:02d}_bg.svg", box_picture(slot))
        box(slot)
    write_svg(OUT / "box_light_glow.svg", light_picture())
    write_svg(OUT / "mark_o.svg", mark_picture(True))
    write_svg(OUT / "mark_x.svg", mark_picture(False))
    write_svg(OUT / "splash.svg", splash_picture())
    write_svg(OUT / "shadow.svg", shadow_picture())
    write_svg(OUT / "bubble.svg", bubble_picture())
    for number, (family, blank_first) in enumerate(
            (("ap", True), ("et", True), ("op", True), ("ee", True), ("sh", True), ("th", True), ("th", False)), 1):
        write_svg(OUT / f"q_{number}.svg", question_picture(family, blank_first))
    write_svg(OUT / "cloud.svg", cloud_picture())
    write_svg(OUT / "sea_0_wave.svg", wave_picture(False))
    write_svg(OUT / "sea_1_wave.svg", wave_picture(True))
    write_svg(OUT / "chest_base.svg", chest_base_picture())
    write_svg(OUT / "chest_lid.svg", chest_lid_picture())
    write_svg(OUT / "chest_gold.svg", chest_gold_picture())
    write_svg(OUT / "glow.svg", glow_picture())
    write_svg(OUT / "coin.svg", coin_picture())
    write_svg(OUT / "parrot_body.svg", parrot_body_picture())
    write_svg(OUT / "parrot_wing.svg", parrot_wing_picture())
    play_field()
    character()
    question()
    box_light()
    treasure()
    guide()
    clouds()
    sea(0)
    sea(1)
    particles()


if __name__ == "__main__":
    main()
