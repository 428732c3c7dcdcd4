"""The manifest expansions and how a listed path is found in a pack."""

from __future__ import annotations

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import manifest  # noqa: E402


class ExpansionTests(unittest.TestCase):
    def test_expansions(self):
        cases = [
            ("strings/strings.xml", 1, "strings/strings.xml", "strings/strings.xml"),
            ("strings/strings-{lang}.xml", 5, "strings/strings-en.xml", "strings/strings-es.xml"),
            ("game_words/w_{lesson}_bg.png", 24, "game_words/w_1_bg.png", "game_words/w_24_bg.png"),
            # The family is the lesson's own when the line has a lesson.
            ("sound/word/word/{lesson:02}_{family}/{family}.mp3", 24, "sound/word/word/01_at/at.mp3",
             "sound/word/word/24_wh/wh.mp3"),
            ("game_words/{family}.png", 24, "game_words/at.png", "game_words/wh.png"),
            ("character/c_{costume}.ccbi", 12, "character/c_bear.ccbi", "character/c_rabbit.ccbi"),
            ("sound/main/{vowel}.mp3", 5, "sound/main/a.mp3", "sound/main/u.mp3"),
            ("game/game_ending/game_ending_star_{n:02:1-5}.png", 5, "game/game_ending/game_ending_star_01.png",
             "game/game_ending/game_ending_star_05.png"),
            ("sound/main/giggle{n:1-2}.mp3", 2, "sound/main/giggle1.mp3", "sound/main/giggle2.mp3"),
            ("x/{lang}_{costume}.png", 60, "x/en_bear.png", "x/es_rabbit.png"),
        ]
        for line, count, first, last in cases:
            with self.subTest(line=line):
                paths = manifest.expand(line)
                self.assertEqual((len(paths), paths[0], paths[-1]), (count, first, last))

    def test_unknown_expansions_are_errors(self):
        for line in ["a/{lessons}.png", "a/{n:5-1}.png"]:
            with self.subTest(line=line), self.assertRaises(manifest.ManifestError):
                manifest.expand(line)


class PackLookupTests(unittest.TestCase):
    def setUp(self):
        self.pack = Path(tempfile.mkdtemp(prefix="manifest-test-"))
        self.classes = self.pack.parent / (self.pack.name + "-classes")
        (self.classes / "menu").mkdir(parents=True)

    def tearDown(self):
        shutil.rmtree(self.pack, ignore_errors=True)
        shutil.rmtree(self.classes, ignore_errors=True)

    def put(self, path: str):
        (self.pack / path).parent.mkdir(parents=True, exist_ok=True)
        (self.pack / path).write_bytes(b"x")

    def test_a_path_is_found_in_the_base_or_in_every_language(self):
        self.put("sound/main/button.ogg")  # code names the .mp3
        self.put("main/title.png")
        for lang in manifest.LANGUAGES:
            self.put(f"res-{lang}/intro/cover.png")
        for lang in ["en", "ko"]:
            self.put(f"res-{lang}/intro/only_some.png")
        (self.classes / "menu" / "resources.manifest").write_text(
            "# the menus\nsound/main/button.mp3\nmain/title.png  # the title\nintro/cover.png\n"
            "intro/only_some.png\nmain/gone.png\n")
        missing, count = manifest.missing_paths(self.pack, self.classes)
        self.assertEqual(count, 5)
        self.assertEqual([m.split(": ", 1)[1] for m in missing], ["intro/only_some.png", "main/gone.png"])
        self.assertIn("resources.manifest:5", missing[0])


if __name__ == "__main__":
    unittest.main()
