"""The 24 lessons as the songs and the catalogue see them, read from assets/_songs/lessons.tsv.

The content service's files live in the pack under content/: the catalogue content/list_config.json and the
lessons' media packs content/albums/lesson_NN.npk. The desktop launcher serves that directory.
"""

from __future__ import annotations

from dataclasses import dataclass
from pathlib import Path

from core import Context, PackError

HERE = Path(__file__).resolve()
TABLE = "_songs/lessons.tsv"
TITLES = "_songs/titles.tsv"
CONTENT_DIR = "content"
CATALOGUE = f"{CONTENT_DIR}/list_config.json"
LESSON_COUNT = 24
LANGUAGES = ("en", "ko", "ja", "zh", "es")


@dataclass
class Lesson:
    number: int
    family: str
    words: list[str]

    @property
    def pack(self) -> str:
        return album_pack(self.number)

    def split(self, word: str) -> tuple[str, str, str]:
        """The word as (before, family, after): "cat" is ("c", "at", ""), "crunch" is ("crun", "ch", "")."""
        at = word.rfind(self.family)
        if at < 0:
            return word, "", ""
        return word[:at], self.family, word[at + len(self.family):]


def album_pack(number: int) -> str:
    return f"{CONTENT_DIR}/albums/lesson_{number:02d}.npk"


def table_rows(path: Path) -> list[list[str]]:
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as e:
        raise PackError(f"{path}: cannot read the table: {e.strerror}") from None
    rows = []
    for n, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        rows.append((n, line.split("\t")))
    return rows


def read_lessons(ctx: Context) -> list[Lesson]:
    path = ctx.src / TABLE
    lessons = []
    for n, cells in table_rows(path):
        if len(cells) != 3 or not cells[0].isdigit():
            raise PackError(f"{ctx.source(path)}: line {n}: expected lesson, family and words separated by tabs")
        words = [w.strip() for w in cells[2].split(",") if w.strip()]
        lesson = Lesson(int(cells[0]), cells[1].strip(), words)
        if not words or any(lesson.family not in w for w in words):
            raise PackError(f"{ctx.source(path)}: line {n}: every word of lesson {lesson.number} must hold "
                            f"its family {lesson.family!r}")
        lessons.append(lesson)
    if [l.number for l in lessons] != list(range(1, LESSON_COUNT + 1)):
        raise PackError(f"{ctx.source(path)}: the lessons must be 1 to {LESSON_COUNT}, in order")
    return lessons


def read_titles(ctx: Context) -> dict[str, str]:
    """Per language, the album title's format with {lesson} and {family}."""
    path = ctx.src / TITLES
    titles = {}
    for n, cells in table_rows(path):
        if len(cells) != 2:
            raise PackError(f"{ctx.source(path)}: line {n}: expected a language and a title format")
        titles[cells[0].strip()] = cells[1].strip()
    missing = [lang for lang in LANGUAGES if lang not in titles]
    if missing:
        raise PackError(f"{ctx.source(path)}: no album title for {', '.join(missing)}")
    return titles
