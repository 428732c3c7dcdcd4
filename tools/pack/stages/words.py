"""Word pictures: one picture per word of assets/words.tsv, at every pack path a game shows it.

The table's "picture" column says how a word's picture is made, as layers drawn in order on a square:

  emoji:🐈                      an emoji of Noto Color Emoji
  svg:mat                       a drawing of ours, assets/words/_drawn/mat.svg
  costume:zarb                  the character in a costume (assets/character/c_zarb.ccbi)
  LAYER@x,y,size                the layer fitted into a box of `size` (a fraction of the side) centred at
                                (x, y) (fractions, from the top left); without it emoji fill 0.9 of the side
                                and drawings all of it
  LAYER + LAYER ...             several layers, the later ones on top
  card LAYERS                   a word with no picture a child would name: the layers on a drawn card

Every word's picture goes to "words/<word>.png"; the games' own paths get the same picture at their sizes:
the word bubble game's rising bubbles "game_words/%02d_p_%s.png" (lesson, word), the bridge game's boxes
"game/02/w_%02d.png" and the arcade game's screen "game/01/i_%02d.png" (word numbers of their lists, from
1). Each has its double-size twin under res-ipadhd/.
"""

from __future__ import annotations

import importlib.util
import re
from io import BytesIO
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from core import Context, Job, PackError

STAGE = "words"

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_SIZE = 109  # the only size the font's bitmaps open at
MASTER = 512  # pixels of the square every picture is drawn on before it is scaled to its sizes

# Points of the 768-point stage for each kind of place a picture is shown in.
SIZES = {"words": 160, "bubble": 140, "bridge": 140, "arcade": 200}

# The word bubble game's words by lesson (its four balls build these).
BUBBLE_WORDS = [
    "cat mat hat pat", "tap cap lap clap", "van can fan pan", "pam jam ham yam", "sad bad glad dad",
    "hen den pen ten", "met vet pet wet", "pig big fig wig", "bin pin tin fin", "zip ship sip tip",
    "dog frog log hog", "pop hop stop top", "box fox fox box", "bug rug mug pug", "fun run sun bun",
    "nut hut shut cut", "bee tee tree see", "zoo moo coo boo", "fish dish wish push",
    "song spring king ring", "clock duck lock rock", "choo crunch munch chomp", "mouth teeth thumb thigh",
    "white whale wheel whistle",
]
BRIDGE_WORDS = ("tap|cap|lap|clap|met|vet|pet|wet|pop|hop|stop|top|bee|knee|tree|see|fish|swish|push|dish|"
                "mouth|teeth|thumb|thigh").split("|")
ARCADE_WORDS = ("cat|mat|hat|pat|hen|den|pen|ten|bin|pin|tin|fin|fun|run|sun|bun|clock|duck|lock|rock|"
                "white|whale|wheel|whistle").split("|")


def game_paths() -> dict[str, list[tuple[str, str]]]:
    """word -> [(pack path, size kind)] for every place a game shows the word's picture."""
    paths: dict[str, list[tuple[str, str]]] = {}
    for lesson, words in enumerate(BUBBLE_WORDS, 1):
        for word in dict.fromkeys(words.split()):
            paths.setdefault(word, []).append((f"game_words/{lesson:02d}_p_{word}.png", "bubble"))
    for number, word in enumerate(BRIDGE_WORDS, 1):
        paths.setdefault(word, []).append((f"game/02/w_{number:02d}.png", "bridge"))
    for number, word in enumerate(ARCADE_WORDS, 1):
        paths.setdefault(word, []).append((f"game/01/i_{number:02d}.png", "arcade"))
    return paths


def jobs(ctx: Context) -> list[Job]:
    table = ctx.src / "words.tsv"
    if not table.exists():
        return []
    places = game_paths()
    found = []
    for number, word, picture in read_pictures(table):
        if not picture:
            raise PackError(f"{ctx.source(table)}:{number}: the word {word!r} has no picture")
        layers = parse(picture, f"{ctx.source(table)}:{number}")
        inputs = sorted({p for layer in layers for p in layer_inputs(ctx, layer)})
        for p in inputs:
            if not p.exists():
                raise PackError(f"{ctx.source(table)}:{number}: {word!r} needs {ctx.source(p)}, which is missing")
        targets = [(f"words/{word}.png", "words")] + places.get(word, [])
        outputs, sizes = [], []
        for path, kind in targets:
            outputs += [path, f"res-ipadhd/{path}"]
            sizes += [SIZES[kind], 2 * SIZES[kind]]
        job = Job(outputs, inputs, f"{picture} | {EMOJI_FONT}@{EMOJI_SIZE} | {MASTER} -> {sizes}", make_picture)
        job.picture, job.sizes, job.where = picture, sizes, f"{ctx.source(table)}:{number}"
        found.append(job)
    return found


def read_pictures(table: Path) -> list[tuple[int, str, str]]:
    rows, header = [], None
    for number, line in enumerate(table.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            if "word" not in header or "picture" not in header:
                raise PackError(f"{table}:{number}: the header needs the columns word and picture")
            continue
        cells += [""] * (len(header) - len(cells))
        rows.append((number, cells[header.index("word")].strip(), cells[header.index("picture")].strip()))
    return rows


# --- the picture column ----------------------------------------------------------------------------------

LAYER = re.compile(r"^(emoji|svg|costume):(.+?)(?:@([0-9.]+),([0-9.]+),([0-9.]+))?$")


def parse(picture: str, where: str) -> list[tuple]:
    """The layers of a picture: (kind, what, box or None); a card starts with its background."""
    layers = []
    text = picture
    if text.startswith("card "):
        layers.append(("svg", "card", None))
        text = text[len("card "):]
    for part in text.split(" + "):
        m = LAYER.match(part.strip())
        if not m:
            raise PackError(f"{where}: cannot read the picture layer {part.strip()!r} "
                            "(emoji:X, svg:NAME or costume:NAME, with an optional @x,y,size)")
        box = tuple(float(v) for v in m.group(3, 4, 5)) if m.group(3) else None
        layers.append((m.group(1), m.group(2), box))
    return layers


def is_card(picture: str) -> bool:
    return picture.startswith("card ")


def layer_inputs(ctx: Context, layer) -> list[Path]:
    kind, what, _ = layer
    if kind == "svg":
        return [ctx.src / "words" / "_drawn" / f"{what}.svg"]
    if kind == "costume":
        costumes = load_costumes_stage()
        layout = ctx.src / "character" / f"c_{what}.ccbi"
        return [layout] + [ctx.src / p for p in costumes.pictures_of(costumes.read_layout(layout))]
    return []


# --- drawing -----------------------------------------------------------------------------------------------

def make_picture(ctx: Context, job: Job):
    master = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    for kind, what, box in parse(job.picture, job.where):
        drawn = draw_layer(ctx, kind, what, job.where)
        x, y, size = box if box else (0.5, 0.5, 0.9 if kind != "svg" else 1.0)
        side = max(1, round(size * MASTER))
        drawn = fit(drawn, side)
        master.alpha_composite(drawn, (round(x * MASTER - drawn.width / 2), round(y * MASTER - drawn.height / 2)))
    for output, pixels in zip(job.outputs, job.sizes):
        master.resize((pixels, pixels), Image.LANCZOS).save(ctx.output(output))


def fit(image: Image.Image, side: int) -> Image.Image:
    scale = side / max(image.width, image.height)
    size = (max(1, round(image.width * scale)), max(1, round(image.height * scale)))
    return image.resize(size, Image.LANCZOS)


def draw_layer(ctx: Context, kind: str, what: str, where: str) -> Image.Image:
    if kind == "emoji":
        return draw_emoji(what, where)
    if kind == "svg":
        source = ctx.src / "words" / "_drawn" / f"{what}.svg"
        data = ctx.tool(["rsvg-convert", "-w", MASTER, "-h", MASTER, source], source)
        return Image.open(BytesIO(data)).convert("RGBA")
    costumes = load_costumes_stage()
    layout = ctx.src / "character" / f"c_{what}.ccbi"
    drawn = costumes.compose(ctx, layout, 1, (440, 520), (220, 10), 1.0)
    return drawn.crop(drawn.getbbox())


def draw_emoji(text: str, where: str) -> Image.Image:
    try:
        font = ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)
    except OSError as e:
        raise PackError(f"{where}: cannot open {EMOJI_FONT} ({e}); ./dev deps installs fonts-noto-color-emoji")
    canvas = Image.new("RGBA", (EMOJI_SIZE * 4, EMOJI_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((EMOJI_SIZE // 2, EMOJI_SIZE // 2), text, font=font, embedded_color=True)
    box = canvas.getbbox()
    if not box:
        raise PackError(f"{where}: the emoji font draws nothing for {text!r}")
    return canvas.crop(box)


_costumes = None


def load_costumes_stage():
    global _costumes
    if _costumes is None:
        path = Path(__file__).with_name("costumes.py")
        spec = importlib.util.spec_from_file_location("pack_stage_costumes_for_words", path)
        _costumes = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(_costumes)
    return _costumes
