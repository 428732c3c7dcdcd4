"""The 24 lessons' song videos, each packed with its poster as the lesson's media pack.

  content/albums/lesson_NN.npk    a zip archive of stored entries: "song.mp4" (854x480, H.264 yuv420p and AAC,
                                  30 s, index first) and "s.jpg" (the poster, the song's opening picture)

The song (assets/_songs/song.abc, in each lesson's own instrument and key) has fifteen bars of two seconds:
two for the family, three for each of the lesson's four words, one to close. Every word is shown first in
its two parts, the family's sound is heard, then the picture and the whole word, spoken on the beat. Families
are spoken as their sounds ("at" is /ae t/), never as letter names.
"""

import sys
import zipfile
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import _lessons as lessons  # noqa: E402
import _media as media  # noqa: E402
from core import Context, Job, PackError  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

STAGE = "songs"

TUNE = "_songs/song.abc"
SPEECH_DIR = "sound/word/word"
# The word pictures of the words stage, at their double size (320 pixels), which the song shows at most.
PICTURE = "res-ipadhd/words/{word}.png"
WORDS_STAGE = Path(__file__).resolve().parent / "words.py"
SIZE = (854, 480)
FPS = 10
BAR = 2.0
SECONDS = 15 * BAR
OPENING = 2 * BAR
VERSE = 3 * BAR
MUSIC_VOLUME = 0.35
POSTER_QUALITY = 88
# Fixed entry times, so a pack's bytes (and its checksum in the catalogue) change only with its content.
ENTRY_TIME = (2024, 1, 1, 0, 0, 0)

# Per lesson, in turn: General MIDI instrument (marimba, glockenspiel, piano, vibraphone, nylon guitar,
# xylophone) and a transposition in semitones, so neighbouring lessons do not sound the same.
INSTRUMENTS = [12, 9, 0, 11, 24, 13]
TRANSPOSE = [0, 2, -3, 5, -1, 3, -2]

# Background colours (top, bottom) of the five themes, as the word game uses them per lesson.
THEMES = [((125, 205, 250), (225, 245, 255)), ((140, 220, 180), (230, 250, 235)), ((255, 190, 140), (255, 240, 220)),
          ((200, 170, 240), (242, 232, 255)), ((250, 220, 110), (255, 248, 220))]
PIECE_COLOUR = (240, 130, 20)
FAMILY_COLOUR = (35, 115, 215)


def jobs(ctx: Context) -> list[Job]:
    table = lessons.read_lessons(ctx)
    tune = ctx.src / TUNE
    inputs = [ctx.src / lessons.TABLE, tune, media.HERE, lessons.HERE]
    found = []
    for lesson in table:
        recipe = (f"{SIZE} {FPS} fps {SECONDS} s, bars of {BAR} s; instrument {instrument(lesson)} transpose "
                  f"{transpose(lesson)}; music {MUSIC_VOLUME}; {media.music_recipe()}; "
                  f"{media.encoding_recipe()}; {media.fonts_recipe()}; poster q{POSTER_QUALITY}; zip stored")
        deps = sorted(set(speech_paths(lesson).values())) + sorted(picture_paths(lesson).values())
        found.append(Job([lesson.pack], inputs, recipe, make_pack, deps=deps))
    return found


def picture_paths(lesson: lessons.Lesson) -> dict[str, str]:
    """Each word's picture, made by the words stage; a tree without that stage shows the words as cards."""
    if not WORDS_STAGE.exists():
        return {}
    return {word: PICTURE.format(word=word) for word in unique(lesson.words)}


def speech_paths(lesson: lessons.Lesson) -> dict[str, str]:
    """The word bubble game's recordings of the lesson (the speech stage makes them): the family's sound, each
    word's other part as its sound, and each whole word; keyed by what is said."""
    folder = f"{SPEECH_DIR}/{lesson.number:02d}_{lesson.family}"
    paths = {lesson.family: f"{folder}/{lesson.family}.ogg"}
    for word in lesson.words:
        paths[word] = f"{folder}/{word}.ogg"
        for part in lesson.split(word):
            if part and part not in paths:
                paths[part] = f"{folder}/{part}.ogg"
    return paths


def instrument(lesson: lessons.Lesson) -> int:
    return INSTRUMENTS[(lesson.number - 1) % len(INSTRUMENTS)]


def transpose(lesson: lessons.Lesson) -> int:
    return TRANSPOSE[(lesson.number - 1) % len(TRANSPOSE)]


def lesson_of(ctx: Context, job: Job) -> lessons.Lesson:
    for lesson in lessons.read_lessons(ctx):
        if lesson.pack == job.outputs[0]:
            return lesson
    raise PackError(f"{job.outputs[0]}: no such lesson in {lessons.TABLE}")


def lesson_tune(ctx: Context, lesson: lessons.Lesson) -> str:
    text = (ctx.src / TUNE).read_text(encoding="utf-8")
    extra = f"%%MIDI program {instrument(lesson)}\n%%MIDI transpose {transpose(lesson)}\n"
    lines = text.splitlines(keepends=True)
    for n, line in enumerate(lines):
        if line.startswith("K:"):
            return "".join(lines[: n + 1]) + extra + "".join(lines[n + 1:])
    raise PackError(f"{ctx.source(ctx.src / TUNE)}: the tune has no K: line")


# --- the timeline --------------------------------------------------------------------------------------------

@dataclass
class Slide:
    picture: Image.Image
    seconds: float


@dataclass
class Said:
    sound: str  # what is said: the family, a word's other part or a whole word
    at: float  # seconds from the start


def timeline(lesson: lessons.Lesson) -> list[Said]:
    """The opening says the family's sound twice; each verse says the word's two parts as their sounds, in
    reading order, while they are shown apart, then the whole word twice with its picture; the close says the
    family once more."""
    family = lesson.family
    said = [Said(family, 1.0), Said(family, 2.5)]
    for n, word in enumerate(verse_words(lesson)):
        start = OPENING + n * VERSE
        first, second = [part for part in lesson.split(word) if part]
        said += [Said(first, start + 0.3), Said(second, start + 1.1), Said(word, start + 2.25),
                 Said(word, start + 4.0)]
    said.append(Said(family, SECONDS - BAR + 0.4))
    return said


def verse_words(lesson: lessons.Lesson) -> list[str]:
    """Four verses: the lesson's words in turn (a lesson of two words sings each twice)."""
    return [lesson.words[n % len(lesson.words)] for n in range(4)]


# --- pictures ------------------------------------------------------------------------------------------------

class Painter:
    def __init__(self, lesson: lessons.Lesson, pictures: dict[str, Image.Image]):
        self.lesson = lesson
        self.pictures = pictures
        self.theme = THEMES[(lesson.number - 1) % len(THEMES)]
        self.background = self._background()

    def _background(self) -> Image.Image:
        w, h = SIZE
        img = media.gradient(w, h, *self.theme).convert("RGBA")
        d = ImageDraw.Draw(img)
        notes = [(60, 120, 26), (790, 90, 22), (110, 330, 18), (760, 300, 24), (420, 40, 16)]
        for n, (x, y, s) in enumerate(notes):
            media.note(d, x, y, s, media.LETTER_COLOURS[n % len(media.LETTER_COLOURS)])
        for x, y, r in ((180, 60, 12), (680, 170, 10), (40, 420, 9), (820, 430, 11)):
            media.star(d, x, y, r, (255, 215, 60))
        d.rectangle([0, h - 40, w, h], fill=(110, 195, 95))
        for x in range(0, w + 40, 40):
            d.ellipse([x - 30, h - 58, x + 30, h - 22], fill=(110, 195, 95))
        # The lesson's name in the top right corner: the player's home button and its playback buttons lie
        # over the top left and the top middle of the picture.
        pill = "Lesson %d" % self.lesson.number
        f = media.font(22)
        box = f.getbbox(pill)
        right = w - 16
        left = right - box[2] - 28
        d.rounded_rectangle([left, 14, right, 52], radius=19, fill=(255, 255, 255, 235))
        d.text((left + 14, 33), pill, font=f, fill=media.INK, anchor="lm")
        return img

    def canvas(self) -> Image.Image:
        return self.background.copy()

    def picture(self, word: str, size: tuple[int, int]) -> Image.Image:
        """The word's picture on a soft tile of the lesson's colour."""
        if word not in self.pictures:
            return media.word_card(word, size, tuple(int(c * 0.75) for c in self.theme[0]))
        w, h = size
        tile = Image.new("RGBA", size, (0, 0, 0, 0))
        ImageDraw.Draw(tile).rounded_rectangle([0, 0, w - 1, h - 1], radius=min(w, h) * 0.18,
                                               fill=self.theme[1] + (255,))
        media.paste_centered(tile, media.fit_picture(self.pictures[word], w * 0.86, h * 0.86), w / 2, h / 2)
        return tile

    def coloured_word(self, d: ImageDraw.ImageDraw, cx: float, baseline: float, word: str, f, gap: float = 0.0):
        """The word with its family in blue and the rest in orange; `gap` pulls the parts apart."""
        before, family, after = self.lesson.split(word)
        parts = [(before, PIECE_COLOUR), (family, FAMILY_COLOUR), (after, PIECE_COLOUR)]
        parts = [(t, c) for t, c in parts if t]
        width = sum(f.getlength(t) for t, _ in parts) + gap * (len(parts) - 1)
        x = cx - width / 2
        stroke = max(2, f.size // 16)
        for text, colour in parts:
            d.text((x, baseline), text, font=f, fill=colour, anchor="ls", stroke_width=stroke,
                   stroke_fill=media.WHITE)
            x += f.getlength(text) + gap

    def opening(self) -> Image.Image:
        img = self.canvas()
        d = ImageDraw.Draw(img)
        w, h = SIZE
        media.rounded_card(d, [150, 60, w - 150, h - 60], 36, fill=(255, 255, 255, 240))
        f = media.fit_font(self.lesson.family, 380, 170)
        d.text((w / 2, 215), self.lesson.family, font=f, fill=FAMILY_COLOUR, anchor="ms",
               stroke_width=max(2, f.size // 16), stroke_fill=media.WHITE)
        words = unique(self.lesson.words)
        cell = 92
        left = w / 2 - (len(words) * cell + (len(words) - 1) * 14) / 2
        for n, word in enumerate(words):
            x = left + n * (cell + 14)
            img.alpha_composite(self.picture(word, (cell, cell)), (round(x), 250))
            small = media.font(26)
            self.coloured_word(d, x + cell / 2, 250 + cell + 34, word, small)
        return img

    def parts(self, word: str) -> Image.Image:
        img = self.canvas()
        d = ImageDraw.Draw(img)
        w, h = SIZE
        media.rounded_card(d, [120, 70, w - 120, h - 60], 36, fill=(255, 255, 255, 240))
        img.alpha_composite(self.picture(word, (150, 150)), (round(w / 2 - 75), 88))
        f = media.fit_font(word + "  ", 520, 130)
        self.coloured_word(d, w / 2, 370, word, f, gap=f.size * 0.45)
        return img

    def whole(self, word: str) -> Image.Image:
        img = self.canvas()
        d = ImageDraw.Draw(img)
        w, h = SIZE
        media.rounded_card(d, [150, 50, w - 150, h - 50], 36, fill=(255, 255, 255, 240))
        img.alpha_composite(self.picture(word, (240, 240)), (round(w / 2 - 120), 66))
        f = media.fit_font(word, 480, 100)
        self.coloured_word(d, w / 2, 400, word, f)
        return img

    def closing(self) -> Image.Image:
        img = self.canvas()
        d = ImageDraw.Draw(img)
        w, h = SIZE
        media.rounded_card(d, [70, 60, w - 70, h - 60], 36, fill=(255, 255, 255, 240))
        f = media.fit_font(self.lesson.family, 300, 90)
        d.text((w / 2, 150), self.lesson.family, font=f, fill=FAMILY_COLOUR, anchor="ms")
        words = unique(self.lesson.words)
        cell = 140
        gap = (w - 140 - len(words) * cell) / (len(words) + 1)
        for n, word in enumerate(words):
            x = 70 + gap + n * (cell + gap)
            img.alpha_composite(self.picture(word, (cell, cell)), (round(x), 175))
            self.coloured_word(d, x + cell / 2, 175 + cell + 45, word, media.font(36))
        for x in (110, w - 110):
            media.star(d, x, 110, 22, (255, 205, 50))
        return img


def unique(words: list[str]) -> list[str]:
    seen = []
    for word in words:
        if word not in seen:
            seen.append(word)
    return seen


def slides(painter: Painter) -> list[Slide]:
    shown = [Slide(painter.opening(), OPENING)]
    for word in verse_words(painter.lesson):
        shown += [Slide(painter.parts(word), BAR), Slide(painter.whole(word), VERSE - BAR)]
    shown.append(Slide(painter.closing(), BAR))
    return shown


# --- the job -------------------------------------------------------------------------------------------------

def make_pack(ctx: Context, job: Job):
    lesson = lesson_of(ctx, job)
    source = ctx.src / lessons.TABLE
    pictures = {}
    for word, path in picture_paths(lesson).items():
        with Image.open(ctx.out / path) as picture:
            pictures[word] = picture.convert("RGBA")
    painter = Painter(lesson, pictures)
    shown = slides(painter)
    files = []
    for n, slide in enumerate(shown):
        path = ctx.tmp / f"slide{n:02d}.png"
        slide.picture.convert("RGB").save(path, compress_level=1)
        files.append((path, slide.seconds))
    poster = ctx.tmp / "s.jpg"
    shown[0].picture.convert("RGB").save(poster, quality=POSTER_QUALITY)

    music = ctx.tmp / "music.wav"
    media.render_tune(ctx, lesson_tune(ctx, lesson), ctx.src / TUNE, music, SECONDS, fade=1.0)
    clips = {said: ctx.out / path for said, path in speech_paths(lesson).items()}
    placed = [(clips[s.sound], s.at) for s in timeline(lesson)]
    video = ctx.tmp / "song.mp4"
    media.encode_slides(ctx, source, files, music, placed, SECONDS, FPS, video, MUSIC_VOLUME)
    write_pack(ctx.output(job.outputs[0]), video, poster)


def write_pack(path: Path, video: Path, poster: Path):
    tmp = path.with_suffix(".npk.part")
    with zipfile.ZipFile(tmp, "w", compression=zipfile.ZIP_STORED) as pack:
        for name, file in (("song.mp4", video), ("s.jpg", poster)):
            info = zipfile.ZipInfo(name, date_time=ENTRY_TIME)
            info.compress_type = zipfile.ZIP_STORED
            info.external_attr = 0o644 << 16
            pack.writestr(info, file.read_bytes())
    tmp.replace(path)
