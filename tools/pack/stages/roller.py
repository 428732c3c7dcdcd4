"""The roller-coaster game's play field, cars, word pictures, labels and finale, drawn here as SVG (rendered
at both densities) and written as layouts.

The field is centred across and stands on its lower edge (y up, the 768-point stage): the sky, and in
"layerAll" the fairground with the low track where the three cars stop (their wheels at y = 174), the clouds
and the high rail at y = 1147 that the field scrolls up to for the finale. A car's origin is 215 points above
its wheels; its seat, where a passenger sits and a dragged picture is matched, is (20, -70) from it, and its
label plate is on its side. A word picture is the word's picture centred on its origin, so a finger drags it
by its middle; it rests on the grass at (0, 60).

  game/04/ui.ccbi                    the field: "spBG", "layerAll" with "spRail" and the cars "roller0..2"
  game/04/game04_car_01..03.ccbi     a car (red, yellow, blue): "spWord", "layerObj"; timelines "normal", "mov"
  game/04/game04_01..18.ccbi         a word picture (word number + 1); timeline "mov" (a passenger's bob)
  game/04/game04_txt_01..18.png      a car's label: the word, its family in blue and the rest in red
  game/04/game04_last_motion.ccbi    the finale: the high rail and the train "lastroller0..2" riding it
  game_last/game_last_bg_particle.ccbi   bunting ("spBG") with stars and balloons for the finale
"""

from __future__ import annotations

import importlib.util
import json
import math
from pathlib import Path

from core import Context, Job

STAGE = "roller"

WORDS = "jam|ham|yam|pig|fig|wig|dog|frog|log|bug|mug|pug|nut|donut|coconut|zarbing|king|ring".split("|")
FAMILIES = "am|ig|og|ug|ut|ng".split("|")

FAMILY_COLOUR = "#1e5bd6"
ONSET_COLOUR = "#e8322a"
LABEL_HEIGHT = 64
LABEL_MAX_WIDTH = 232
LABEL_FONT_SIZE = 52

CARS = [("#e53935", "#a31515", "#ff8a80"), ("#fdd835", "#e0a000", "#fff59d"), ("#1e88e5", "#0d47a1", "#90caf9")]
CAR_Y = 389
WHEEL_DROP = 215  # from a car's origin down to the bottom of its wheels
SEAT = (20, -70)
PICTURE_SCALE = 0.85  # of the 160-point word picture
RAIL_Y = 1147
RAIL_WIDTH, RAIL_TOP, RAIL_BOTTOM = 1800, 230, -420  # the finale rail's picture, around the rail's origin
RIDE_SECONDS = 5.5
CAR_GAP = 315


def jobs(ctx: Context) -> list[Job]:
    art = _game_words()
    found = [art.svg_job("game/04/bg", sky_svg), art.svg_job("game/04/ground", ground_svg),
             art.svg_job("game/04/track", track_svg), art.svg_job("game/04/rail", rail_svg),
             art.svg_job("game/04/cloud", cloud_svg), art.svg_job("game_last/bunting", bunting_svg),
             art.svg_job("game_last/balloon", balloon_svg)]
    for n, colours in enumerate(CARS, 1):
        found.append(art.svg_job(f"game/04/car_front_{n:02d}", lambda c=colours: car_front_svg(c)))
        found.append(art.svg_job(f"game/04/car_back_{n:02d}", lambda c=colours: car_back_svg(c)))
        found.append(layout_job(f"game/04/game04_car_{n:02d}.ccbi", lambda n=n: car_layout(n)))
    for number, word in enumerate(WORDS):
        family = FAMILIES[number // 3]
        found.append(art.svg_job(f"game/04/game04_txt_{number + 1:02d}", lambda w=word, f=family: label_svg(art, w, f)))
        found.append(layout_job(f"game/04/game04_{number + 1:02d}.ccbi", lambda w=word: word_layout(w)))
    found.append(layout_job("game/04/ui.ccbi", field_layout))
    found.append(layout_job("game/04/game04_last_motion.ccbi", finale_layout))
    found.append(layout_job("game_last/game_last_bg_particle.ccbi", particle_layout))
    return found


_art = None


def _game_words():
    """The word bubble game's stage draws text pictures and renders SVG; this stage does it the same way."""
    global _art
    if _art is None:
        path = Path(__file__).with_name("game_words.py")
        spec = importlib.util.spec_from_file_location("pack_stage_game_words_for_roller", path)
        _art = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(_art)
    return _art


def layout_job(path: str, make) -> Job:
    text = json.dumps(make(), indent=1) + "\n"

    def run(ctx: Context, job: Job):
        ctx.output(job.outputs[0]).write_text(text, encoding="utf-8")
    return Job([path], [], "layout " + text, run)


def svg(w: float, h: float, body: str) -> str:
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">{body}</svg>'


# --- layouts -------------------------------------------------------------------------------------------------

def sprite(picture: str, x: float, y: float, **extra) -> dict:
    properties = {"picture": picture, "position": [round(x, 1), round(y, 1)]}
    properties.update(extra)
    return {"class": "Sprite", "properties": properties}


def tagged(node: dict, tag: str) -> dict:
    node["member"] = f"@tag({tag})"
    return node


def car_layout(n: int) -> dict:
    """A car around its origin; the body holds everything so "mov" can bounce it while the car rolls."""
    body = {
        "class": "Node",
        "animations": {
            "normal": {"position": [{"time": 0, "value": [0, 0]}], "rotation": [{"time": 0, "value": 0}]},
            "mov": {
                "position": [{"time": 0, "value": [0, 0], "easing": "out"}, {"time": 0.15, "value": [0, 18], "easing": "in"},
                             {"time": 0.3, "value": [0, 0], "easing": "out"}, {"time": 0.45, "value": [0, 8], "easing": "in"},
                             {"time": 0.6, "value": [0, 0]}, {"time": 1.2, "value": [0, 0]}],
                "rotation": [{"time": 0, "value": 0}, {"time": 0.15, "value": -4}, {"time": 0.3, "value": 3},
                             {"time": 0.45, "value": -2}, {"time": 0.6, "value": 0}],
            },
        },
        "children": [
            sprite(f"game/04/car_back_{n:02d}.png", 105, -77.5),
            tagged({"class": "Node", "properties": {"position": [0, SEAT[1]]}}, "layerObj"),
            sprite(f"game/04/car_front_{n:02d}.png", 0, -144),
            tagged(sprite("game/04/game04_txt_01.png", 0, -130), "spWord"),
        ],
    }
    return {
        "version": 1,
        "root": {"class": "Node", "children": [body]},
        "timelines": [{"name": "normal", "length": 0.1}, {"name": "mov", "length": 1.2, "next": "mov"}],
    }


def word_layout(word: str) -> dict:
    picture = tagged(sprite(f"words/{word}.png", 0, 0, scale=PICTURE_SCALE), "spImage")
    picture["animations"] = {"mov": {
        "position": [{"time": 0, "value": [0, 0], "easing": "inOut"}, {"time": 0.4, "value": [0, 14], "easing": "inOut"},
                     {"time": 0.8, "value": [0, 0]}],
        "rotation": [{"time": 0, "value": -5, "easing": "inOut"}, {"time": 0.4, "value": 5, "easing": "inOut"},
                     {"time": 0.8, "value": -5}],
    }}
    return {"version": 1, "root": {"class": "Node", "children": [picture]},
            "timelines": [{"name": "mov", "length": 0.8, "next": "mov"}]}


CLOUDS = [(-190, 625, 0.9), (420, 690, 0.7), (-120, 930, 1.1), (560, 1040, 0.8), (-560, 1230, 0.75),
          (250, 1350, 1.0), (-260, 1480, 0.6), (600, 1460, 0.7)]


def field_layout() -> dict:
    rail = tagged(sprite("game/04/rail.png", 0, RAIL_Y, anchor=[0.5, -RAIL_BOTTOM / (RAIL_TOP - RAIL_BOTTOM)],
                         visible=False), "spRail")
    cars = [tagged({"class": "SubLayout", "properties": {"file": f"game/04/game04_car_{i + 1:02d}.ccbi",
                                                          "position": [700 + 300 * i, CAR_Y]}}, f"roller{i}")
            for i in range(3)]
    layer_all = tagged({"class": "Node", "children":
                        [sprite("game/04/cloud.png", x, y, scale=s) for x, y, s in CLOUDS] +
                        [sprite("game/04/ground.png", 0, 240), sprite("game/04/track.png", 0, 135), rail] + cars},
                       "layerAll")
    return {"version": 1, "root": {"class": "Node", "children": [
        tagged(sprite("game/04/bg.png", 0, 384), "spBG"), layer_all]}}


def rail_height(x: float) -> float:
    """The top of the high rail at x, from the rail's origin: two gentle hills."""
    return -40 + 40 * math.cos(2 * math.pi * x / 900)


def rail_slope(x: float) -> float:
    return -40 * 2 * math.pi / 900 * math.sin(2 * math.pi * x / 900)


def finale_layout() -> dict:
    """The train rides the rail from right to left; each car keeps its wheels on the rail and leans with it."""
    step = 0.1
    cars = []
    for i in range(3):
        start = 850 + CAR_GAP * i
        positions, rotations = [], []
        steps = round(RIDE_SECONDS / step)
        for k in range(steps + 1):
            t = k * step
            x = start - (start + 900 + CAR_GAP * 2) * t / RIDE_SECONDS
            angle = math.atan(rail_slope(x))
            ox = x - WHEEL_DROP * math.sin(angle)
            oy = rail_height(x) + WHEEL_DROP * math.cos(angle)
            positions.append({"time": round(t, 2), "value": [round(ox, 1), round(oy, 1)]})
            rotations.append({"time": round(t, 2), "value": round(-math.degrees(angle), 2)})
        car = {"class": "SubLayout", "properties": {"file": f"game/04/game04_car_{i + 1:02d}.ccbi",
                                                      "position": positions[0]["value"]},
               "animations": {"Default Timeline": {"position": positions, "rotation": rotations}}}
        cars.append(tagged(car, f"lastroller{i}"))
    rail = sprite("game/04/rail.png", 0, 0, anchor=[0.5, -RAIL_BOTTOM / (RAIL_TOP - RAIL_BOTTOM)])
    return {"version": 1, "root": {"class": "Node", "children": [rail] + cars},
            "timelines": [{"name": "Default Timeline", "length": RIDE_SECONDS}]}


def particle_layout() -> dict:
    stars = [{"class": "ParticleSystem", "properties": {
        "position": [x, 410], "totalParticles": 60, "emissionRate": 9, "life": 4.5, "lifeVariance": 1,
        "speed": 110, "speedVariance": 50, "angle": 270, "angleVariance": 35, "gravity": [0, -40],
        "startColor": colour + [255], "endColor": colour + [0], "startSize": 30, "startSizeVariance": 10,
        "endSize": 22, "seed": seed, "picture": "effect/touch_star.png"}}
        for x, colour, seed in ((-480, [255, 214, 0], 3), (0, [255, 105, 180], 5), (480, [80, 200, 255], 7))]
    balloons = [{"class": "ParticleSystem", "properties": {
        "position": [x, -440], "totalParticles": 6, "emissionRate": 0.4, "life": 9, "lifeVariance": 1,
        "speed": 95, "speedVariance": 20, "angle": 90, "angleVariance": 4, "startColor": colour + [255],
        "endColor": colour + [255], "startSize": 90, "startSizeVariance": 15, "endSize": 90, "seed": seed,
        "picture": "game_last/balloon.png"}}
        # Up the sides, beside the completion screen that comes while the train rides again.
        for x, colour, seed in ((-610, [255, 90, 90], 11), (-480, [120, 200, 90], 13), (480, [255, 190, 40], 17),
                                (610, [110, 150, 255], 19))]
    return {"version": 1, "root": {"class": "Node", "children":
                                   [tagged(sprite("game_last/bunting.png", 0, 0), "spBG")] + balloons + stars}}


# --- pictures ------------------------------------------------------------------------------------------------

def sky_svg() -> str:
    w, h = 1366, 768
    rays = "".join(
        f'<line x1="{150 + 120 * math.cos(a):.1f}" y1="{120 + 120 * math.sin(a):.1f}" '
        f'x2="{150 + 165 * math.cos(a):.1f}" y2="{120 + 165 * math.sin(a):.1f}" stroke="#ffd54f" '
        f'stroke-width="14" stroke-linecap="round"/>'
        for a in (k * math.pi / 6 for k in range(12)))
    sun = (f'{rays}<circle cx="150" cy="120" r="92" fill="#ffeb3b" stroke="#ffc107" stroke-width="8"/>'
           '<circle cx="122" cy="106" r="9" fill="#6d4c00"/><circle cx="178" cy="106" r="9" fill="#6d4c00"/>'
           '<path d="M112,140 Q150,176 188,140" fill="none" stroke="#6d4c00" stroke-width="8" stroke-linecap="round"/>'
           '<circle cx="104" cy="138" r="12" fill="#ff8a65" fill-opacity="0.6"/>'
           '<circle cx="196" cy="138" r="12" fill="#ff8a65" fill-opacity="0.6"/>')
    birds = "".join(f'<path d="M{x},{y} q12,-12 24,0 q12,-12 24,0" fill="none" stroke="#37474f" stroke-width="5" '
                    f'stroke-linecap="round"/>' for x, y in ((980, 150), (1050, 110), (1110, 170)))
    return svg(w, h, '<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4fb3ff"/>'
                     '<stop offset="1" stop-color="#d4f1ff"/></linearGradient></defs>'
                     f'<rect width="{w}" height="{h}" fill="url(#s)"/>{sun}{birds}')


def ground_svg() -> str:
    """The fairground: far hills with a Ferris wheel and a striped tent, then the meadow; 1800 x 560 around
    (0, 240), so svg y = 520 - field y."""
    w, h = 1800, 560
    far = (f'<path d="M0,160 C200,90 380,80 560,140 S900,200 1100,130 S1500,60 1800,150 L1800,{h} L0,{h} Z" '
           'fill="#a5dc86"/>')
    cx, cy, r = 340, 120, 100
    spokes = "".join(f'<line x1="{cx}" y1="{cy}" x2="{cx + r * math.cos(k * math.pi / 4):.1f}" '
                     f'y2="{cy + r * math.sin(k * math.pi / 4):.1f}" stroke="#ffffff" stroke-width="5"/>'
                     for k in range(8))
    cabins = "".join(f'<rect x="{cx + r * math.cos(k * math.pi / 4) - 13:.1f}" y="{cy + r * math.sin(k * math.pi / 4) - 4:.1f}" '
                     f'width="26" height="22" rx="6" fill="{c}"/>'
                     for k, c in enumerate(["#ef5350", "#ffca28", "#42a5f5", "#ab47bc"] * 2))
    wheel = (f'<path d="M{cx - 60},{cy + 140} L{cx},{cy} L{cx + 60},{cy + 140}" fill="none" stroke="#8d6e63" '
             f'stroke-width="12" stroke-linejoin="round"/>'
             f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#ffffff" stroke-width="9"/>{spokes}{cabins}'
             f'<circle cx="{cx}" cy="{cy}" r="14" fill="#ff7043"/>')
    tx, ty = 1450, 200
    stripes = "".join(f'<path d="M{tx},{ty - 130} L{tx - 110 + 44 * k},{ty} L{tx - 88 + 44 * k},{ty} Z" '
                      f'fill="{"#e53935" if k % 2 == 0 else "#ffffff"}"/>' for k in range(5))
    tent = (f'{stripes}<rect x="{tx - 110}" y="{ty}" width="220" height="60" fill="#fff3e0" stroke="#e53935" '
            f'stroke-width="4"/><path d="M{tx - 24},{ty + 60} L{tx},{ty + 14} L{tx + 24},{ty + 60} Z" fill="#5d4037"/>'
            f'<line x1="{tx}" y1="{ty - 130}" x2="{tx}" y2="{ty - 170}" stroke="#5d4037" stroke-width="5"/>'
            f'<path d="M{tx},{ty - 170} l36,10 l-36,10 Z" fill="#ffca28"/>')
    meadow = (f'<path d="M0,300 C240,270 500,320 760,300 S1300,270 1800,300 L1800,{h} L0,{h} Z" fill="#66bb55"/>'
              f'<path d="M0,420 C300,400 600,440 900,425 S1500,400 1800,420 L1800,{h} L0,{h} Z" fill="#57ad47"/>')
    flowers = "".join(f'<g transform="translate({x},{y})"><circle r="9" fill="{c}"/>'
                      f'<circle cx="0" cy="-11" r="7" fill="{c}"/><circle cx="11" cy="0" r="7" fill="{c}"/>'
                      f'<circle cx="0" cy="11" r="7" fill="{c}"/><circle cx="-11" cy="0" r="7" fill="{c}"/>'
                      f'<circle r="6" fill="#ffeb3b"/></g>'
                      for x, y, c in ((180, 470, "#ff80ab"), (330, 520, "#ffffff"), (560, 480, "#ff8a65"),
                                      (700, 535, "#ce93d8"), (1110, 530, "#ffffff"), (1260, 475, "#ff80ab"),
                                      (1430, 520, "#ffb74d"), (1620, 480, "#ce93d8"), (90, 540, "#ffb74d")))
    pad = '<ellipse cx="900" cy="515" rx="96" ry="20" fill="#2e7d32" fill-opacity="0.35"/>'
    return svg(w, h, far + wheel + tent + meadow + flowers + pad)


def track_svg() -> str:
    """The low track the cars stop on: a rail on sleepers with posts to the ground; rail top at svg y 6."""
    w, h = 1800, 90
    posts = "".join(f'<rect x="{x - 7}" y="20" width="14" height="70" fill="#8d6e63"/>' for x in range(60, w, 180))
    sleepers = "".join(f'<rect x="{x}" y="14" width="18" height="14" rx="3" fill="#a1887f"/>' for x in range(10, w, 44))
    rail = '<rect x="0" y="6" width="1800" height="12" rx="6" fill="#c62828"/><rect x="0" y="6" width="1800" height="4" fill="#ef9a9a"/>'
    return svg(w, h, posts + sleepers + rail)


def rail_svg() -> str:
    """The high rail of the finale around its origin (svg y = RAIL_TOP - y): two hills on white trestles."""
    w, h = RAIL_WIDTH, RAIL_TOP - RAIL_BOTTOM

    def sy(y):
        return RAIL_TOP - y

    xs = range(-w // 2, w // 2 + 1, 10)
    line = " ".join(f"{x + w / 2:.0f},{sy(rail_height(x)):.1f}" for x in xs)
    posts = "".join(
        f'<line x1="{x + w / 2}" y1="{sy(rail_height(x)) + 10:.1f}" x2="{x + w / 2}" y2="{h}" stroke="#ffffff" '
        f'stroke-width="14"/>' for x in range(-w // 2 + 50, w // 2, 150))
    braces = "".join(
        f'<line x1="{x + w / 2}" y1="{sy(rail_height(x)) + 40:.1f}" x2="{x + 150 + w / 2}" y2="{h - 20}" '
        f'stroke="#ffffff" stroke-opacity="0.8" stroke-width="7"/>' for x in range(-w // 2 + 50, w // 2 - 150, 150))
    ties = "".join(
        f'<line x1="{x + w / 2}" y1="{sy(rail_height(x)) - 2:.1f}" x2="{x + w / 2}" y2="{sy(rail_height(x)) + 18:.1f}" '
        f'stroke="#8d6e63" stroke-width="10"/>' for x in range(-w // 2, w // 2, 40))
    return svg(w, h, f'{posts}{braces}{ties}<polyline points="{line}" fill="none" stroke="#c62828" '
                     f'stroke-width="14" stroke-linejoin="round"/><polyline points="{line}" fill="none" '
                     f'stroke="#ef9a9a" stroke-width="4" transform="translate(0,-4)"/>')


def cloud_svg() -> str:
    return svg(300, 150, '<g fill="#ffffff"><circle cx="90" cy="90" r="50"/><circle cx="150" cy="65" r="60"/>'
                         '<circle cx="215" cy="90" r="48"/><rect x="60" y="90" width="190" height="48" rx="24"/></g>'
                         '<path d="M70,136 L240,136" stroke="#e3f2fd" stroke-width="6" stroke-linecap="round"/>')


def car_front_svg(colours) -> str:
    """The car's body in front of its passenger: 290 x 150, from the rim (y -70) down to the wheels (y -220)."""
    main, dark, light = colours
    body = ('<path d="M45,5 L280,5 Q290,5 290,15 L290,105 Q290,115 280,115 L20,115 Q4,115 3,100 L0,55 Q0,18 45,5 Z" '
            f'fill="{main}" stroke="{dark}" stroke-width="5"/>'
            f'<rect x="40" y="1" width="252" height="14" rx="7" fill="{dark}"/>'
            f'<rect x="24" y="28" width="242" height="64" rx="16" fill="#fffdf5" stroke="{dark}" stroke-width="4"/>'
            f'<path d="M12,58 Q14,30 40,20" fill="none" stroke="{light}" stroke-width="7" stroke-linecap="round"/>'
            '<circle cx="14" cy="80" r="9" fill="#fff59d" stroke="#f9a825" stroke-width="3"/>')
    wheels = "".join(f'<circle cx="{x}" cy="126" r="21" fill="#37474f"/><circle cx="{x}" cy="126" r="8" '
                     f'fill="#cfd8dc"/>' for x in (60, 230))
    return svg(290, 150, wheels + body)


def car_back_svg(colours) -> str:
    main, dark, _ = colours
    return svg(60, 105, f'<rect x="4" y="4" width="52" height="100" rx="22" fill="{dark}"/>'
                        f'<rect x="14" y="14" width="32" height="80" rx="14" fill="{main}" fill-opacity="0.6"/>')


def label_svg(art, word: str, family: str) -> str:
    """The word as a car's label, sized to the car's plate; the family part blue, the rest red."""
    onset = word[: len(word) - len(family)]
    size = LABEL_FONT_SIZE
    width = art.text_width(word) * size / art.FONT_SIZE
    if width > LABEL_MAX_WIDTH - 16:
        size = size * (LABEL_MAX_WIDTH - 16) / width
        width = LABEL_MAX_WIDTH - 16
    w = math.ceil(width) + 16
    baseline = LABEL_HEIGHT * 0.72
    common = (f'x="{w / 2:.1f}" y="{baseline:.1f}" text-anchor="middle" font-family="{art.FONT_FAMILY}" '
              f'font-weight="bold" font-size="{size:.1f}"')
    spans = f'<tspan fill="{ONSET_COLOUR}">{onset}</tspan><tspan fill="{FAMILY_COLOUR}">{family}</tspan>'
    return svg(w, LABEL_HEIGHT, f'<text {common} fill="#fff" stroke="#fff" stroke-width="8" '
                                f'stroke-linejoin="round">{word}</text><text {common}>{spans}</text>')


def bunting_svg() -> str:
    """Flags strung across the top of the finale; the rest of the stage is left clear."""
    w, h = 1366, 768
    colours = ["#ef5350", "#ffca28", "#66bb6a", "#42a5f5", "#ab47bc", "#ff7043"]
    parts = []
    for left, right, sag in ((-20, 700, 70), (666, 1386, 70)):
        parts.append(f'<path d="M{left},10 Q{(left + right) / 2},{10 + 2 * sag} {right},10" fill="none" '
                     f'stroke="#6d4c41" stroke-width="4"/>')
        for k in range(1, 12):
            t = k / 12
            x = (1 - t) ** 2 * left + 2 * (1 - t) * t * (left + right) / 2 + t ** 2 * right
            y = (1 - t) ** 2 * 10 + 2 * (1 - t) * t * (10 + 2 * sag) + t ** 2 * 10
            parts.append(f'<path d="M{x - 22:.1f},{y:.1f} L{x + 22:.1f},{y:.1f} L{x:.1f},{y + 52:.1f} Z" '
                         f'fill="{colours[k % len(colours)]}" stroke="#ffffff" stroke-width="2"/>')
    return svg(w, h, "".join(parts))


def balloon_svg() -> str:
    """A white balloon on its string; the particles tint it."""
    return svg(80, 130, '<path d="M40,92 Q34,110 44,128" fill="none" stroke="#9e9e9e" stroke-width="3"/>'
                        '<ellipse cx="40" cy="46" rx="36" ry="44" fill="#f5f5f5" stroke="#bdbdbd" stroke-width="3"/>'
                        '<path d="M34,88 L46,88 L40,96 Z" fill="#e0e0e0"/>'
                        '<ellipse cx="27" cy="30" rx="8" ry="13" fill="#ffffff" transform="rotate(-25 27 30)"/>')
