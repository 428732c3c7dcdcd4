"""The layout checker (tools/layoutcheck) over a small pack with one fault per layout."""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]
CHECKER = Path(os.environ.get("PHONICS_LAYOUT_CHECK")
               or REPO / "build/default/tools/layoutcheck/phonics_layout_check")

GOOD = ('{"version": 1, "root": {"class": "Layer", "children": ['
        '{"class": "Sprite", "properties": {"picture": "main/star.png"}},'
        '{"class": "ZelkClipLayer", "children": [{"class": "SubLayout", "properties": {"file": "main/part.ccbi"}}]},'
        '{"class": "Sprite", "properties": {"picture": "main/title.png"}}]}}')
PART = '{"version": 1, "root": {"class": "Node"}}'


class LayoutCheckTests(unittest.TestCase):
    def setUp(self):
        self.assertTrue(CHECKER.exists(), f"{CHECKER} is not built")
        self.pack = Path(tempfile.mkdtemp(prefix="layoutcheck-"))
        self.put("main/star.png", b"png")
        self.put("main/part.ccbi", PART.encode())
        self.put("main/good.ccbi", GOOD.encode())
        for lang in ["en", "ko", "ja", "zh", "es"]:
            self.put(f"res-{lang}/main/title.png", b"png")

    def tearDown(self):
        shutil.rmtree(self.pack, ignore_errors=True)

    def put(self, path: str, data: bytes):
        (self.pack / path).parent.mkdir(parents=True, exist_ok=True)
        (self.pack / path).write_bytes(data)

    def check(self, *layouts: str) -> tuple[int, str]:
        done = subprocess.run([str(CHECKER), str(self.pack), *layouts], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
        return done.returncode, done.stderr.decode()

    def test_a_layout_whose_classes_and_files_are_all_there_passes(self):
        self.assertEqual(self.check("main/good.ccbi"), (0, ""))

    def test_each_fault_is_reported_with_its_layout(self):
        cases = {
            "bad/json.ccbi": ('{"version": 1, "root": {', "does not parse"),
            "bad/class.ccbi": ('{"version": 1, "root": {"class": "Layer", "children": [{"class": "Sprit"}]}}',
                               'class "Sprit" is not registered by the app'),
            "bad/picture.ccbi": ('{"version": 1, "root": {"class": "Sprite", "properties": {"picture": "gone.png"}}}',
                                 'names "gone.png", which is not in the pack'),
            "bad/keyframe.ccbi": ('{"version": 1, "timelines": [{"name": "t", "length": 1}], "root": {"class": '
                                  '"Sprite", "animations": {"t": {"picture": [{"time": 0, "value": "lost.png"}]}}}}',
                                  'names "lost.png", which is not in the pack'),
            "bad/sublayout.ccbi": ('{"version": 1, "root": {"class": "Node", "children": [{"class": "SubLayout", '
                                   '"properties": {"file": "nowhere.ccbi"}}]}}', 'names "nowhere.ccbi"'),
            "bad/language.ccbi": ('{"version": 1, "root": {"class": "Sprite", "properties": {"picture": '
                                  '"main/only_ko.png"}}}', 'which the pack lacks in en, ja, zh, es'),
        }
        self.put("res-ko/main/only_ko.png", b"png")
        for path, (text, _) in cases.items():
            self.put(path, text.encode())
        rc, report = self.check("main/good.ccbi", *cases)
        self.assertEqual(rc, 1)
        for path, (_, problem) in cases.items():
            with self.subTest(layout=path):
                self.assertIn(f"{path}: ", report)
                self.assertIn(problem, "\n".join(line for line in report.splitlines() if line.startswith(path)))
        self.assertNotIn("main/good.ccbi:", report)
        self.assertIn("7 layout(s) checked, 6 with problems", report)


if __name__ == "__main__":
    unittest.main()
