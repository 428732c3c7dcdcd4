"""The costume strip's locked costumes: a grey silhouette of each costume, "facechange/c_off_<name>.png".

A silhouette is the costume's own layout (assets/character/c_<name>.ccbi) drawn in its rest pose from the
same SVG parts the pack renders, flattened to one grey shape. It is drawn the way the strip places an earned
costume (scale 0.68, feet 90 points up a 213-point-wide slot) relative to where the strip puts the silhouette
(its lower-left corner 55 points up), so a costume earned later stands exactly where its shadow stood.
"""

from __future__ import annotations

import json
import math
import re
import subprocess
from io import BytesIO
from pathlib import Path

from PIL import Image, ImageFilter

from core import Context, Job, PackError

STAGE = "costumes"

NAMES = ["bear", "bee", "cat", "clown", "dino", "zarb", "hero", "ice", "mon", "princess", "squirrel", "rabbit"]
SLOT = (213, 355)  # the strip item's width, and its height above the silhouette's place
FEET = (106.5, 35)  # the earned costume's position in the slot, measured from the silhouette's corner
SCALE = 0.68
GREY = (172, 178, 190)
EDGE = (128, 135, 150)


def jobs(ctx: Context) -> list[Job]:
    found = []
    for name in NAMES:
        layout = ctx.src / "character" / f"c_{name}.ccbi"
        if not layout.exists():
            continue
        parts = sorted({ctx.src / p for p in pictures_of(read_layout(layout))})
        outputs = [f"facechange/c_off_{name}.png", f"res-ipadhd/facechange/c_off_{name}.png"]
        found.append(Job(outputs, [layout] + parts, f"silhouette {SLOT} feet {FEET} x{SCALE} grey {GREY}",
                         make_silhouette))
    return found


def make_silhouette(ctx: Context, job: Job):
    layout = job.inputs[0]
    for output, k in zip(job.outputs, (1, 2)):
        picture = compose(ctx, layout, k, SLOT, FEET, SCALE)
        silhouette(picture).save(ctx.output(output))


def silhouette(picture: Image.Image) -> Image.Image:
    alpha = picture.getchannel("A").point(lambda a: 255 if a > 40 else 0)
    inner = alpha.filter(ImageFilter.MinFilter(5))
    out = Image.new("RGBA", picture.size, EDGE + (0,))
    out.putalpha(alpha)
    fill = Image.new("RGBA", picture.size, GREY + (255,))
    out.paste(fill, (0, 0), inner)
    return out


# --- reading the layout --------------------------------------------------------------------------------------

def read_layout(path: Path) -> dict:
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"^\s*//.*$", "", text, flags=re.M)
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        raise PackError(f"{path}: not a readable layout: {e}") from None


def pictures_of(doc: dict) -> list[str]:
    """The SVG sources (paths under assets/) of every picture the layout's sprites show."""
    found = []

    def walk(node):
        picture = node.get("properties", {}).get("picture")
        if picture:
            found.append(picture[: -len(".png")] + ".svg")
        for child in node.get("children", []):
            walk(child)

    walk(doc["root"])
    return found


# --- drawing -------------------------------------------------------------------------------------------------

def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def translate(x, y):
    return [[1, 0, x], [0, 1, y], [0, 0, 1]]


def scale(sx, sy):
    return [[sx, 0, 0], [0, sy, 0], [0, 0, 1]]


def rotate_clockwise(degrees):
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return [[c, s, 0], [-s, c, 0], [0, 0, 1]]


def invert(m):
    a, b, c = m[0]
    d, e, f = m[1]
    det = a * e - b * d
    return [[e / det, -b / det, (b * f - c * e) / det], [-d / det, a / det, (c * d - a * f) / det], [0, 0, 1]]


def render_svg(ctx: Context | None, source: Path, pixels_per_point: float) -> Image.Image:
    from rules import svg_size  # the built-in rules' reading of an SVG's size

    w, h = svg_size(source)
    args = ["rsvg-convert", "-w", str(max(1, round(w * pixels_per_point))),
            "-h", str(max(1, round(h * pixels_per_point))), str(source)]
    if ctx is not None:
        data = ctx.tool(args, source)
    else:
        data = subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout
    return Image.open(BytesIO(data)).convert("RGBA")


def at_time(track: list, t: float):
    """A keyframe track's value at time t, straight between keyframes (easing is left out)."""
    if t <= track[0]["time"]:
        return track[0]["value"]
    for a, b in zip(track, track[1:]):
        if t <= b["time"]:
            if isinstance(a["value"], bool):
                return a["value"]
            f = (t - a["time"]) / ((b["time"] - a["time"]) or 1)
            if isinstance(a["value"], list):
                return [x + (y - x) * f for x, y in zip(a["value"], b["value"])]
            return a["value"] + (b["value"] - a["value"]) * f
    return track[-1]["value"]


def compose(ctx: Context | None, layout: Path, k: int, size, origin, root_scale, src: Path | None = None,
            skip_sample: bool = False, timeline: str | None = None, t: float = 0.0) -> Image.Image:
    """Draws the layout's sprites in their rest pose (or, given a timeline, as it stands at time t) onto a
    transparent canvas of `size` points at `k` pixels a point, the layout's root placed at `origin` (points
    from the lower-left corner) with `root_scale`."""
    from rules import svg_size

    src = src or (ctx.src if ctx else layout.parent.parent)
    doc = read_layout(layout)
    width, height = size
    canvas = Image.new("RGBA", (round(width * k), round(height * k)), (0, 0, 0, 0))
    # canvas pixels (y down) from canvas points (y up)
    to_pixels = matmul(translate(0, height * k), scale(k, -k))
    supersample = 2 * k

    def node_matrix(node, content_size, parent_matrix):
        p = node.get("properties", {})
        px, py = p.get("position", [0, 0])
        ax, ay = p.get("anchor", [0.5, 0.5] if node["class"] in ("Sprite", "ZelkMaskSprite") else [0, 0])
        sc = p.get("scale", 1)
        sx, sy = (sc, sc) if isinstance(sc, (int, float)) else sc
        m = matmul(translate(px, py), rotate_clockwise(p.get("rotation", 0)))
        m = matmul(m, scale(sx, sy))
        m = matmul(m, translate(-ax * content_size[0], -ay * content_size[1]))
        return matmul(parent_matrix, m)

    def walk(node, parent_matrix):
        p = dict(node.get("properties", {}))
        if timeline:
            for name, track in node.get("animations", {}).get(timeline, {}).items():
                p[name] = at_time(track, t)
        node = dict(node, properties=p)
        if p.get("visible", True) is False:
            return
        picture = p.get("picture")
        if picture:
            source = src / (picture[: -len(".png")] + ".svg")
            if not source.exists():
                raise PackError(f"{layout}: the picture {picture} has no source {source}")
            content = svg_size(source)
        else:
            content = tuple(p.get("size", [0, 0]))
        m = node_matrix(node, content, parent_matrix)
        is_sample = "spSample" in node.get("member", "")
        if picture and node["class"] == "Sprite" and not (skip_sample and is_sample):
            image = render_svg(ctx, source, supersample)
            tint, opacity = p.get("color", [255, 255, 255]), p.get("opacity", 255)
            if tint != [255, 255, 255] or opacity != 255:
                r, g, b, a = image.split()
                r, g, b = (ch.point(lambda v, m=m: v * m // 255) for ch, m in zip((r, g, b), tint))
                a = a.point(lambda v: int(v * opacity / 255))
                image = Image.merge("RGBA", (r, g, b, a))
            w, h = content
            # sprite pixels (y down, supersampled) to content points (y up), mirrored when flipped
            local = matmul(translate(0, h), scale(1 / supersample, -1 / supersample))
            if p.get("flipX"):
                local = matmul(matmul(translate(w, 0), scale(-1, 1)), local)
            full = matmul(matmul(to_pixels, m), local)
            inv = invert(full)
            layer = image.transform(canvas.size, Image.AFFINE, (*inv[0], *inv[1]), resample=Image.BICUBIC)
            canvas.alpha_composite(layer)
        children = sorted(enumerate(node.get("children", [])),
                          key=lambda c: (c[1].get("properties", {}).get("zOrder", 0), c[0]))
        for _, child in children:
            walk(child, m)

    root = doc["root"]
    root_props = dict(root.get("properties", {}))
    placed = dict(root, properties=dict(root_props, position=list(origin), scale=root_scale))
    walk(placed, [[1, 0, 0], [0, 1, 0], [0, 0, 1]])
    return canvas
