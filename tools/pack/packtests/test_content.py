"""The built pack's shared content: complete string tables, phonics sounds that are sounds, clean speech."""

from __future__ import annotations

import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[1]
REPO = TOOLS.parents[1]
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "stages"))

import soundcheck  # noqa: E402
import speech  # noqa: E402

PACK = Path(os.environ.get("PHONICS_PACK") or REPO / "build" / "assets")
LANGUAGES = ["ko", "ja", "zh", "es"]


def table(path: Path) -> dict[str, str]:
    return {e.get("name"): (e.text or "") for e in ElementTree.parse(path).getroot().iter("string")}


class StringTableTests(unittest.TestCase):
    def test_the_base_table_has_every_key_the_code_reads(self):
        code = (REPO / "Classes" / "app" / "R.cpp").read_text()
        keys = re.findall(r"^R_TEXT\((\w+)\)", code, re.MULTILINE)
        self.assertGreater(len(keys), 20)
        base = table(PACK / "strings" / "strings.xml")
        self.assertEqual([k for k in keys if not base.get(k, "").strip()], [])

    def test_every_language_translates_every_key(self):
        base = table(PACK / "strings" / "strings.xml")
        for lang in LANGUAGES:
            with self.subTest(lang=lang):
                texts = table(PACK / "strings" / f"strings-{lang}.xml")
                self.assertEqual(sorted(k for k in base if not texts.get(k, "").strip()), [])
                self.assertEqual(sorted(k for k in texts if k not in base), [])
                # Our own words, not the English ones left in place (the OK button may stay "OK").
                same = [k for k in base if texts[k] == base[k] and k not in ("btn_ok", "no")]
                self.assertEqual(same, [])


def spoken_letter_names(text: str, directory: Path) -> Path:
    """Letters read by the same voice as written text, which names them ("see", "ess aitch"): what a piece
    must not sound like."""
    out = directory / f"letters_{text.replace(' ', '_')}.wav"
    script = directory / "letters.scm"
    script.write_text(f'({speech.ENGLISH_VOICE})\n(utt.save.wave (utt.synth (Utterance Text "{text}")) "{out}" \'riff)\n')
    subprocess.run(["festival", "-b", str(script)], check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return out


class PhonicsSoundTests(unittest.TestCase):
    """A listener hears /k/ for "c", /ʃ/ for "sh" and /æt/ for "at", not the letters' names."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def measure(self, pack_path: str) -> soundcheck.Measures:
        return soundcheck.measure(PACK / pack_path)

    def letters(self, text: str) -> soundcheck.Measures:
        return soundcheck.measure(spoken_letter_names(text, Path(self.scratch.name)))

    def test_c_is_a_short_unvoiced_k_not_see(self):
        sound = self.measure("sound/word/word/01_at/c.ogg")
        letters = self.letters("C")
        self.assertLess(sound.voiced_seconds, 0.05, sound)
        self.assertLess(sound.seconds, 0.3, sound)
        self.assertGreater(letters.voiced_seconds, 0.15, letters)

    def test_sh_is_a_hiss_not_ess_aitch(self):
        sound = self.measure("sound/word/word/19_sh/sh.ogg")
        letters = self.letters("S H")
        self.assertLess(sound.voiced_seconds, 0.05, sound)
        self.assertGreater(sound.seconds, 0.15, sound)
        self.assertGreater(sound.centroid_hz, 2500, sound)  # the noise of /ʃ/ sits high
        self.assertEqual(letters.voiced_runs, 2, letters)

    def test_at_is_one_syllable_not_ay_tee(self):
        sound = self.measure("sound/word/word/01_at/at.ogg")
        letters = self.letters("A T")
        self.assertEqual(sound.voiced_runs, 1, sound)
        self.assertGreater(sound.voiced_seconds, 0.09, sound)
        self.assertEqual(letters.voiced_runs, 2, letters)

    def test_a_held_sound_is_one_steady_sound_not_pulses(self):
        # Said several times over, a fricative comes out as "sh-sh-sh" with deep gaps between.
        for clip in ["sound/word/word/19_sh/sh.ogg", "sound/word/word/10_ip/s.ogg", "sound/word/word/23_th/th.ogg",
                     "sound/word/word/01_at/m.ogg", "sound/word/word/03_an/f.ogg"]:
            with self.subTest(clip=clip):
                levels = soundcheck.sounding_levels(PACK / clip)
                self.assertGreater(len(levels) * soundcheck.HOP / soundcheck.RATE, 0.2)
                # A gap: the level falls and rises again, deeper than a breath of the voice.
                dips = [min(max(levels[:i]), max(levels[i + 1:])) - levels[i] for i in range(1, len(levels) - 1)]
                self.assertLess(max(dips), 12, [round(v) for v in levels])

    def test_every_speech_clip_is_levelled_and_unclipped(self):
        clips = sorted({p for p, _, _ in speech.game_speech()})
        quiet, clipped = [], []
        for clip in clips:
            stats = subprocess.run(["sox", str(PACK / clip), "-n", "stats"], stderr=subprocess.PIPE,
                                   stdout=subprocess.PIPE).stderr.decode()
            peak = float(re.search(r"Pk lev dB\s+(\S+)", stats).group(1))
            if peak < -4.5:
                quiet.append(f"{clip} {peak:.1f} dBFS")
            if peak > -0.1:
                clipped.append(clip)
        self.assertEqual(quiet, [])
        self.assertEqual(clipped, [])


if __name__ == "__main__":
    unittest.main()
