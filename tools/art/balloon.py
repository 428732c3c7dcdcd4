#!/usr/bin/python3
"""Writes the balloon game's play field, its balloons, its two peeking figures, the light and the star
counter, with their drawings (the words' pictures and the family texts come from the pack stage game03):

  assets/game/03/ui.ccbi                  the field: spBG, posObj (hole fronts), layerObj (balloons), ccbLight,
                                          spWord (the family on a cloud), ccbStar
  assets/game/03/game03_balloon_?.ccbi    b o p r: "stop" "up" "normal" "pop" "no" "hide"; node spWord
  assets/game/03/game03_bv_1.ccbi         a mole, game03_bv_2.ccbi a bunny: the same timelines
  assets/game/03/game03_light.ccbi        "normal" (soft rays) and "o" (bright rays, a right answer)
  assets/game/03/game03_star.ccbi         "0" to "4": how many words are found

An object stands at its hole position; its hole is drawn 89 points below it, so everything rises from
(0, -89). Run it after changing a drawing: /usr/bin/python3 tools/art/balloon.py; edit this script, not its
files.
"""

import json
import math
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets" / "game" / "03"
HOLE_Y = -89
BALLOON_Y = 52  # the risen balloon's centre
BALLOON_COLOURS = {"b": ("#6fb6ff", "#1f6fe0"), "o": ("#ffc46b", "#f07b0c"), "p": ("#d3a4ff", "#8a45e0"),
                   "r": ("#ff8a8f", "#e02a3a")}
FIELD_WORD_Y = 290


def svg(w, h, body, note):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {note}; written by tools/art/balloon.py -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def star_path(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.2f} {cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


# --- drawings ------------------------------------------------------------------------------------------------

def background():
    w, h = 1366, 768
    clouds = "".join(
        f'<g fill="#fff" opacity="0.92"><ellipse cx="{x}" cy="{y}" rx="{62 * s}" ry="{26 * s}"/>'
        f'<circle cx="{x - 28 * s}" cy="{y - 14 * s}" r="{26 * s}"/><circle cx="{x + 18 * s}" cy="{y - 22 * s}" '
        f'r="{32 * s}"/></g>'
        for x, y, s in ((170, 120, 1.2), (560, 70, 0.8), (1010, 150, 1.0), (1250, 80, 0.9), (780, 210, 0.6)))
    hills = (f'<path d="M0,330 C180,250 380,260 560,320 S900,240 1100,290 S1300,250 1366,280 L1366,{h} L0,{h} Z" '
             f'fill="#9be27a"/>'
             f'<path d="M0,380 C240,330 480,350 700,380 S1100,330 1366,370 L1366,{h} L0,{h} Z" fill="#7fd15c"/>')
    stripes = "".join(f'<path d="M0,{y} C400,{y - 30} 900,{y + 30} 1366,{y}" fill="none" stroke="#8fdc6a" '
                      f'stroke-width="18" stroke-opacity="0.6"/>' for y in (470, 560, 660))
    flowers = ""
    for x, y, c in ((70, 560, "#ff6f91"), (140, 690, "#ffd54f"), (1290, 580, "#ff8a65"), (1220, 700, "#ba68c8"),
                    (460, 720, "#4fc3f7"), (900, 730, "#ff6f91"), (640, 470, "#ffd54f"), (1120, 450, "#4fc3f7"),
                    (200, 440, "#ba68c8"), (1330, 430, "#ffd54f")):
        petals = "".join(f'<circle cx="{x + 10 * math.cos(a):.1f}" cy="{y + 10 * math.sin(a):.1f}" r="8" fill="{c}"/>'
                         for a in (i * math.pi * 2 / 5 for i in range(5)))
        flowers += (f'<path d="M{x},{y + 8} l0,26" stroke="#4c9a2a" stroke-width="4"/>{petals}'
                    f'<circle cx="{x}" cy="{y}" r="6" fill="#fff59d"/>')
    trees = "".join(
        f'<rect x="{x - 12}" y="{y}" width="24" height="70" rx="6" fill="#8d5a2b"/>'
        f'<circle cx="{x}" cy="{y - 20}" r="54" fill="#43a047"/><circle cx="{x - 34}" cy="{y + 4}" r="36" '
        f'fill="#4caf50"/><circle cx="{x + 36}" cy="{y + 2}" r="38" fill="#4caf50"/>'
        for x, y in ((60, 300), (1310, 310)))
    body = (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7cc8ff"/>'
            f'<stop offset="1" stop-color="#d6f0ff"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#sky)"/>{clouds}{hills}{stripes}{trees}{flowers}')
    return svg(w, h, body, "the balloon game's meadow under a blue sky")


def hole():
    w, h = 214, 96
    tufts = "".join(f'<path d="M{x},{y} l-8,-20 l10,12 l4,-22 l6,22 l10,-14 l-6,22 z" fill="#5fb83f"/>'
                    for x, y in ((22, 60), (186, 58), (104, 92)))
    body = (f'<ellipse cx="107" cy="52" rx="102" ry="38" fill="#a8733f"/>'
            f'<ellipse cx="107" cy="48" rx="96" ry="32" fill="#c98f55"/>'
            f'<ellipse cx="107" cy="44" rx="72" ry="22" fill="#4a2c12"/>'
            f'<ellipse cx="107" cy="48" rx="60" ry="15" fill="#2d1808"/>'
            f'<path d="M35,44 C60,72 154,72 179,44" fill="none" stroke="#e0ac74" stroke-width="5" '
            f'stroke-linecap="round"/>{tufts}')
    return svg(w, h, body, "a hole in the meadow, with its rim of soil")


def balloon(light, dark):
    w, h = 176, 214
    body = (f'<defs><radialGradient id="g" cx="0.38" cy="0.3" r="0.75"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="1" stop-color="{dark}"/></radialGradient></defs>'
            f'<path d="M88,4 C146,4 172,52 172,96 C172,146 126,188 92,198 L84,198 C50,188 4,146 4,96 '
            f'C4,52 30,4 88,4 Z" fill="url(#g)" stroke="{dark}" stroke-width="3"/>'
            f'<path d="M80,196 L96,196 L102,210 L74,210 Z" fill="{dark}"/>'
            f'<ellipse cx="52" cy="50" rx="18" ry="30" fill="#fff" opacity="0.55" transform="rotate(28 52 50)"/>'
            f'<circle cx="40" cy="92" r="7" fill="#fff" opacity="0.45"/>')
    return svg(w, h, body, "a shiny balloon")


def string():
    body = ('<path d="M7,2 C14,20 0,36 7,54 C14,72 0,88 7,106" fill="none" stroke="#7a7a7a" stroke-width="3" '
            'stroke-linecap="round"/>')
    return svg(14, 108, body, "a balloon's string")


def burst():
    colours = ["#ff5252", "#ffd740", "#40c4ff", "#69f0ae", "#e040fb", "#ffab40"]
    bits = "".join(
        f'<rect x="{130 + 98 * math.cos(a) - 7:.1f}" y="{130 + 98 * math.sin(a) - 4:.1f}" width="14" height="8" '
        f'rx="2" fill="{colours[i % len(colours)]}" transform="rotate({i * 37} {130 + 98 * math.cos(a):.1f} '
        f'{130 + 98 * math.sin(a):.1f})"/>'
        for i, a in enumerate(j * math.pi * 2 / 12 + 0.2 for j in range(12)))
    body = (f'<path d="{star_path(130, 130, 96, 52, 12)}" fill="#fff59d" stroke="#ffb300" stroke-width="5" '
            f'stroke-linejoin="round"/><path d="{star_path(130, 130, 58, 34, 8)}" fill="#fff"/>{bits}')
    return svg(260, 260, body, "the bang of a popped balloon, with confetti")


def rays():
    wedges = "".join(
        f'<path d="M280,280 L{280 + 280 * math.cos(a - 0.13):.1f},{280 + 280 * math.sin(a - 0.13):.1f} '
        f'L{280 + 280 * math.cos(a + 0.13):.1f},{280 + 280 * math.sin(a + 0.13):.1f} Z" fill="url(#r)"/>'
        for a in (i * math.pi * 2 / 14 for i in range(14)))
    body = (f'<defs><radialGradient id="r" cx="280" cy="280" r="280" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0.2" stop-color="#fff8c4" stop-opacity="0.95"/>'
            f'<stop offset="1" stop-color="#ffe066" stop-opacity="0"/></radialGradient></defs>{wedges}')
    return svg(560, 560, body, "rays of sunshine behind the family's cloud")


def cloud():
    w, h = 420, 170
    body = ('<g fill="#fff" stroke="#8ecbff" stroke-width="6">'
            '<path d="M70,150 C20,150 8,104 40,86 C24,50 66,26 100,44 C116,10 170,4 196,32 C222,2 286,8 298,44 '
            'C336,24 384,48 374,88 C412,100 404,150 352,150 Z"/></g>')
    return svg(w, h, body, "a cloud that carries the family")


def star(filled):
    if filled:
        body = (f'<path d="{star_path(30, 31, 27, 12.5)}" fill="#ffd23f" stroke="#f29b00" stroke-width="3" '
                f'stroke-linejoin="round"/><path d="{star_path(26, 26, 8, 4)}" fill="#fff" opacity="0.7"/>')
        return svg(60, 60, body, "a found word's star")
    body = (f'<path d="{star_path(30, 31, 27, 12.5)}" fill="#ffffff" fill-opacity="0.55" stroke="#9aa7b8" '
            f'stroke-width="3" stroke-dasharray="5 4" stroke-linejoin="round"/>')
    return svg(60, 60, body, "the place of a star still to find")


def mole():
    w, h = 150, 168
    body = ('<path d="M14,168 C6,90 26,20 75,20 C124,20 144,90 136,168 Z" fill="#8a5a3c" stroke="#5d3a23" '
            'stroke-width="4"/>'
            '<path d="M40,168 C38,120 52,96 75,96 C98,96 112,120 110,168 Z" fill="#c49272"/>'
            '<ellipse cx="52" cy="66" rx="10" ry="12" fill="#fff"/><ellipse cx="98" cy="66" rx="10" ry="12" fill="#fff"/>'
            '<circle cx="54" cy="69" r="6" fill="#222"/><circle cx="96" cy="69" r="6" fill="#222"/>'
            '<circle cx="56" cy="66" r="2" fill="#fff"/><circle cx="98" cy="66" r="2" fill="#fff"/>'
            '<ellipse cx="75" cy="90" rx="15" ry="11" fill="#ff7aa2" stroke="#d94f7a" stroke-width="2"/>'
            '<path d="M62,104 C70,112 80,112 88,104" fill="none" stroke="#5d3a23" stroke-width="3" stroke-linecap="round"/>'
            '<rect x="70" y="106" width="10" height="8" rx="2" fill="#fff"/>'
            '<ellipse cx="34" cy="92" rx="8" ry="5" fill="#ff9fbd" opacity="0.8"/>'
            '<ellipse cx="116" cy="92" rx="8" ry="5" fill="#ff9fbd" opacity="0.8"/>'
            '<g fill="#f3c4a4" stroke="#5d3a23" stroke-width="3"><ellipse cx="30" cy="150" rx="20" ry="14"/>'
            '<ellipse cx="120" cy="150" rx="20" ry="14"/></g>')
    return svg(w, h, body, "a friendly mole")


def bunny():
    w, h = 150, 200
    body = ('<g fill="#f4f4f8" stroke="#9a9ab0" stroke-width="4">'
            '<path d="M40,80 C22,40 28,4 46,4 C64,4 66,40 62,78 Z"/><path d="M110,80 C128,40 122,4 104,4 C86,4 84,40 88,78 Z"/>'
            '<path d="M12,200 C6,120 30,64 75,64 C120,64 144,120 138,200 Z"/></g>'
            '<path d="M44,70 C36,42 40,18 46,16 C52,18 54,44 52,70 Z" fill="#ffc1d6"/>'
            '<path d="M106,70 C114,42 110,18 104,16 C98,18 96,44 98,70 Z" fill="#ffc1d6"/>'
            '<ellipse cx="54" cy="112" rx="9" ry="11" fill="#222"/><ellipse cx="96" cy="112" rx="9" ry="11" fill="#222"/>'
            '<circle cx="57" cy="108" r="3" fill="#fff"/><circle cx="99" cy="108" r="3" fill="#fff"/>'
            '<path d="M68,130 L82,130 L75,139 Z" fill="#ff7aa2"/>'
            '<path d="M75,139 C72,148 62,148 60,142 M75,139 C78,148 88,148 90,142" fill="none" stroke="#9a9ab0" '
            'stroke-width="3" stroke-linecap="round"/>'
            '<ellipse cx="36" cy="134" rx="9" ry="6" fill="#ffb3c9"/><ellipse cx="114" cy="134" rx="9" ry="6" fill="#ffb3c9"/>'
            '<g fill="#fff" stroke="#9a9ab0" stroke-width="3"><ellipse cx="32" cy="182" rx="20" ry="14"/>'
            '<ellipse cx="118" cy="182" rx="20" ry="14"/></g>')
    return svg(w, h, body, "a friendly bunny")


def blink(width, height, eyes, colour):
    lids = "".join(f'<ellipse cx="{x}" cy="{y}" rx="12" ry="13" fill="{colour}"/>'
                   f'<path d="M{x - 9},{y + 1} C{x - 4},{y + 7} {x + 4},{y + 7} {x + 9},{y + 1}" fill="none" '
                   f'stroke="#222" stroke-width="3" stroke-linecap="round"/>' for x, y in eyes)
    return svg(width, height, lids, "closed eyes, for a blink")


# --- layouts -------------------------------------------------------------------------------------------------

def key(time, value, easing=None):
    k = {"time": time, "value": value}
    if easing:
        k["easing"] = easing
    return k


def write_layout(name, doc, note):
    text = f"// {note}; written by tools/art/balloon.py\n" + json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    (OUT / name).write_text(text, encoding="utf-8")


def balloon_layout(colour):
    low = [0, HOLE_Y]
    up = [0, BALLOON_Y]
    group = {
        "class": "Node", "member": "@tag(layerBalloon)",
        "properties": {"position": low, "scale": 0.15, "opacity": 0, "cascadeOpacity": True},
        "animations": {
            "stop": {"position": [key(0, low)], "scale": [key(0, 0.15)], "opacity": [key(0, 0)],
                     "rotation": [key(0, 0)]},
            "up": {"position": [key(0, low, "out"), key(0.75, up)],
                   "scale": [key(0, 0.15, "backOut"), key(0.75, 1.0)],
                   "opacity": [key(0, 0), key(0.2, 255)], "rotation": [key(0, 0)]},
            "normal": {"position": [key(0, up, "inOut"), key(1.25, [0, BALLOON_Y + 10], "inOut"), key(2.5, up)],
                       "rotation": [key(0, 0, "inOut"), key(0.625, 3, "inOut"), key(1.875, -3, "inOut"), key(2.5, 0)],
                       "opacity": [key(0, 255)], "scale": [key(0, 1.0)]},
            "pop": {"rotation": [key(0, 0)]},
            "no": {"position": [key(0, up), key(0.375, [0, BALLOON_Y - 12], "in"), key(1.0, low)],
                   "scale": [key(0, 1.0), key(0.375, 0.9, "in"), key(1.0, 0.25)],
                   "rotation": [key(0, 0), key(0.125, -14), key(0.25, 12), key(0.375, -10), key(0.5, 8),
                                key(0.75, -4), key(1.0, 0)],
                   "opacity": [key(0, 255), key(0.75, 255), key(1.0, 0)]},
            "hide": {"position": [key(0, up, "in"), key(0.5, [0, BALLOON_Y + 240])],
                     "opacity": [key(0, 255), key(0.5, 0)]},
        },
        "children": [
            {"class": "Sprite", "member": "@tag(spString)",
             "properties": {"picture": "game/03/game03_string.png", "anchor": [0.5, 1], "position": [0, -100]},
             "animations": {"up": {"visible": [key(0, True)]}, "pop": {"visible": [key(0, True), key(0.0625, False)]}}},
            {"class": "Sprite", "member": "@tag(spBalloon)",
             "properties": {"picture": f"game/03/game03_balloon_{colour}_body.png"},
             "animations": {
                 "up": {"visible": [key(0, True)], "scale": [key(0, [1.0, 1.0])]},
                 "pop": {"visible": [key(0, True), key(0.0625, False)]},
                 "no": {"scale": [key(0, [1.0, 1.0]), key(0.25, [0.86, 1.08]), key(0.625, [0.9, 0.7]),
                                  key(1.0, [0.7, 0.5])]}}},
            {"class": "Sprite", "member": "@tag(spWord)",
             "properties": {"picture": "game/03/game03_txt_01.png", "position": [0, 10]},
             "animations": {"up": {"scale": [key(0, 1.0)]},
                            "pop": {"scale": [key(0, 1.0, "backOut"), key(0.375, 1.3)]}}},
            {"class": "Sprite", "member": "@tag(spBurst)",
             "properties": {"picture": "game/03/game03_burst.png", "visible": False, "scale": 0.4},
             "animations": {"up": {"visible": [key(0, False)]},
                            "pop": {"visible": [key(0, True), key(0.5, False)],
                                    "scale": [key(0, 0.4, "out"), key(0.5, 1.5)],
                                    "opacity": [key(0, 255), key(0.25, 255), key(0.5, 0)]}}},
        ],
    }
    return {
        "version": 1,
        "root": {"class": "Node", "children": [group]},
        "timelines": [
            {"name": "stop", "length": 0.125}, {"name": "up", "length": 0.75, "next": "normal"},
            {"name": "normal", "length": 2.5, "next": "normal"}, {"name": "pop", "length": 0.5},
            {"name": "no", "length": 1.0}, {"name": "hide", "length": 0.5},
        ],
    }


def figure_layout(picture, size, blink_picture, blink_at):
    width, height = size
    # The clip is as large as the risen figure: a touch on it counts as a touch on the figure, so it must not
    # reach over the balloons of the holes behind.
    clip_w, clip_h = width + 8, height - 6
    hidden = [clip_w / 2, -height - 4]
    risen = [clip_w / 2, -10]
    figure = {
        "class": "Node", "member": "@tag(layerFigure)",
        "properties": {"position": hidden, "size": [width, height], "anchor": [0.5, 0]},
        "animations": {
            "stop": {"position": [key(0, hidden)]},
            "up": {"position": [key(0, hidden, "backOut"), key(0.5, risen)], "rotation": [key(0, 0)],
                   "scale": [key(0, [1.0, 1.0])]},
            "normal": {"position": [key(0, risen)],
                       "scale": [key(0, [1.0, 1.0], "inOut"), key(1.0, [1.04, 0.97], "inOut"), key(2.0, [1.0, 1.0])]},
            "pop": {"position": [key(0, risen), key(0.75, risen, "in"), key(1.0, hidden)],
                    "rotation": [key(0, 0), key(0.125, -10), key(0.25, 10), key(0.375, -10), key(0.5, 10), key(0.625, -6),
                                 key(0.75, 0)],
                    "scale": [key(0, [1.0, 1.0]), key(0.375, [1.1, 0.9]), key(0.5, [1.0, 1.0])]},
            "no": {"position": [key(0, risen, "in"), key(0.5, hidden)]},
            "hide": {"position": [key(0, risen, "in"), key(0.5, hidden)]},
        },
        "children": [
            {"class": "Sprite", "member": "@tag(spFigure)",
             "properties": {"picture": picture, "position": [width / 2, height / 2]}},
            {"class": "Sprite", "member": "@tag(spBlink)",
             "properties": {"picture": blink_picture, "position": blink_at, "visible": False},
             "animations": {"normal": {"visible": [key(0, False), key(1.25, True), key(1.375, False)]},
                            "pop": {"visible": [key(0, True), key(0.75, True), key(0.8125, False)]}}},
        ],
    }
    clip = {"class": "ZelkClipLayer", "member": "@tag(clipFigure)",
            "properties": {"size": [clip_w, clip_h], "position": [-clip_w / 2, HOLE_Y]}, "children": [figure]}
    return {
        "version": 1,
        "root": {"class": "Node", "children": [clip]},
        "timelines": [
            {"name": "stop", "length": 0.125}, {"name": "up", "length": 0.5, "next": "normal"},
            {"name": "normal", "length": 2.0, "next": "normal"}, {"name": "pop", "length": 1.0},
            {"name": "no", "length": 0.5}, {"name": "hide", "length": 0.5},
        ],
    }


def light_layout():
    return {
        "version": 1,
        "root": {"class": "Node", "children": [{
            "class": "Sprite", "member": "@tag(spRays)",
            "properties": {"picture": "game/03/game03_light.png", "opacity": 110, "color": [255, 255, 255]},
            "animations": {
                "normal": {"rotation": [key(0, 0), key(8.0, 51.4)], "opacity": [key(0, 110)], "scale": [key(0, 0.9)],
                           "color": [key(0, [255, 255, 255])]},
                "o": {"rotation": [key(0, 0), key(2.0, 51.4)], "opacity": [key(0, 255)],
                      "scale": [key(0, 0.9, "backOut"), key(0.375, 1.25), key(1.25, 1.15, "inOut"), key(2.0, 1.25)],
                      "color": [key(0, [255, 255, 255]), key(1.0, [255, 236, 150]), key(2.0, [255, 255, 255])]},
            }}]},
        "timelines": [{"name": "normal", "length": 8.0, "next": "normal"}, {"name": "o", "length": 2.0, "next": "o"}],
    }


def star_layout():
    slots = []
    xs = [-90, -30, 30, 90]
    for i, x in enumerate(xs, 1):
        anims = {}
        for found in range(0, 5):
            if i < found:
                anims[str(found)] = {"visible": [key(0, True)], "scale": [key(0, 1.0)]}
            elif i == found:
                anims[str(found)] = {"visible": [key(0, True)],
                                     "scale": [key(0, 0.0, "backOut"), key(0.45, 1.0)],
                                     "rotation": [key(0, -90, "out"), key(0.45, 0)]}
            else:
                anims[str(found)] = {"visible": [key(0, False)]}
        slots.append({"class": "Node", "properties": {"position": [x, 0]}, "children": [
            {"class": "Sprite", "properties": {"picture": "game/03/game03_star_blank.png"}},
            {"class": "Sprite", "member": f"@tag(spStar{i})",
             "properties": {"picture": "game/03/game03_star.png", "visible": False}, "animations": anims},
        ]})
    return {
        "version": 1,
        "root": {"class": "Node", "children": slots},
        "timelines": [{"name": str(n), "length": 0.5} for n in range(5)],
    }


def field_layout():
    return {
        "version": 1,
        "root": {"class": "Node", "children": [
            {"class": "Sprite", "member": "@tag(spBG)", "properties": {"picture": "game/03/game03_bg.png"}},
            {"class": "Node", "member": "@tag(posObj)", "properties": {"zOrder": 1}},
            {"class": "SubLayout", "member": "@tag(ccbLight)",
             "properties": {"file": "game/03/game03_light.ccbi", "position": [0, FIELD_WORD_Y], "zOrder": 2}},
            {"class": "Node", "member": "@tag(layerObj)", "properties": {"zOrder": 3}},
            {"class": "Sprite", "member": "@tag(spCloud)",
             "properties": {"picture": "game/03/game03_cloud.png", "position": [0, FIELD_WORD_Y - 4], "zOrder": 4}},
            {"class": "Sprite", "member": "@tag(spWord)",
             "properties": {"picture": "game/03/game03_main_txt_01.png", "position": [0, FIELD_WORD_Y], "zOrder": 5}},
            {"class": "SubLayout", "member": "@tag(ccbStar)",
             "properties": {"file": "game/03/game03_star.ccbi", "position": [372, 318], "zOrder": 5}},
        ]},
    }


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    drawings = {
        "game03_bg": background(), "game03_mask_3": hole(), "game03_string": string(), "game03_burst": burst(),
        "game03_light": rays(), "game03_cloud": cloud(), "game03_star": star(True), "game03_star_blank": star(False),
        "game03_mole": mole(), "game03_bunny": bunny(),
        "game03_mole_blink": blink(76, 30, [(14, 14), (60, 14)], "#8a5a3c"),
        "game03_bunny_blink": blink(76, 30, [(14, 14), (56, 14)], "#f4f4f8"),
    }
    for colour, (light, dark) in BALLOON_COLOURS.items():
        drawings[f"game03_balloon_{colour}_body"] = balloon(light, dark)
    for name, text in drawings.items():
        (OUT / f"{name}.svg").write_text(text, encoding="utf-8")
    names = {"b": "blue", "o": "orange", "p": "purple", "r": "red"}
    for colour in BALLOON_COLOURS:
        write_layout(f"game03_balloon_{colour}.ccbi", balloon_layout(colour),
                     f"a {names[colour]} balloon that rises from its hole with a word")
    write_layout("game03_bv_1.ccbi", figure_layout("game/03/game03_mole.png", (150, 168),
                                                   "game/03/game03_mole_blink.png", [76, 103]),
                 "a mole that peeks out of its hole and giggles when tapped")
    write_layout("game03_bv_2.ccbi", figure_layout("game/03/game03_bunny.png", (150, 200),
                                                   "game/03/game03_bunny_blink.png", [78, 89]),
                 "a bunny that peeks out of its hole and giggles when tapped")
    write_layout("game03_light.ccbi", light_layout(), "sunshine behind the family: soft, or bright for a right word")
    write_layout("game03_star.ccbi", star_layout(), "four star places, filled one by one as words are found")
    write_layout("ui.ccbi", field_layout(), "the balloon game's field, centred on its origin")


if __name__ == "__main__":
    main()
