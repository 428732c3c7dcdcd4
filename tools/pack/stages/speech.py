"""Speech: every text the app speaks, as Ogg Vorbis at the path the code names (".ogg" for its ".mp3").

The games speak phonics pieces ("c", "sh", "clo"), word families ("at") and whole words; the home screen's
chicks speak the five short vowels; the games and popups speak praise and try-again voices. Pieces, families
and vowels are spoken as the sounds they stand for, never as letter names: each is given to the voice as phones
(assets/speech/sounds.tsv), and so is every word (the pronunciation column of assets/words.tsv), through a
lexicon entry of the festival HTS voice. The voices' lines are in assets/speech/voices.tsv; a line of another
language than English is spoken by espeak-ng.
"""

from __future__ import annotations

import re
import struct
import wave
from dataclasses import dataclass
from pathlib import Path

import numpy

from core import Context, Job, PackError

STAGE = "speech"

ENGLISH_VOICE = "voice_cmu_us_slt_arctic_hts"
# The name the voice's lexicon gives the phones of the clip being made; no English word is spelled so.
LEXICON_NAME = "zqxphon"
# The voice's output sometimes touches full scale for a few samples at a loud vowel's onset; runs up to this
# long are rebuilt (declip), a longer one means the phones make the voice break up.
LONGEST_CLIP = 48
# Consonant clips are quiet: level first, so the trim of the silence around the sound keeps a short burst such
# as /k/, then level again.
FINISH = ["norm", "-3", "silence", "1", "0.004", "-42d", "reverse", "silence", "1", "0.004", "-42d", "reverse",
          "norm", "-3", "pad", "0.05", "0.15", "rate", "32000"]

# --- what the games speak (the word tables the game scenes use) ----------------------------------------

FAMILIES = ["at", "ap", "an", "am", "ad", "en", "et", "ig", "in", "ip", "og", "op",
            "ox", "ug", "un", "ut", "ee", "oo", "sh", "ng", "ck", "ch", "th", "wh"]
# Word bubble game, per lesson: its pieces, and where they stand ("before", "after" the family, or "either"
# with the pieces that go before).
BUBBLE_PIECES = ["c/m/h/p", "t/c/l/cl", "v/c/f/p", "p/j/h/y", "s/b/gl/d", "h/d/p/t", "m/v/p/w", "p/b/f/w",
                 "b/p/t/f", "z/sh/s/t", "d/fr/l/h", "p/h/st/t", "b/f/ff/bb", "b/r/m/p", "f/r/s/b", "n/h/sh/c",
                 "b/t/tr/s", "z/m/c/b", "fi/di/wi/pu", "so/spri/ki/ri", "clo/du/lo/ro", "oo/crun/mun/omp",
                 "mou/tee/umb/igh", "ite/ale/eel/istle"]
BUBBLE_EITHER_BEFORE = {21: {"crun", "mun"}, 22: {"mou", "tee"}}
BUBBLE_FAMILY_FIRST = {23}
# Pictures that differ while the piece they stand for is the same letter.
BUBBLE_PIECE_SPOKEN = {"ff": "f", "bb": "b"}

BRIDGE_WORDS = "tap|cap|lap|clap|met|vet|pet|wet|pop|hop|stop|top|bee|knee|tree|see|fish|swish|push|dish|" \
               "mouth|teeth|thumb|thigh"
BRIDGE_LESSONS = [2, 7, 12, 17, 19, 23]
MOLE_WORDS = "can|van|fan|pan|sad|bad|glad|dad|zip|ship|sip|tip|fox|box|fox|box|zoo|moo|boo|too|choo|crunch|" \
             "munch|chomp"
MOLE_LESSONS = [3, 5, 10, 13, 18, 22]
ROLLER_WORDS = "jam|ham|yam|pig|fig|wig|dog|frog|log|bug|mug|pug|nut|donut|coconut|zarbing|king|ring"
ROLLER_LESSONS = [4, 8, 11, 14, 16, 20]
ARCADE_WORDS = "cat|mat|hat|pat|hen|den|pen|ten|bin|pin|tin|fin|fun|run|sun|bun|clock|duck|lock|rock|white|" \
               "whale|wheel|whistle"
ARCADE_LESSONS = [1, 6, 9, 15, 21, 24]
VOWELS = ["a", "e", "i", "o", "u"]


def family_of(lesson: int) -> str:
    return FAMILIES[lesson - 1]


def bubble_speech(lesson: int) -> list[tuple[str, str, str]]:
    """(pack path, table, text) of everything the word bubble game of a lesson says."""
    index = lesson - 1
    family = family_of(lesson)
    folder = f"sound/word/word/{lesson:02d}_{family}"
    said = [("sounds", family)]
    for picture in BUBBLE_PIECES[index].split("/"):
        piece = BUBBLE_PIECE_SPOKEN.get(picture, picture)
        if index in BUBBLE_FAMILY_FIRST:
            word = family + piece
        elif index in BUBBLE_EITHER_BEFORE:
            word = piece + family if piece in BUBBLE_EITHER_BEFORE[index] else family + piece
        else:
            word = piece + family
        said += [("sounds", piece), ("words", word)]
    return unique([(f"{folder}/{text}.ogg", table, text) for table, text in said])


def game_speech() -> list[tuple[str, str, str]]:
    """(pack path, table, text) of every clip the games and the home screen speak."""
    clips = []
    for lesson in range(1, 25):
        clips += bubble_speech(lesson)
    for words, lessons, game, per, with_family in (
            (BRIDGE_WORDS, BRIDGE_LESSONS, "bridge", 4, True), (MOLE_WORDS, MOLE_LESSONS, "mole", 4, True),
            (ROLLER_WORDS, ROLLER_LESSONS, "roller", 3, False)):
        listed = words.split("|")
        for sub, lesson in enumerate(lessons):
            folder = f"sound/{game}/word/{lesson:02d}_{family_of(lesson)}"
            if with_family:
                clips.append((f"{folder}/{family_of(lesson)}.ogg", "sounds", family_of(lesson)))
            clips += [(f"{folder}/{w}.ogg", "words", w) for w in listed[sub * per:(sub + 1) * per]]
    listed = ARCADE_WORDS.split("|")
    for sub, lesson in enumerate(ARCADE_LESSONS):
        clips += [(f"sound/arcade/word/{lesson:02d}/{w}.ogg", "words", w) for w in listed[sub * 4:sub * 4 + 4]]
    clips += [(f"sound/main/{v}.ogg", "sounds", v) for v in VOWELS]
    return unique(clips)


def unique(items: list) -> list:
    seen, out = set(), []
    for item in items:
        if item not in seen:
            seen.add(item)
            out.append(item)
    return out


# --- tables ----------------------------------------------------------------------------------------------

@dataclass
class Row:
    table: Path
    line: int
    cells: list[str]

    def where(self, ctx: Context) -> str:
        return f"{ctx.source(self.table)}:{self.line}"


def read_table(path: Path, columns: list[str]) -> list[Row]:
    """A tab-separated table with a header line naming its columns; blank lines and "#" lines are skipped."""
    try:
        lines = path.read_text(encoding="utf-8").splitlines()
    except OSError as e:
        raise PackError(f"{path}: cannot read the table: {e.strerror}") from None
    rows, header = [], None
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            missing = [c for c in columns if c not in header]
            if missing:
                raise PackError(f"{path}:{number}: the header lacks the column(s) {', '.join(missing)}")
            continue
        cells += [""] * (len(header) - len(cells))
        rows.append(Row(path, number, [cells[header.index(c)].strip() for c in columns]))
    return rows


PHONES = set("aa ae ah ao aw ax ay b ch d dh eh er ey f g hh ih iy jh k l m n ng ow oy p r s sh t th uh uw v w "
             "y z zh".split())


def syllables(pronunciation: str, where: str) -> list[tuple[list[str], int]]:
    """The festival syllables of a pronunciation: phones separated by spaces, syllables by " . ", a stressed
    syllable marked by a leading "'" (one syllable alone is stressed); "x:" holds the sound x longer."""
    parts = [p.strip() for p in pronunciation.split(" . ")]
    result = []
    for part in parts:
        stressed = part.startswith("'") or len(parts) == 1
        phones = []
        for phone in part.lstrip("'").split():
            held = phone.endswith(":")
            name = phone.rstrip(":")
            if name not in PHONES:
                raise PackError(f"{where}: {name!r} in {pronunciation!r} is not a phone of the voice "
                                f"({' '.join(sorted(PHONES))})")
            phones += [name] * (held_copies(name) if held else 1)
        if not phones:
            raise PackError(f"{where}: an empty syllable in {pronunciation!r}")
        result.append((phones, 1 if stressed else 0))
    return result


VOWELS_PHONES = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"}


VOICELESS_FRICATIVES = {"f", "s", "sh", "th"}
VOICED_FRICATIVES = {"v", "z", "zh", "dh"}
# The voice gives every fricative its own rise and fall, so one said several times over pulses
# ("sh-sh-sh"); a lone held fricative is said once and stretched in time instead (sox tempo keeps its sound),
# evened out (compand), and a voiceless one loses the murmur of the voice starting up (highpass).
FRICATIVE_STRETCH = ["tempo", "-s", "0.4"]
FRICATIVE_EVEN = ["compand", "0.005,0.08", "-80,-80,-50,-24,-20,-9,0,-6"]


def held_fricative(pronunciation: str) -> tuple[str, list[str]]:
    """The phones and the sox effects of a pronunciation that is one held fricative ("sh:"); others as given."""
    phone = pronunciation.strip()
    if phone.endswith(":") and phone[:-1] in VOICELESS_FRICATIVES:
        return phone[:-1], FRICATIVE_STRETCH + ["highpass", "700"] + FRICATIVE_EVEN
    if phone.endswith(":") and phone[:-1] in VOICED_FRICATIVES:
        return phone[:-1], FRICATIVE_STRETCH + FRICATIVE_EVEN
    return pronunciation, []


def held_copies(phone: str) -> int:
    """How many times a held phone is said: the voice blends the copies into one long sound. A lone
    consonant needs about a quarter of a second to be heard; a vowel said three times over starts to clip."""
    return 2 if phone in VOWELS_PHONES else 3


def lexicon_entry(pronunciation: str, where: str) -> str:
    sylls = " ".join(f"(({' '.join(p)}) {s})" for p, s in syllables(pronunciation, where))
    return f"(lex.add.entry '(\"{LEXICON_NAME}\" nil ({sylls})))"


def scheme_string(text: str) -> str:
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


# --- jobs ------------------------------------------------------------------------------------------------

@dataclass
class Utterance:
    language: str
    pronunciation: str  # phones, or "" when the text is spoken as it is written
    text: str
    effects: list[str]
    where: str  # the table row it comes from

    def recipe(self) -> str:
        engine = f"festival {ENGLISH_VOICE}" if self.language == "en" else f"espeak-ng -v {self.language}"
        said = f"phones {self.pronunciation!r}" if self.pronunciation else f"text {self.text!r}"
        return f"{engine}; {said}; sox {' '.join(self.effects + FINISH)}; -C 3"


def jobs(ctx: Context) -> list[Job]:
    words_table = ctx.src / "words.tsv"
    sounds_table = ctx.src / "speech" / "sounds.tsv"
    voices_table = ctx.src / "speech" / "voices.tsv"
    tables = {
        "words": {r.cells[0]: r for r in read_table(words_table, ["word", "pronunciation"])},
        "sounds": {r.cells[0]: r for r in read_table(sounds_table, ["text", "pronunciation"])},
    }
    by_utterance: dict[tuple, tuple[Utterance, list[str]]] = {}

    def add(path: str, utterance: Utterance):
        key = (utterance.language, utterance.pronunciation, utterance.text, tuple(utterance.effects))
        by_utterance.setdefault(key, (utterance, []))[1].append(path)

    for path, table, text in game_speech():
        row = tables[table].get(text)
        if row is None:
            source = words_table if table == "words" else sounds_table
            raise PackError(f"{ctx.source(source)}: no row for {text!r}, which {path[:-4]}.mp3 speaks")
        if not row.cells[1]:
            raise PackError(f"{row.where(ctx)}: {text!r} has no pronunciation")
        syllables(row.cells[1], row.where(ctx))
        pronunciation, effects = held_fricative(row.cells[1])
        add(path, Utterance("en", pronunciation, text, effects, row.where(ctx)))

    for row in read_table(voices_table, ["path", "language", "text", "effects"]):
        path, language, text, effects = row.cells
        if not re.fullmatch(r"[a-z]{2}", language):
            raise PackError(f"{row.where(ctx)}: language {language!r} is not a two-letter code")
        pronunciation = ""
        if text.startswith("[") and text.endswith("]"):
            if language != "en":
                raise PackError(f"{row.where(ctx)}: phones are given for English lines only")
            pronunciation = text[1:-1].strip()
            syllables(pronunciation, row.where(ctx))
        add(path + ".ogg", Utterance(language, pronunciation, text, effects.split(), row.where(ctx)))

    return [Job(sorted(paths), [], u.recipe(), lambda c, j, u=u: speak(c, j, u))
            for u, paths in by_utterance.values()]


def speak(ctx: Context, job: Job, u: Utterance):
    raw = ctx.tmp / "raw.wav"
    if u.language == "en":
        lines = [f"({ENGLISH_VOICE})"]
        said = u.text
        if u.pronunciation:
            lines.append(lexicon_entry(u.pronunciation, u.where))
            said = LEXICON_NAME
        lines.append(f"(utt.save.wave (utt.synth (Utterance Text {scheme_string(said)})) \"{raw}\" 'riff)")
        script = ctx.tmp / "say.scm"
        script.write_text("\n".join(lines) + "\n", encoding="utf-8")
        ctx.tool(["festival", "-b", script], u.where)
    else:
        ctx.tool(["espeak-ng", "-v", u.language, "-w", raw, u.text], u.where)
    if not raw.exists() or raw.stat().st_size < 1000:
        raise PackError(f"{u.where}: the voice made no sound of {u.text!r}")
    longest = declip(raw)
    if longest > LONGEST_CLIP:
        raise PackError(f"{u.where}: the voice clipped {longest} samples in a row of {u.text!r} "
                        f"({u.pronunciation or 'as text'}); change the phones")
    first = ctx.output(job.outputs[0])
    ctx.tool(["sox", raw, "-C", "3", first] + u.effects + FINISH, u.where)
    for other in job.outputs[1:]:
        ctx.output(other).write_bytes(first.read_bytes())


def declip(path: Path) -> int:
    """Rebuilds the runs of samples stuck at full scale by a cubic through the run's neighbours (at half the
    level, so the rebuilt peaks fit); returns the longest run, 0 when nothing was clipped."""
    with wave.open(str(path), "rb") as w:
        params = w.getparams()
        data = w.readframes(w.getnframes())
    if params.sampwidth != 2 or params.nchannels != 1:
        return 0
    x = numpy.frombuffer(data, dtype="<i2").astype(numpy.float64)
    stuck = numpy.abs(x) >= 32767
    if not stuck.any():
        return 0
    longest = 0
    i, n = 0, len(x)
    while i < n:
        if not stuck[i]:
            i += 1
            continue
        j = i
        while j < n and stuck[j]:
            j += 1
        longest = max(longest, j - i)
        a, b = max(i - 1, 0), min(j, n - 1)
        slope_a = x[a] - x[max(a - 1, 0)]
        slope_b = x[min(b + 1, n - 1)] - x[b]
        t = (numpy.arange(i, j) - a) / max(b - a, 1)
        span = b - a
        h00, h10, h01, h11 = 2 * t**3 - 3 * t**2 + 1, t**3 - 2 * t**2 + t, -2 * t**3 + 3 * t**2, t**3 - t**2
        x[i:j] = h00 * x[a] + h10 * span * slope_a + h01 * x[b] + h11 * span * slope_b
        i = j
    x *= 0.5
    with wave.open(str(path), "wb") as w:
        w.setparams(params)
        w.writeframes(numpy.clip(x, -32768, 32767).astype("<i2").tobytes())
    return longest
