"""Checks of the media the pack's cover, songs and catalogue stages made: the built pack (PHONICS_PACK_DIR,
default build/assets) and the catalogue code on a small fixture.

Run: /usr/bin/python3 -m unittest -v test_media (from tools/pack/tests), or through ctest (label unit).
"""

import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
REPO = TOOLS.parent.parent
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "stages"))

import core  # noqa: E402

PACK = Path(os.environ.get("PHONICS_PACK_DIR", REPO / "build" / "assets"))
CONTENT = PACK / "content"
LANGUAGES = ["en", "ko", "ja", "zh", "es"]
BASE_TOKEN = "@CONTENT_BASE@/"


def load_stage(name):
    return core.load_stage(TOOLS / "stages" / f"{name}.py")


def probe(path: Path) -> dict:
    out = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", str(path)],
                         check=True, stdout=subprocess.PIPE).stdout
    return json.loads(out)


def top_level_boxes(path: Path) -> list[str]:
    boxes = []
    with open(path, "rb") as f:
        while True:
            head = f.read(8)
            if len(head) < 8:
                return boxes
            size, kind = struct.unpack(">I4s", head)
            if size == 1:
                size = struct.unpack(">Q", f.read(8))[0]
                f.seek(size - 16, 1)
            elif size == 0:
                boxes.append(kind.decode("latin-1"))
                return boxes
            else:
                f.seek(size - 8, 1)
            boxes.append(kind.decode("latin-1"))


class VideoChecks:
    def assert_video(self, path: Path, width: int, height: int, shortest: float, longest: float):
        info = probe(path)
        video = [s for s in info["streams"] if s["codec_type"] == "video"]
        audio = [s for s in info["streams"] if s["codec_type"] == "audio"]
        self.assertEqual(len(video), 1, path)
        self.assertEqual(len(audio), 1, path)
        self.assertEqual((video[0]["codec_name"], video[0]["pix_fmt"]), ("h264", "yuv420p"), path)
        self.assertEqual((video[0]["width"], video[0]["height"]), (width, height), path)
        self.assertEqual(audio[0]["codec_name"], "aac", path)
        duration = float(info["format"]["duration"])
        self.assertGreaterEqual(duration, shortest, path)
        self.assertLessEqual(duration, longest, path)
        boxes = top_level_boxes(path)
        self.assertLess(boxes.index("moov"), boxes.index("mdat"), f"{path}: the index must come first: {boxes}")


def require_pack(path: Path):
    if not path.exists():
        raise AssertionError(f"{path} is not in the pack at {PACK}: ./dev assets builds it")


class BuiltCatalogueAndPacks(unittest.TestCase, VideoChecks):
    @classmethod
    def setUpClass(cls):
        require_pack(CONTENT / "list_config.json")
        cls.catalogue = json.loads((CONTENT / "list_config.json").read_text(encoding="utf-8"))

    def test_every_language_lists_the_24_lessons_in_order(self):
        albums = self.catalogue["album_list"]
        for lang in LANGUAGES:
            ids = [a["album_item_id"] for a in albums if a["lang"] == lang]
            self.assertEqual(ids, list(range(1, 25)), lang)
        self.assertEqual({a["lang"] for a in albums}, set(LANGUAGES))
        self.assertIsInstance(self.catalogue["config"], list)

    def test_titles_are_translated(self):
        by_lesson = {}
        for album in self.catalogue["album_list"]:
            self.assertTrue(album["title"].strip(), album)
            by_lesson.setdefault(album["album_item_id"], set()).add(album["title"])
        for lesson, titles in by_lesson.items():
            self.assertEqual(len(titles), len(LANGUAGES), f"lesson {lesson}: {titles}")

    def test_sizes_and_checksums_match_the_served_packs(self):
        for album in self.catalogue["album_list"]:
            data = album["data"]
            self.assertTrue(data["url"].startswith(BASE_TOKEN), data)
            self.assertTrue(data["url"].endswith(".npk"), data)
            pack = CONTENT / data["url"][len(BASE_TOKEN):]
            body = pack.read_bytes()
            self.assertEqual(data["size"], len(body), pack)
            self.assertEqual(data["checksum"], hashlib.md5(body).hexdigest(), pack)

    def test_every_pack_is_a_stored_zip_with_the_song_and_its_poster(self):
        packs = sorted((CONTENT / "albums").glob("*.npk"))
        self.assertEqual(len(packs), 24)
        for pack in packs:
            with zipfile.ZipFile(pack) as z:
                self.assertIsNone(z.testzip(), pack)
                entries = {i.filename: i for i in z.infolist()}
                self.assertEqual(set(entries), {"song.mp4", "s.jpg"}, pack)
                # The player reads the video straight out of the pack, so no entry may be compressed.
                for info in entries.values():
                    self.assertEqual(info.compress_type, zipfile.ZIP_STORED, f"{pack}: {info.filename}")
                with z.open("s.jpg") as poster:
                    self.assertEqual(poster.read(3), b"\xff\xd8\xff", f"{pack}: s.jpg is no JPEG")

    def test_every_song_is_a_30_second_854x480_h264_aac_video(self):
        scratch = Path(tempfile.mkdtemp(prefix="songs-"))
        try:
            for pack in sorted((CONTENT / "albums").glob("*.npk")):
                with zipfile.ZipFile(pack) as z:
                    song = scratch / f"{pack.stem}.mp4"
                    song.write_bytes(z.read("song.mp4"))
                self.assert_video(song, 854, 480, 29.5, 30.5)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)


class BuiltIntro(unittest.TestCase, VideoChecks):
    @classmethod
    def setUpClass(cls):
        require_pack(PACK / "intro_cover")

    def test_cover_pictures_have_their_candidate_sizes(self):
        from PIL import Image

        for name in ("1024x768", "1280x720", "1920x1080", "2339x1080"):
            with Image.open(PACK / "introimg" / f"{name}.png") as picture:
                self.assertEqual("%dx%d" % picture.size, name)

    def test_cover_videos_are_a_few_seconds_of_h264_and_aac(self):
        self.assert_video(PACK / "intro_cover" / "intro_16_9.mp4", 1280, 720, 2.0, 8.0)
        self.assert_video(PACK / "intro_cover" / "intro_19_9.mp4", 1560, 720, 2.0, 8.0)


class CatalogueFromPacks(unittest.TestCase):
    """The catalogue code on fixture packs: what it writes is what the packs hold."""

    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="catalogue-"))
        self.src, self.out = self.root / "assets", self.root / "pack"
        shutil.copytree(REPO / "assets" / "_songs", self.src / "_songs")
        self.stage = load_stage("catalogue")
        self.ctx = core.Context(self.src, self.out, self.root)
        (job,) = self.stage.make_jobs(self.ctx)
        self.job = job
        for n, pack in enumerate(job.deps):
            path = self.out / pack
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(b"pack %d " % n * (n + 1))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def written(self) -> dict:
        self.job.run(self.ctx, self.job)
        return json.loads((self.out / self.job.outputs[0]).read_text(encoding="utf-8"))

    def test_depends_on_all_24_packs(self):
        self.assertEqual(len(self.job.deps), 24)
        self.assertEqual(len(set(self.job.deps)), 24)

    def test_sizes_and_checksums_follow_the_packs(self):
        before = self.written()
        changed = self.out / self.job.deps[4]
        changed.write_bytes(b"another pack")
        after = self.written()
        for old, new in zip(before["album_list"], after["album_list"]):
            pack = self.out / "content" / new["data"]["url"][len(BASE_TOKEN):]
            self.assertEqual(new["data"]["size"], pack.stat().st_size)
            self.assertEqual(new["data"]["checksum"], hashlib.md5(pack.read_bytes()).hexdigest())
            self.assertEqual(old["data"] == new["data"], new["album_item_id"] != 5, new)


if __name__ == "__main__":
    unittest.main()
