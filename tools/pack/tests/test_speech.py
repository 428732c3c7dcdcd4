"""What the speech stage says for each game, and how a bad table row reads."""

from __future__ import annotations

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "stages"))

import core  # noqa: E402
import speech  # noqa: E402


class GameSpeechTests(unittest.TestCase):
    def said(self, lesson: int) -> set[str]:
        return {Path(p).stem for p, _, _ in speech.bubble_speech(lesson)}

    def test_the_word_bubble_game_joins_its_pieces_on_the_side_the_lesson_puts_them(self):
        cases = {
            1: {"at", "c", "m", "h", "p", "cat", "mat", "hat", "pat"},
            13: {"ox", "b", "f", "box", "fox"},  # the "ff" and "bb" pictures speak "f" and "b"
            22: {"ch", "oo", "crun", "mun", "omp", "choo", "crunch", "munch", "chomp"},
            23: {"th", "mou", "tee", "umb", "igh", "mouth", "teeth", "thumb", "thigh"},
            24: {"wh", "ite", "ale", "eel", "istle", "white", "whale", "wheel", "whistle"},
        }
        for lesson, expected in cases.items():
            with self.subTest(lesson=lesson):
                self.assertEqual(self.said(lesson), expected)

    def test_each_game_speaks_into_its_own_folders(self):
        paths = {p for p, _, _ in speech.game_speech()}
        for path in ["sound/word/word/01_at/cat.ogg", "sound/bridge/word/19_sh/swish.ogg",
                     "sound/bridge/word/19_sh/sh.ogg", "sound/mole/word/18_oo/too.ogg",
                     "sound/roller/word/20_ng/zarbing.ogg", "sound/arcade/word/24/whistle.ogg", "sound/main/u.ogg"]:
            self.assertIn(path, paths)
        self.assertNotIn("sound/roller/word/20_ng/ng.ogg", paths)  # the roller game never says its family
        self.assertNotIn("sound/arcade/word/01/at.ogg", paths)


class TableTests(unittest.TestCase):
    def setUp(self):
        self.src = Path(tempfile.mkdtemp(prefix="speech-test-"))
        (self.src / "speech").mkdir()
        shutil.copy(TOOLS.parents[1] / "assets" / "speech" / "voices.tsv", self.src / "speech" / "voices.tsv")
        shutil.copy(TOOLS.parents[1] / "assets" / "speech" / "sounds.tsv", self.src / "speech" / "sounds.tsv")
        shutil.copy(TOOLS.parents[1] / "assets" / "words.tsv", self.src / "words.tsv")
        self.ctx = core.Context(self.src, self.src / "out", self.src / "tmp")

    def tearDown(self):
        shutil.rmtree(self.src, ignore_errors=True)

    def edit(self, name: str, old: str, new: str):
        path = self.src / name
        path.write_text(path.read_text().replace(old, new, 1))

    def error_of_jobs(self) -> str:
        with self.assertRaises(core.PackError) as raised:
            speech.jobs(self.ctx)
        return str(raised.exception)

    def test_the_tables_give_every_clip_one_job_and_a_shared_clip_is_made_once(self):
        jobs = speech.jobs(self.ctx)
        outputs = [o for j in jobs for o in j.outputs]
        self.assertEqual(len(outputs), len(set(outputs)))
        cat = [j for j in jobs if "sound/word/word/01_at/cat.ogg" in j.outputs][0]
        self.assertIn("sound/arcade/word/01/cat.ogg", cat.outputs)
        self.assertIn("phones 'k ae t'", cat.recipe)

    def test_a_word_without_a_row_names_the_table_and_the_clip(self):
        self.edit("words.tsv", "\nzarbing\t", "\nzarbling\t")
        message = self.error_of_jobs()
        self.assertIn("words.tsv: no row for 'zarbing'", message)
        self.assertIn("sound/roller/word/20_ng/zarbing.mp3", message)

    def test_an_unknown_phone_names_the_row(self):
        self.edit("speech/sounds.tsv", "\nc\tk\t", "\nc\tkk\t")
        message = self.error_of_jobs()
        self.assertIn("sounds.tsv:", message)
        self.assertIn("'kk'", message)

    def test_pronunciations_become_festival_syllables(self):
        self.assertEqual(speech.lexicon_entry("'w ih . s ax l", "t"),
                         "(lex.add.entry '(\"zqxphon\" nil (((w ih) 1) ((s ax l) 0))))")
        self.assertEqual(speech.syllables("sh:", "t"), [(["sh", "sh", "sh"], 1)])
        self.assertEqual(speech.syllables("ae:", "t"), [(["ae", "ae"], 1)])


if __name__ == "__main__":
    unittest.main()
