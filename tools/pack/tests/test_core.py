"""The generator's core: what a change rebuilds, how a failure reads, and the built-in rules."""

from __future__ import annotations

import io
import shutil
import struct
import sys
import tempfile
import textwrap
import unittest
import wave
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TOOLS))

import core  # noqa: E402
import rules  # noqa: E402

# A stage whose jobs take their recipes from recipes.txt in the sources ("name=recipe" lines): "a" writes a.txt
# from the source a.src, "b" reads a.txt and writes b.txt, "c" stands alone. Every run appends the job's name
# to ran.log beside the pack, so a test sees what was rebuilt.
DEMO_STAGE = '''
from core import Job

STAGE = "demo"


def jobs(ctx):
    recipes = dict(line.split("=", 1) for line in (ctx.src / "recipes.txt").read_text().splitlines() if line)

    def make(name, text):
        def run(c, job):
            with open(c.out.parent / "ran.log", "a") as log:
                log.write(name + "\\n")
            c.output(job.outputs[0]).write_text(text(c))
        return run

    return [
        Job(["a.txt"], [ctx.src / "a.src"], recipes["a"], make("a", lambda c: (c.src / "a.src").read_text())),
        Job(["b.txt"], [], recipes["b"], make("b", lambda c: "from " + (c.out / "a.txt").read_text()),
            deps=["a.txt"]),
        Job(["c.txt"], [], recipes["c"], make("c", lambda c: "c")),
    ]
'''

FAILING_STAGE = '''
from core import Job

STAGE = "failing"


def jobs(ctx):
    def run(c, job):
        c.tool(["sh", "-c", "echo the picture is broken >&2; exit 3"], c.src / "broken.svg")
    return [Job(["broken.png"], [ctx.src / "broken.svg"], "sh", run)]
'''


class PackFixture(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="pack-test-"))
        self.src = self.root / "assets"
        self.out = self.root / "build" / "assets"
        self.tools = self.root / "tools"
        (self.tools / "stages").mkdir(parents=True)
        self.src.mkdir()
        # No built-in rules unless a test copies them in.
        (self.tools / "rules.py").write_text('STAGE = "files"\n\ndef jobs(ctx):\n    return []\n')

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def stage(self, name: str, code: str):
        (self.tools / "stages" / f"{name}.py").write_text(textwrap.dedent(code))

    def build(self, jobs: int = 4) -> tuple[bool, str, list[str]]:
        """Runs a build; returns whether it passed, its log and the jobs that ran (from ran.log)."""
        log = io.StringIO()
        ran_log = self.root / "build" / "ran.log"
        if ran_log.exists():
            ran_log.unlink()
        builder = core.Builder(self.src, self.out, self.root / "build" / "state.json", self.tools, jobs=jobs,
                               log=lambda line: log.write(line + "\n"))
        ok = builder.build()
        ran = ran_log.read_text().split() if ran_log.exists() else []
        return ok, log.getvalue(), ran


class IncrementalTests(PackFixture):
    def setUp(self):
        super().setUp()
        self.stage("demo", DEMO_STAGE)
        (self.src / "a.src").write_text("one")
        self.recipes({"a": "v1", "b": "v1", "c": "v1"})

    def recipes(self, values: dict):
        (self.src / "recipes.txt").write_text("".join(f"{k}={v}\n" for k, v in values.items()))

    def test_first_build_makes_everything_and_a_second_makes_nothing(self):
        ok, log, ran = self.build()
        self.assertTrue(ok, log)
        self.assertEqual(sorted(ran), ["a", "b", "c"])
        self.assertEqual((self.out / "b.txt").read_text(), "from one")
        self.assertIn("demo", log)
        self.assertIn("3 built", log)
        ok, log, ran = self.build()
        self.assertTrue(ok, log)
        self.assertEqual(ran, [])
        self.assertIn("0 built, 3 up to date", log)

    def test_a_recipe_change_rebuilds_only_what_depends_on_it(self):
        self.build()
        self.recipes({"a": "v2", "b": "v1", "c": "v1"})
        ok, log, ran = self.build()
        self.assertTrue(ok, log)
        self.assertEqual(ran, ["a", "b"])  # b reads a's output, and runs after it
        self.recipes({"a": "v2", "b": "v1", "c": "v2"})
        self.assertEqual(self.build()[2], ["c"])

    def test_a_source_change_rebuilds_its_job_and_the_jobs_reading_its_output(self):
        self.build()
        (self.src / "a.src").write_text("two")
        ok, log, ran = self.build()
        self.assertEqual(ran, ["a", "b"])
        self.assertEqual((self.out / "b.txt").read_text(), "from two")

    def test_a_change_of_the_stage_code_rebuilds_the_stage(self):
        self.build()
        self.stage("demo", DEMO_STAGE + "\n# the way of making changed\n")
        self.assertEqual(sorted(self.build()[2]), ["a", "b", "c"])

    def test_a_missing_output_is_made_again(self):
        self.build()
        (self.out / "c.txt").unlink()
        self.assertEqual(self.build()[2], ["c"])

    def test_an_output_no_job_makes_any_more_is_removed(self):
        self.build()
        self.stage("demo", DEMO_STAGE.replace('        Job(["c.txt"], [], recipes["c"], make("c", lambda c: "c")),\n',
                                              ""))
        ok, log, _ = self.build()
        self.assertTrue(ok, log)
        self.assertFalse((self.out / "c.txt").exists())


class FailureTests(PackFixture):
    def test_a_failing_tool_names_the_source_and_the_tool_with_its_message(self):
        self.stage("failing", FAILING_STAGE)
        (self.src / "broken.svg").write_text("<svg/>")
        ok, log, _ = self.build()
        self.assertFalse(ok)
        failure = [line for line in log.splitlines() if line.startswith("pack: FAILED stage failing")]
        self.assertEqual(len(failure), 1, log)
        self.assertIn("assets/broken.svg", failure[0])
        self.assertIn("sh failed (exit 3)", failure[0])
        self.assertIn("the picture is broken", log)

    def test_a_tool_that_is_not_installed_says_so(self):
        self.stage("failing", FAILING_STAGE.replace('["sh", "-c", "echo the picture is broken >&2; exit 3"]',
                                                    '["no-such-renderer", "x"]'))
        (self.src / "broken.svg").write_text("<svg/>")
        ok, log, _ = self.build()
        self.assertFalse(ok)
        self.assertIn("assets/broken.svg: cannot run no-such-renderer", log)

    def test_a_failed_job_keeps_the_others_work(self):
        self.stage("demo", DEMO_STAGE)
        (self.src / "a.src").write_text("one")
        (self.src / "recipes.txt").write_text("a=1\nb=1\nc=1\n")
        self.build()
        self.stage("failing", FAILING_STAGE)
        (self.src / "broken.svg").write_text("<svg/>")
        self.assertFalse(self.build()[0])
        (self.tools / "stages" / "failing.py").unlink()
        ok, log, ran = self.build()
        self.assertTrue(ok, log)
        self.assertEqual(ran, [])

    def test_two_stages_making_one_path_is_an_error(self):
        self.stage("demo", DEMO_STAGE)
        (self.src / "a.src").write_text("one")
        (self.src / "recipes.txt").write_text("a=1\nb=1\nc=1\n")
        self.stage("other", DEMO_STAGE.replace('STAGE = "demo"', 'STAGE = "other"'))
        ok, log, _ = self.build()
        self.assertFalse(ok)
        self.assertIn("a.txt is made twice", log)

    def test_a_check_that_fails_fails_the_build_and_runs_again_next_time(self):
        self.stage("checked", '''
            from core import PackError
            STAGE = "checked"
            def jobs(ctx):
                return []
            def check(ctx, paths):
                with open(ctx.src / "checks.log", "a") as log:
                    log.write("checked\\n")
                if (ctx.src / "bad").exists():
                    raise PackError("the pack is bad")
            def check_key(ctx):
                return (ctx.src / "program").read_text()
        ''')
        (self.src / "program").write_text("v1")
        (self.src / "bad").write_text("")
        ok, log, _ = self.build()
        self.assertFalse(ok)
        self.assertIn("the pack is bad", log)
        (self.src / "bad").unlink()
        ok, log, _ = self.build()
        self.assertTrue(ok, log)
        self.assertIn("checked    check passed", log)
        self.assertIn("unchanged since it passed", self.build()[1])
        (self.src / "program").write_text("v2")  # a new checker checks the same pack again
        self.assertIn("checked    check passed", self.build()[1])
        self.assertEqual((self.src / "checks.log").read_text().split(), ["checked"] * 3)


class BuiltInRuleTests(PackFixture):
    def setUp(self):
        super().setUp()
        shutil.copy(TOOLS / "rules.py", self.tools / "rules.py")

    def test_pictures_are_rendered_at_their_size_and_twice_it_and_language_pictures_go_to_their_folders(self):
        svg = '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30"/></svg>'
        for path in ["main/star.svg", "res-ko/main/title.svg"]:
            (self.src / path).parent.mkdir(parents=True, exist_ok=True)
            (self.src / path).write_text(svg)
        (self.src / "main/ui.ccbi").write_text("{}")
        (self.src / "_parts").mkdir()
        (self.src / "_parts/arm.svg").write_text(svg)
        ok, log, _ = self.build()
        self.assertTrue(ok, log)
        from PIL import Image
        sizes = {}
        for p in ["main/star.png", "res-ipadhd/main/star.png", "res-ko/main/title.png", "res-ko-ipadhd/main/title.png"]:
            with Image.open(self.out / p) as picture:
                sizes[p] = picture.size
        self.assertEqual(sizes, {"main/star.png": (40, 30), "res-ipadhd/main/star.png": (80, 60),
                                 "res-ko/main/title.png": (40, 30), "res-ko-ipadhd/main/title.png": (80, 60)})
        self.assertEqual((self.out / "main/ui.ccbi").read_text(), "{}")
        self.assertFalse((self.out / "_parts").exists())

    def test_a_looping_tune_is_exactly_its_bars_long(self):
        (self.src / "tune.abc").write_text("X:1\nT:t\n%pack: loop\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nCDEF GABc|c2G2 E2z2|\n")
        ok, log, _ = self.build()
        self.assertTrue(ok, log)
        import subprocess
        samples = subprocess.run(["soxi", "-s", str(self.out / "tune.ogg")], stdout=subprocess.PIPE,
                                 check=True).stdout.decode().strip()
        self.assertEqual(int(samples), 4 * 44100)  # two bars of four beats at 120 a minute

    def test_folding_a_loop_adds_the_release_onto_the_start(self):
        path = self.root / "t.wav"
        with wave.open(str(path), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(100)
            w.writeframes(struct.pack("<6h", 10, 20, 30, 40, 5, 6))
        rules.fold_loop(path, 4)
        with wave.open(str(path), "rb") as w:
            self.assertEqual(struct.unpack("<4h", w.readframes(10)), (15, 26, 30, 40))

    def test_a_broken_svg_names_the_source(self):
        (self.src / "bad.svg").write_text("<svg")
        ok, log, _ = self.build()
        self.assertFalse(ok)
        self.assertIn("bad.svg", log)
        self.assertIn("not a readable SVG", log)


if __name__ == "__main__":
    unittest.main()
