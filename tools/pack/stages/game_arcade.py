"""The arcade game's play field: a friendly robot with a picture screen on its chest, a console with three
big word buttons, star slots, the sleeping robot's "Z z z", the hit burst, and the written words of the
buttons. Pictures are drawn here as SVG and rendered at both densities; the layouts are written from the
same numbers, so every button's touch area is exactly where its picture is drawn.

Field coordinates have their origin at the centre of the 1366 x 768 background, y up.
"""

from __future__ import annotations

import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import game_words as art  # noqa: E402
from core import Context, Job  # noqa: E402

STAGE = "game_arcade"

DIR = "game/01"
WORDS = ("cat|mat|hat|pat|hen|den|pen|ten|bin|pin|tin|fin|fun|run|sun|bun|clock|duck|lock|rock|"
         "white|whale|wheel|whistle").split("|")

FIELD_W, FIELD_H = 1366, 768
ROBOT = "#3cc3b4"
ROBOT_DARK = "#1f7f76"
ROBOT_LIGHT = "#8ee8dc"
OUTLINE = "#184e49"

# Where things stand (field points).
SCREEN_AT = (0, 70)
SCREEN_W, SCREEN_H = 320, 230
BODY_AT = (0, 45)
BODY_W, BODY_H = 440, 330
HEAD_AT = (0, 282)
HEAD_W, HEAD_H = 300, 190
EYES_Y = 270  # field y of the eyes' centre line
EYE_DX = 62
ARM_AT = 238  # |x| of the shoulders
ARM_Y = 150
ARM_W, ARM_H = 90, 170
STAR_Y = -82
STAR_XS = (-111, -37, 37, 111)
STAR_SIZE = 62
CONSOLE_AT = (0, -282)
CONSOLE_W, CONSOLE_H = 900, 230
BUTTON_Y = -268
BUTTON_XS = (-280, 0, 280)
KEY_W, KEY_H = 230, 140
WORD_MAX_W, WORD_H = 200, 100
WORD_FONT = 84
KEY_COLOURS = [("#ff7043", "#c63f17"), ("#ffca28", "#c79100"), ("#42a5f5", "#0d6ebd")]
WORD_COLOUR = "#24305e"

# The screen's scene behind each lesson's pictures (sub-index + 1): sky top, sky bottom, ground, ground edge.
SCENES = {
    1: ("#fff3c4", "#ffd180", "#a1887f", "#8d6e63"),   # a warm room with a rug
    2: ("#b3e5fc", "#e1f5fe", "#9ccc65", "#7cb342"),   # a farmyard
    3: ("#c5cae9", "#e8eaf6", "#bcaaa4", "#a1887f"),   # a workshop
    4: ("#81d4fa", "#fff59d", "#aed581", "#8bc34a"),   # a sunny park
    5: ("#d1c4e9", "#f3e5f5", "#90a4ae", "#78909c"),   # a stony pond
    6: ("#80deea", "#e0f7fa", "#4fc3f7", "#0288d1"),   # the sea
}


def jobs(ctx: Context) -> list[Job]:
    found: list[Job] = []

    def picture(name: str, svg: str):
        found.append(art.svg_job(f"{DIR}/{name}", lambda s=svg: s))

    picture("bg", background_svg())
    picture("robot_body", body_svg())
    picture("robot_head", head_svg())
    picture("robot_bulb", bulb_svg())
    picture("robot_arm", arm_svg())
    picture("robot_sleep", sleep_eyes_svg())
    picture("zzz", z_svg())
    picture("screen_shine", shine_svg())
    picture("console", console_svg())
    picture("star", star_svg(False))
    picture("star_slot", star_svg(True))
    picture("pang", pang_svg())
    picture("spark", spark_svg())
    picture("btn_glow", glow_svg())
    for i, (top, edge) in enumerate(KEY_COLOURS, 1):
        picture(f"btn_key_{i}", key_svg(top, edge))
    for scene in SCENES:
        picture(f"i_{scene:02d}_bg", scene_svg(scene))
    for number, word in enumerate(WORDS, 1):
        picture(f"w_{number:02d}", word_svg(word))

    layouts = {
        "ui.ccbi": field_layout(),
        "frame.ccbi": frame_layout(),
        "image.ccbi": image_layout(),
        "zzz.ccbi": sleep_layout(),
        "star.ccbi": star_layout(),
        "effect_pang_mov.ccbi": pang_layout(),
    }
    for i in range(1, len(KEY_COLOURS) + 1):
        layouts[f"btn_{i}.ccbi"] = button_layout(i)
    for name, doc in layouts.items():
        text = json.dumps(doc, indent=1) + "\n"
        found.append(Job([f"{DIR}/{name}"], [], "layout v1 " + text, write_text(text)))
    return found


def write_text(text: str):
    def run(ctx: Context, job: Job):
        ctx.output(job.outputs[0]).write_text(text, encoding="utf-8")
    return run


# --- layouts -------------------------------------------------------------------------------------------------

def sprite(picture: str, at=(0, 0), member: str | None = None, **properties) -> dict:
    node = {"class": "Sprite", "properties": {"picture": f"{DIR}/{picture}", "position": list(at), **properties}}
    if member:
        node["member"] = member
    return node


def sub(file: str, member: str, at=(0, 0), **properties) -> dict:
    return {"class": "SubLayout", "member": member,
            "properties": {"file": f"{DIR}/{file}", "position": list(at), **properties}}


def doc(root: dict, timelines: list[dict], auto: str | None = None) -> dict:
    # Lengths are whole sixteenths of a second, which the reader's single-precision lengths hold exactly, so
    # a keyframe written at the end of a timeline lands exactly on it.
    for timeline in timelines:
        timeline["length"] = math.ceil(timeline["length"] * 16 - 1e-9) / 16
    d = {"version": 1, "root": root, "timelines": timelines}
    if auto:
        d["autoPlay"] = auto
    return d


def keys(*pairs, easing=None):
    frames = []
    for t, v in pairs:
        frame = {"time": t, "value": v}
        if easing:
            frame["easing"] = easing
        frames.append(frame)
    return frames


def field_layout() -> dict:
    children = [
        sprite("bg.png", member="@tag(spBG)"),
        sprite("console.png", CONSOLE_AT),
        sub("frame.ccbi", "@tag(ccbFrame)", (0, 0)),
        sub("image.ccbi", "@tag(ccbImage)", SCREEN_AT),
        sub("zzz.ccbi", "@tag(ccbZZZ)", (0, 0), startFromVisible=True),
    ]
    children += [sprite("star_slot.png", (x, STAR_Y)) for x in STAR_XS]
    children += [sub("star.ccbi", f"@tag(ccbStar{i})", (x, STAR_Y), visible=False, zOrder=5)
                 for i, x in enumerate(STAR_XS)]
    children += [sub(f"btn_{i + 1}.ccbi", f"@tag(ccbBtn{i})", (x, BUTTON_Y), zOrder=2)
                 for i, x in enumerate(BUTTON_XS)]
    # Each button's touch area covers its key.
    children += [{"class": "Node", "member": "@tag(toucharea)",
                  "properties": {"position": [x, BUTTON_Y], "anchor": [0.5, 0.5], "size": [KEY_W, KEY_H],
                                 "tag": i, "zOrder": 3}}
                 for i, x in enumerate(BUTTON_XS)]
    children.append({"class": "Node", "member": "@tag(layerStar)", "properties": {"zOrder": 10}})
    return doc({"class": "Node", "children": children}, [])


def frame_layout() -> dict:
    """The robot; "normal" idles (the bulb blinks, the arms sway), "o" jumps for joy with its arms up."""
    arm_left = sprite("robot_arm.png", (-ARM_AT, ARM_Y), anchor=[0.5, 0.92], scale=[-1, 1])
    arm_right = sprite("robot_arm.png", (ARM_AT, ARM_Y), anchor=[0.5, 0.92])
    arm_left["animations"] = {
        "normal": {"rotation": keys((0, 0), (1.0, 6), (2.0, 0), easing="inOut")},
        "o": {"rotation": keys((0, 0), (0.25, 150), (0.55, 120), (0.8, 150), (1.1, 0), easing="inOut")},
    }
    arm_right["animations"] = {
        "normal": {"rotation": keys((0, 0), (1.0, -6), (2.0, 0), easing="inOut")},
        "o": {"rotation": keys((0, 0), (0.25, -150), (0.55, -120), (0.8, -150), (1.1, 0), easing="inOut")},
    }
    bulb = sprite("robot_bulb.png", (0, HEAD_AT[1] + HEAD_H / 2 - 18))
    bulb["animations"] = {
        "normal": {"color": keys((0, [255, 255, 255]), (1.0, [255, 150, 150]), (2.0, [255, 255, 255])),
                   "scale": keys((0, 1.0), (1.0, 1.12), (2.0, 1.0), easing="inOut")},
        "o": {"color": keys((0, [255, 255, 255]), (0.2, [120, 255, 140]), (0.5, [255, 255, 120]),
                            (0.8, [120, 200, 255]), (1.1, [255, 255, 255])),
              "scale": keys((0, 1.0), (0.3, 1.5), (1.1, 1.0), easing="out")},
    }
    robot = {
        "class": "Node", "properties": {"cascadeOpacity": True},
        "animations": {"o": {"position": keys((0, [0, 0]), (0.25, [0, 22]), (0.5, [0, 0]), (0.75, [0, 12]),
                                              (1.0, [0, 0]), easing="out")}},
        "children": [arm_left, arm_right, sprite("robot_body.png", BODY_AT), sprite("robot_head.png", HEAD_AT),
                     bulb],
    }
    return doc({"class": "Node", "children": [robot]},
               [{"name": "normal", "length": 2.0, "next": "normal"}, {"name": "o", "length": 1.1, "next": "normal"}])


def image_layout() -> dict:
    """The chest screen: the lesson's scene with the word's picture; "start" switches it on, "normal" lets the
    picture bob, "o" makes it jump for the right answer."""
    picture = {"class": "Sprite", "member": "@tag(spImage)",
               "properties": {"picture": "game/01/i_01.png", "position": [0, -4]},
               "animations": {
                   "start": {"scale": keys((0, 0.2), (0.45, 1.0), easing="backOut"),
                             "rotation": keys((0, -25), (0.45, 0), easing="out")},
                   "normal": {"scale": keys((0, 1.0)),
                              "position": keys((0, [0, -4]), (1.0, [0, 4]), (2.0, [0, -4]), easing="inOut")},
                   "o": {"scale": keys((0, 1.0), (0.2, 1.22), (0.45, 0.95), (0.7, 1.1), (0.9, 1.0), easing="out"),
                         "rotation": keys((0, 0), (0.2, -8), (0.45, 8), (0.7, -4), (0.9, 0))},
               }}
    backdrop = {"class": "Sprite", "member": "@tag(spBGImage)",
                "properties": {"picture": "game/01/i_01_bg.png"},
                "animations": {"start": {"color": keys((0, [255, 255, 255]), (0.1, [150, 150, 150]),
                                                       (0.3, [255, 255, 255]))}}}
    root = {"class": "Node", "properties": {"cascadeOpacity": True},
            "animations": {"start": {"opacity": keys((0, 60), (0.25, 255))}},
            "children": [backdrop, picture, sprite("screen_shine.png")]}
    return doc(root, [{"name": "start", "length": 0.5}, {"name": "normal", "length": 2.0, "next": "normal"},
                      {"name": "o", "length": 0.9}])


def sleep_layout() -> dict:
    """The sleeping robot: closed eyes over its open ones and three Z's floating up from its head."""
    children = [sprite("robot_sleep.png", (0, EYES_Y))]
    for i in range(3):
        start = 0.6 * i
        z = sprite("zzz.png", (HEAD_W / 2 - 10, EYES_Y + 20), scale=0.5, opacity=0)
        z["animations"] = {"Default Timeline": {
            "position": keys((0, [HEAD_W / 2 - 10, EYES_Y + 20]), (start, [HEAD_W / 2 - 10, EYES_Y + 20]),
                             (start + 1.2, [HEAD_W / 2 + 60, EYES_Y + 90])),
            "scale": keys((0, 0.4), (start, 0.4), (start + 1.2, 1.0)),
            "opacity": keys((0, 0), (start, 0), (start + 0.2, 255), (start + 1.0, 255), (start + 1.2, 0)),
        }}
        children.append(z)
    return doc({"class": "Node", "children": children}, [{"name": "Default Timeline", "length": 2.4,
                                                          "next": "Default Timeline"}], "Default Timeline")


def star_layout() -> dict:
    """An earned star: "o" spins it into its slot, "end" makes it jump at the finale."""
    star = sprite("star.png")
    star["animations"] = {
        "o": {"scale": keys((0, 0.1), (0.35, 1.5), (0.6, 1.0), easing="out"),
              "rotation": keys((0, -200), (0.6, 0), easing="out"),
              "opacity": keys((0, 0), (0.15, 255))},
        "end": {"position": keys((0, [0, 0]), (0.3, [0, 36]), (0.6, [0, 0]), (0.9, [0, 20]), (1.2, [0, 0]),
                                 easing="out"),
                "rotation": keys((0, 0), (0.6, 360), (1.2, 360)),
                "scale": keys((0, 1.0), (0.3, 1.35), (1.2, 1.0))},
    }
    return doc({"class": "Node", "properties": {"cascadeOpacity": True}, "children": [star]},
               [{"name": "o", "length": 0.6}, {"name": "end", "length": 1.2}])


def button_layout(i: int) -> dict:
    """A word button: "start" pops it up, "end" puts it away, "o" shines for the right answer, "x" shakes
    for a wrong one and "stop" dims the buttons not chosen."""
    glow = sprite("btn_glow.png", opacity=0)
    glow["animations"] = {"o": {"opacity": keys((0, 0), (0.15, 255), (0.8, 200))},
                          "start": {"opacity": keys((0, 0))}}
    key = sprite(f"btn_key_{i}.png")
    key["animations"] = {
        "o": {"position": keys((0, [0, 0]), (0.08, [0, -8]), (0.3, [0, 0])),
              "color": keys((0, [255, 255, 255]), (0.08, [200, 255, 200]), (0.8, [255, 255, 255]))},
        "x": {"color": keys((0, [255, 255, 255]), (0.1, [255, 110, 110]), (0.5, [255, 255, 255])),
              "position": keys((0, [0, 0]), (0.08, [0, -8]), (0.3, [0, 0]))},
        "start": {"color": keys((0, [255, 255, 255])), "position": keys((0, [0, 0]))},
    }
    word = {"class": "Sprite", "member": "@tag(spWord)",
            "properties": {"picture": "game/01/w_01.png", "position": [0, 4]},
            "animations": {"o": {"position": keys((0, [0, 4]), (0.08, [0, -4]), (0.3, [0, 4]))},
                           "x": {"position": keys((0, [0, 4]), (0.08, [0, -4]), (0.3, [0, 4]))},
                           "start": {"position": keys((0, [0, 4]))}}}
    root = {
        "class": "Node", "properties": {"cascadeOpacity": True, "cascadeColor": True},
        "animations": {
            "start": {"visible": keys((0, True)), "scale": keys((0, 0.1), (0.4, 1.0), easing="backOut"),
                      "opacity": keys((0, 0), (0.2, 255)), "rotation": keys((0, 0))},
            "end": {"visible": keys((0, False)), "scale": keys((0, 0.1)), "opacity": keys((0, 0))},
            "o": {"scale": keys((0, 1.0), (0.3, 1.15), (0.5, 1.0), (0.7, 1.08), (0.8, 1.0)),
                  "opacity": keys((0, 255))},
            "x": {"rotation": keys((0, 0), (0.08, -9), (0.16, 9), (0.24, -7), (0.32, 7), (0.4, -3), (0.5, 0))},
            "stop": {"opacity": keys((0, 255), (0.3, 110)), "scale": keys((0, 1.0), (0.3, 0.9))},
        },
        "children": [glow, key, word],
    }
    return doc(root, [{"name": "start", "length": 0.4}, {"name": "end", "length": 0.05},
                      {"name": "o", "length": 0.8}, {"name": "x", "length": 0.5}, {"name": "stop", "length": 0.3}])


def pang_layout() -> dict:
    """The burst where the right button is hit: a yellow flash and sparks flying out."""
    burst = sprite("pang.png", opacity=0)
    burst["animations"] = {"Default Timeline": {
        "scale": keys((0, 0.3), (0.3, 1.3), easing="out"), "opacity": keys((0, 255), (0.2, 255), (0.55, 0)),
        "rotation": keys((0, 0), (0.55, 40))}}
    children = [burst]
    colours = [[255, 235, 59], [255, 112, 67], [129, 212, 250], [174, 213, 129], [240, 98, 146], [255, 255, 255]]
    for k in range(10):
        a = math.radians(k * 36 + 10)
        far = [round(170 * math.cos(a), 1), round(130 * math.sin(a), 1)]
        spark = sprite("spark.png", color=colours[k % len(colours)], opacity=0, scale=0.5)
        spark["animations"] = {"Default Timeline": {
            "position": keys((0, [0, 0]), (0.55, far), easing="out"),
            "opacity": keys((0, 255), (0.35, 255), (0.55, 0)),
            "scale": keys((0, 0.4), (0.2, 1.0), (0.55, 0.5))}}
        children.append(spark)
    return doc({"class": "Node", "children": children}, [{"name": "Default Timeline", "length": 0.6}])


# --- pictures ------------------------------------------------------------------------------------------------

def svg(w: float, h: float, body: str, defs: str = "") -> str:
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>")


def star_points(cx, cy, outer, inner, points=5) -> str:
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def background_svg() -> str:
    w, h = FIELD_W, FIELD_H
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4a2f9a"/>'
            '<stop offset="1" stop-color="#7b58d6"/></linearGradient>'
            '<radialGradient id="spot" cx="0.5" cy="0.45" r="0.5"><stop offset="0" stop-color="#fff" '
            'stop-opacity="0.35"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    floor = (f'<rect y="{h - 150}" width="{w}" height="150" fill="#3a2478"/>'
             + "".join(f'<rect x="{x}" y="{h - 150}" width="80" height="150" fill="#4b3196"/>'
                       for x in range(0, w, 160)))
    colours = ["#ff5252", "#ffd740", "#69f0ae", "#40c4ff", "#ff80ab"]
    bulbs = []
    for k in range(24):
        x = 20 + k * 58
        y = 38 + 16 * math.sin(k * 0.9)
        bulbs.append(f'<circle cx="{x}" cy="{y:.1f}" r="11" fill="{colours[k % 5]}" stroke="#fff" '
                     f'stroke-width="3"/>')
    wire = ('<path d="M0,30 ' + " ".join(f"L{20 + k * 58},{30 + 16 * math.sin(k * 0.9):.1f}" for k in range(24))
            + f' L{w},30" fill="none" stroke="#2a1a5e" stroke-width="4"/>')
    sparkles = "".join(f'<polygon points="{star_points(x, y, r, r * 0.45)}" fill="#fff" fill-opacity="0.55"/>'
                       for x, y, r in ((120, 200, 14), (220, 420, 9), (1250, 230, 16), (1150, 450, 10),
                                       (330, 140, 8), (1040, 130, 9), (80, 520, 10), (1290, 560, 12)))
    # Two little arcade cabinets at the sides, like a games room.
    cabinets = "".join(
        f'<g transform="translate({x},{h - 330})"><rect width="120" height="200" rx="14" fill="{c}"/>'
        f'<rect x="16" y="22" width="88" height="66" rx="8" fill="#1b1b3a"/>'
        f'<circle cx="40" cy="120" r="12" fill="#ff5252"/><circle cx="80" cy="120" r="12" fill="#ffd740"/>'
        f'<rect x="10" y="150" width="100" height="12" rx="6" fill="#000" fill-opacity="0.25"/></g>'
        for x, c in ((40, "#26a69a"), (w - 160, "#ef6c00")))
    return svg(w, h, f'<rect width="{w}" height="{h}" fill="url(#wall)"/>'
                     f'<ellipse cx="{w / 2}" cy="{h / 2 - 40}" rx="560" ry="360" fill="url(#spot)"/>'
                     f"{sparkles}{floor}{cabinets}{wire}{''.join(bulbs)}", defs)


def body_svg() -> str:
    w, h = BODY_W, BODY_H
    # The screen's bezel, where the image layout sits (its centre relative to the body's).
    sx = w / 2 + SCREEN_AT[0] - BODY_AT[0]
    sy = h / 2 - (SCREEN_AT[1] - BODY_AT[1])
    bezel = (f'<rect x="{sx - SCREEN_W / 2 - 14}" y="{sy - SCREEN_H / 2 - 14}" width="{SCREEN_W + 28}" '
             f'height="{SCREEN_H + 28}" rx="26" fill="#23324a" stroke="{OUTLINE}" stroke-width="5"/>')
    bolts = "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{ROBOT_LIGHT}" stroke="{OUTLINE}" stroke-width="3"/>'
                    for x, y in ((24, 24), (w - 24, 24), (24, h - 24), (w - 24, h - 24)))
    star_band_y = h / 2 - (STAR_Y - BODY_AT[1])
    band = (f'<rect x="{w / 2 - 160}" y="{star_band_y - 38}" width="320" height="76" rx="38" fill="{ROBOT_DARK}" '
            f'fill-opacity="0.55"/>')
    return svg(w, h, f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="46" fill="{ROBOT}" '
                     f'stroke="{OUTLINE}" stroke-width="8"/>'
                     f'<rect x="20" y="16" width="{w - 40}" height="30" rx="15" fill="#fff" fill-opacity="0.25"/>'
                     f"{bezel}{band}{bolts}")


def head_svg() -> str:
    w, h = HEAD_W, HEAD_H
    top = 50  # the antenna stands above the head's box
    eye_y = h / 2 - (EYES_Y - HEAD_AT[1])
    eyes = "".join(
        f'<circle cx="{w / 2 + dx}" cy="{eye_y}" r="30" fill="#fff" stroke="{OUTLINE}" stroke-width="5"/>'
        f'<circle cx="{w / 2 + dx + 4}" cy="{eye_y + 3}" r="15" fill="#1b2a3a"/>'
        f'<circle cx="{w / 2 + dx + 9}" cy="{eye_y - 4}" r="5" fill="#fff"/>'
        for dx in (-EYE_DX, EYE_DX))
    cheeks = "".join(f'<ellipse cx="{w / 2 + dx}" cy="{eye_y + 42}" rx="18" ry="10" fill="#ff8a80" '
                     f'fill-opacity="0.8"/>' for dx in (-105, 105))
    mouth = (f'<path d="M{w / 2 - 36},{eye_y + 44} Q{w / 2},{eye_y + 78} {w / 2 + 36},{eye_y + 44}" '
             f'fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>')
    ears = "".join(f'<rect x="{x}" y="{top + 40}" width="22" height="60" rx="10" fill="{ROBOT_DARK}" '
                   f'stroke="{OUTLINE}" stroke-width="4"/>' for x in (0, w - 22))
    antenna = f'<rect x="{w / 2 - 5}" y="8" width="10" height="{top}" fill="{OUTLINE}"/>'
    return svg(w, h, f"{antenna}{ears}"
                     f'<rect x="18" y="{top}" width="{w - 36}" height="{h - top - 6}" rx="40" fill="{ROBOT}" '
                     f'stroke="{OUTLINE}" stroke-width="8"/>'
                     f'<rect x="40" y="{top + 10}" width="{w - 80}" height="18" rx="9" fill="#fff" '
                     f'fill-opacity="0.3"/>{eyes}{cheeks}{mouth}')


def bulb_svg() -> str:
    defs = ('<radialGradient id="b" cx="0.4" cy="0.35" r="0.6"><stop offset="0" stop-color="#fff"/>'
            '<stop offset="1" stop-color="#ff3d3d"/></radialGradient>')
    return svg(44, 44, f'<circle cx="22" cy="22" r="18" fill="url(#b)" stroke="{OUTLINE}" stroke-width="4"/>', defs)


def arm_svg() -> str:
    w, h = ARM_W, ARM_H
    return svg(w, h, f'<rect x="{w / 2 - 16}" y="6" width="32" height="{h - 60}" rx="16" fill="{ROBOT_DARK}" '
                     f'stroke="{OUTLINE}" stroke-width="5"/>'
                     f'<circle cx="{w / 2}" cy="{h - 38}" r="32" fill="{ROBOT}" stroke="{OUTLINE}" stroke-width="6"/>'
                     f'<path d="M{w / 2 - 14},{h - 30} Q{w / 2},{h - 12} {w / 2 + 14},{h - 30}" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>')


def sleep_eyes_svg() -> str:
    w, h = 2 * EYE_DX + 84, 80
    lids = "".join(
        f'<circle cx="{w / 2 + dx}" cy="{h / 2}" r="33" fill="{ROBOT}"/>'
        f'<path d="M{w / 2 + dx - 24},{h / 2 - 2} Q{w / 2 + dx},{h / 2 + 22} {w / 2 + dx + 24},{h / 2 - 2}" '
        f'fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
        for dx in (-EYE_DX, EYE_DX))
    return svg(w, h, lids)


def z_svg() -> str:
    return svg(70, 80, f'<text x="35" y="66" text-anchor="middle" font-family="{art.FONT_FAMILY}" '
                       f'font-weight="bold" font-size="76" fill="#fff" stroke="#5e35b1" stroke-width="6" '
                       f'paint-order="stroke">Z</text>')


def shine_svg() -> str:
    w, h = SCREEN_W, SCREEN_H
    return svg(w, h, f'<path d="M18,12 L120,12 L40,{h - 12} L18,{h - 12} Z" fill="#fff" fill-opacity="0.12"/>'
                     f'<path d="M140,12 L170,12 L90,{h - 12} L60,{h - 12} Z" fill="#fff" fill-opacity="0.08"/>'
                     f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="18" fill="none" stroke="#fff" '
                     f'stroke-opacity="0.35" stroke-width="4"/>')


def console_svg() -> str:
    w, h = CONSOLE_W, CONSOLE_H
    lights = "".join(f'<circle cx="{x}" cy="26" r="8" fill="{c}"/>'
                     for x, c in zip(range(90, w - 60, 90), ["#ff5252", "#ffd740", "#69f0ae", "#40c4ff"] * 3))
    return svg(w, h, f'<path d="M30,{h} L60,16 Q64,4 80,4 L{w - 80},4 Q{w - 64},4 {w - 60},16 L{w - 30},{h} Z" '
                     f'fill="#5c6bc0" stroke="#283593" stroke-width="8"/>'
                     f'<path d="M70,44 L{w - 70},44" stroke="#fff" stroke-opacity="0.25" stroke-width="6"/>'
                     f"{lights}")


def star_svg(slot: bool) -> str:
    s = STAR_SIZE
    points = star_points(s / 2, s / 2 + 2, s / 2 - 4, s / 4 - 1)
    if slot:
        return svg(s, s, f'<polygon points="{points}" fill="#000" fill-opacity="0.25" stroke="#fff" '
                         f'stroke-opacity="0.6" stroke-width="3" stroke-linejoin="round"/>')
    defs = ('<radialGradient id="s" cx="0.45" cy="0.4" r="0.6"><stop offset="0" stop-color="#fffde7"/>'
            '<stop offset="0.5" stop-color="#ffd600"/><stop offset="1" stop-color="#ff9800"/></radialGradient>')
    return svg(s, s, f'<polygon points="{points}" fill="url(#s)" stroke="#e65100" stroke-width="3" '
                     f'stroke-linejoin="round"/>', defs)


def pang_svg() -> str:
    s = 260
    return svg(s, s, f'<polygon points="{star_points(s / 2, s / 2, s / 2 - 4, s / 4, 12)}" fill="#ffeb3b" '
                     f'stroke="#ff9800" stroke-width="6" stroke-linejoin="round"/>'
                     f'<circle cx="{s / 2}" cy="{s / 2}" r="{s / 6}" fill="#fff" fill-opacity="0.9"/>')


def spark_svg() -> str:
    return svg(40, 40, f'<polygon points="{star_points(20, 20, 18, 7, 4)}" fill="#fff"/>')


def glow_svg() -> str:
    w, h = KEY_W + 40, KEY_H + 40
    defs = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0.6" stop-color="#b9f6ca"/>'
            '<stop offset="1" stop-color="#b9f6ca" stop-opacity="0"/></radialGradient>')
    return svg(w, h, f'<rect width="{w}" height="{h}" rx="50" fill="url(#g)"/>', defs)


def key_svg(top: str, edge: str) -> str:
    w, h = KEY_W, KEY_H
    return svg(w, h, f'<rect x="4" y="14" width="{w - 8}" height="{h - 18}" rx="30" fill="{edge}"/>'
                     f'<rect x="4" y="4" width="{w - 8}" height="{h - 22}" rx="30" fill="{top}" stroke="{edge}" '
                     f'stroke-width="5"/>'
                     f'<rect x="22" y="14" width="{w - 44}" height="18" rx="9" fill="#fff" fill-opacity="0.45"/>'
                     f'<rect x="20" y="26" width="{w - 40}" height="{h - 62}" rx="20" fill="#fff" '
                     f'fill-opacity="0.82"/>')


def scene_svg(scene: int) -> str:
    sky, haze, ground, edge = SCENES[scene]
    w, h = SCREEN_W, SCREEN_H
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{sky}"/>'
            f'<stop offset="1" stop-color="{haze}"/></linearGradient>')
    extra = {
        1: f'<rect x="30" y="30" width="80" height="70" rx="6" fill="#bbdefb" stroke="#8d6e63" stroke-width="6"/>'
           f'<ellipse cx="{w / 2}" cy="{h - 30}" rx="130" ry="22" fill="#ef5350" fill-opacity="0.6"/>',
        2: f'<circle cx="270" cy="45" r="24" fill="#fff176"/>'
           + "".join(f'<rect x="{x}" y="{h - 95}" width="10" height="45" fill="#fff"/>' for x in range(12, w, 40))
           + f'<rect x="0" y="{h - 85}" width="{w}" height="8" fill="#fff"/>',
        3: "".join(f'<rect x="{x}" y="40" width="36" height="50" rx="4" fill="#9fa8da"/>' for x in (30, 90, 230)),
        4: f'<circle cx="60" cy="50" r="26" fill="#fff59d"/>'
           f'<ellipse cx="240" cy="50" rx="46" ry="18" fill="#fff"/><ellipse cx="270" cy="40" rx="30" ry="16" '
           f'fill="#fff"/>',
        5: f'<ellipse cx="{w / 2}" cy="{h - 35}" rx="110" ry="20" fill="#4fc3f7" fill-opacity="0.7"/>'
           f'<circle cx="260" cy="50" r="22" fill="#fff9c4"/>',
        6: "".join(f'<path d="M{x},{h - 80} q20,-14 40,0 t40,0" fill="none" stroke="#fff" stroke-width="4" '
                   f'stroke-opacity="0.7"/>' for x in (10, 130, 230)) + '<circle cx="60" cy="44" r="22" fill="#fff59d"/>',
    }[scene]
    return svg(w, h, f'<rect width="{w}" height="{h}" rx="18" fill="url(#sky)"/>'
                     f'<path d="M0,{h - 70} Q{w / 3},{h - 110} {w * 0.6},{h - 78} T{w},{h - 84} L{w},{h - 18} '
                     f'Q{w},{h} {w - 18},{h} L18,{h} Q0,{h} 0,{h - 18} Z" fill="{ground}"/>'
                     f'<path d="M0,{h - 70} Q{w / 3},{h - 110} {w * 0.6},{h - 78} T{w},{h - 84}" fill="none" '
                     f'stroke="{edge}" stroke-width="6"/>{extra}', defs)


_font = None


def word_width(word: str, size: float) -> float:
    global _font
    if _font is None:
        from PIL import ImageFont
        _font = ImageFont.truetype(art.FONT_FILE, 100)
    return _font.getlength(word) * size / 100


def word_svg(word: str) -> str:
    """A button's written word, dark letters with a white edge, fitted into the key's window."""
    pad = 10
    size = WORD_FONT
    if word_width(word, size) + 2 * pad > WORD_MAX_W:
        size = WORD_FONT * (WORD_MAX_W - 2 * pad) / word_width(word, WORD_FONT)
    width = math.ceil(word_width(word, size)) + 2 * pad
    baseline = WORD_H / 2 + size * 0.33
    common = (f'x="{width / 2}" y="{baseline:.1f}" text-anchor="middle" font-family="{art.FONT_FAMILY}" '
              f'font-weight="bold" font-size="{size:.1f}"')
    return svg(width, WORD_H, f'<text {common} fill="#fff" stroke="#fff" stroke-width="8" '
                              f'stroke-linejoin="round">{word}</text>'
                              f'<text {common} fill="{WORD_COLOUR}">{word}</text>')
