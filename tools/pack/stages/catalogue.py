"""The content service's catalogue: content/list_config.json, the list configuration the patcher fetches.

It lists the 24 lessons' albums in every language of the app (the same media pack for all, under a title in
that language), each with its pack's address, size in bytes and MD5 read from the built pack. Addresses start
with the content server's base token, which the server replaces by its own address when it serves the file.
"""

import hashlib
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import _lessons as lessons  # noqa: E402
from core import Context, Job  # noqa: E402

STAGE = "catalogue"

BASE_TOKEN = "@CONTENT_BASE@"


def jobs(ctx: Context) -> list[Job]:
    table = lessons.read_lessons(ctx)
    inputs = [ctx.src / lessons.TABLE, ctx.src / lessons.TITLES, lessons.HERE]
    recipe = f"languages {' '.join(lessons.LANGUAGES)}; base {BASE_TOKEN}; md5, size"
    return [Job([lessons.CATALOGUE], inputs, recipe, make_catalogue, deps=[l.pack for l in table])]


def album_url(pack: str) -> str:
    return f"{BASE_TOKEN}/{pack[len(lessons.CONTENT_DIR) + 1:]}"


def catalogue(ctx: Context) -> dict:
    titles = lessons.read_titles(ctx)
    albums = []
    packs = {}
    for lesson in lessons.read_lessons(ctx):
        data = (ctx.out / lesson.pack).read_bytes()
        packs[lesson.number] = {"url": album_url(lesson.pack), "checksum": hashlib.md5(data).hexdigest(),
                                "size": len(data)}
    for lang in lessons.LANGUAGES:
        for lesson in lessons.read_lessons(ctx):
            albums.append({"album_item_id": lesson.number, "lang": lang,
                           "title": titles[lang].format(lesson=lesson.number, family=lesson.family),
                           "family": lesson.family, "data": packs[lesson.number]})
    return {"album_list": albums, "config": []}


def make_catalogue(ctx: Context, job: Job):
    text = json.dumps(catalogue(ctx), ensure_ascii=False, indent=1) + "\n"
    target = ctx.output(job.outputs[0])
    tmp = target.with_suffix(".json.part")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(target)
