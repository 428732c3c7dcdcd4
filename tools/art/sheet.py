#!/usr/bin/python3
"""Contact sheets for looking at the art: the twelve costumes in colour and as silhouettes, and the word
pictures of the built pack. Usage: tools/art/sheet.py costumes OUT.png | words PACK_DIR OUT.png"""

import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT / "tools" / "pack"), str(ROOT / "tools" / "pack" / "stages")]

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

FONT = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"


def costumes(out):
    import costumes as stage

    cells = []
    for name in stage.NAMES:
        layout = ROOT / "assets" / "character" / f"c_{name}.ccbi"
        colour = stage.compose(None, layout, 1, (420, 520), (210, 20), 1.0, ROOT / "assets")
        grey = stage.silhouette(stage.compose(None, layout, 1, stage.SLOT, stage.FEET, stage.SCALE, ROOT / "assets"))
        cell = Image.new("RGBA", (420 + 230, 560), (200, 232, 250, 255))
        cell.alpha_composite(colour, (0, 20))
        cell.alpha_composite(grey, (420, 560 - 355 - 20))
        ImageDraw.Draw(cell).text((10, 5), name, fill=(0, 0, 0), font=ImageFont.truetype(FONT, 28))
        cells.append(cell)
    sheet(cells, 4, out)


def words(pack, out):
    pack = Path(pack)
    files = sorted((pack / "words").glob("*.png"))
    cells = []
    for f in files:
        cell = Image.new("RGBA", (220, 250), (255, 255, 255, 255))
        im = Image.open(f).convert("RGBA")
        im.thumbnail((200, 200))
        cell.alpha_composite(im, ((220 - im.width) // 2, 5))
        ImageDraw.Draw(cell).text((10, 212), f.stem, fill=(0, 0, 0), font=ImageFont.truetype(FONT, 26))
        cells.append(cell)
    sheet(cells, 10, out)


def sheet(cells, columns, out):
    w, h = cells[0].size
    rows = (len(cells) + columns - 1) // columns
    page = Image.new("RGBA", (w * columns, h * rows), (255, 255, 255, 255))
    for i, cell in enumerate(cells):
        page.alpha_composite(cell, ((i % columns) * w, (i // columns) * h))
    page.convert("RGB").save(out)


if __name__ == "__main__":
    if sys.argv[1] == "costumes":
        costumes(sys.argv[2])
    else:
        words(sys.argv[2], sys.argv[3])
