#!/usr/bin/python3
"""Writes the shared little layouts: the touch effect (a burst of stars where a finger lands) and the
loading indicator (a ring of coloured dots going round a smiling star), with their pictures.

  assets/effect/touch_effect.ccbi   timeline "touch"
  assets/popup/loading.ccbi         timeline "Default Timeline" (loops)

Run it after changing a drawing: /usr/bin/python3 tools/art/effects.py; edit this script, not its files.
"""

import json
import math
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2] / "assets"

STAR_COLOURS = [[255, 214, 0], [255, 105, 180], [80, 200, 255], [120, 220, 90], [255, 150, 40], [170, 120, 255]]


def star_path(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.2f} {cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def svg(w, h, body, note):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {note}; written by tools/art/effects.py -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def touch_effect():
    stars = []
    n = len(STAR_COLOURS)
    for i, colour in enumerate(STAR_COLOURS):
        a = math.radians(90 + i * 360 / n)
        far = [round(78 * math.cos(a), 1), round(78 * math.sin(a), 1)]
        stars.append({
            "class": "Sprite",
            "properties": {"picture": "effect/touch_star.png", "color": colour, "scale": 0.3, "opacity": 0},
            "animations": {"touch": {
                "position": [{"time": 0, "value": [0, 0], "easing": "out"}, {"time": 0.55, "value": far}],
                "scale": [{"time": 0, "value": 0.3, "easing": "out"}, {"time": 0.2, "value": 0.9},
                          {"time": 0.55, "value": 0.4}],
                "rotation": [{"time": 0, "value": 0}, {"time": 0.55, "value": 140 if i % 2 else -140}],
                "opacity": [{"time": 0, "value": 255}, {"time": 0.3, "value": 255}, {"time": 0.55, "value": 0}],
            }},
        })
    ring = {
        "class": "Sprite",
        "properties": {"picture": "effect/touch_ring.png", "scale": 0.2, "opacity": 0},
        "animations": {"touch": {
            "scale": [{"time": 0, "value": 0.2, "easing": "out"}, {"time": 0.4, "value": 1.0}],
            "opacity": [{"time": 0, "value": 230}, {"time": 0.4, "value": 0}],
        }},
    }
    doc = {
        "version": 1,
        "root": {"class": "Node", "children": [ring] + stars},
        "timelines": [{"name": "touch", "length": 0.6}],
        "autoPlay": "touch",
    }
    return doc


def loading():
    dots = []
    count = 8
    for i in range(count):
        a = math.radians(90 - i * 360 / count)
        dots.append({
            "class": "Sprite",
            "properties": {"picture": "popup/loading_dot.png", "color": STAR_COLOURS[i % len(STAR_COLOURS)],
                           "position": [round(62 * math.cos(a), 1), round(62 * math.sin(a), 1)],
                           "scale": round(1.0 - 0.07 * i, 2)},
        })
    spinner = {
        "class": "Node",
        "properties": {"position": [110, 110]},
        "animations": {"Default Timeline": {"rotation": [{"time": 0, "value": 0}, {"time": 1.2, "value": 360}]}},
        "children": dots,
    }
    star = {
        "class": "Sprite",
        "properties": {"picture": "popup/loading_star.png", "position": [110, 110]},
        "animations": {"Default Timeline": {"scale": [
            {"time": 0, "value": 1.0, "easing": "inOut"}, {"time": 0.3, "value": 1.12, "easing": "inOut"},
            {"time": 0.6, "value": 1.0, "easing": "inOut"}, {"time": 0.9, "value": 1.12, "easing": "inOut"},
            {"time": 1.2, "value": 1.0}]}},
    }
    backdrop = {"class": "Sprite", "properties": {"picture": "popup/loading_bg.png", "position": [110, 110]}}
    return {
        "version": 1,
        "root": {"class": "Node", "properties": {"size": [220, 220]}, "children": [backdrop, spinner, star]},
        "timelines": [{"name": "Default Timeline", "length": 1.2, "next": "Default Timeline"}],
        "autoPlay": "Default Timeline",
    }


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def layout_text(doc, note):
    return f"// {note}; written by tools/art/effects.py\n" + json.dumps(doc, indent=1) + "\n"


def main():
    write(ASSETS / "effect" / "touch_effect.ccbi", layout_text(touch_effect(), "A burst of stars where a finger lands"))
    write(ASSETS / "effect" / "touch_star.svg", svg(48, 48,
          f'<path d="{star_path(24, 25, 22, 10)}" fill="#FFFFFF" stroke="#D8D8D8" stroke-width="2.5" '
          f'stroke-linejoin="round"/><circle cx="18" cy="19" r="4" fill="#FFFFFF"/>',
          "A little star, white so a layout can colour it"))
    write(ASSETS / "effect" / "touch_ring.svg", svg(120, 120,
          '<circle cx="60" cy="60" r="52" fill="none" stroke="#FFF6B0" stroke-width="8"/>'
          '<circle cx="60" cy="60" r="52" fill="none" stroke="#FFFFFF" stroke-width="3"/>',
          "The ring that spreads from a touch"))
    write(ASSETS / "popup" / "loading.ccbi", layout_text(loading(), "The loading indicator: dots going round a star"))
    write(ASSETS / "popup" / "loading_bg.svg", svg(220, 220,
          '<circle cx="110" cy="110" r="104" fill="#FFFFFF" fill-opacity="0.92" stroke="#FFD64A" stroke-width="6"/>',
          "The loading indicator's round backdrop"))
    write(ASSETS / "popup" / "loading_dot.svg", svg(30, 30,
          '<circle cx="15" cy="15" r="13" fill="#FFFFFF" stroke="#CFCFCF" stroke-width="2"/>'
          '<circle cx="11" cy="11" r="4" fill="#FFFFFF"/>',
          "A dot of the loading ring, white so the layout can colour it"))
    face = (f'<path d="{star_path(40, 43, 38, 18)}" fill="#FFD400" stroke="#E09A00" stroke-width="4" '
            'stroke-linejoin="round"/><circle cx="33" cy="41" r="3.5" fill="#5A3A00"/>'
            '<circle cx="47" cy="41" r="3.5" fill="#5A3A00"/>'
            '<path d="M33 49 Q40 56 47 49" fill="none" stroke="#5A3A00" stroke-width="3" stroke-linecap="round"/>')
    write(ASSETS / "popup" / "loading_star.svg", svg(80, 80, face, "The smiling star in the loading indicator"))


if __name__ == "__main__":
    main()
