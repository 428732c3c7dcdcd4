"""The resource-pack generator's core: jobs, their context, the incremental state and the parallel runner.

A stage is a Python module that defines STAGE (its name) and jobs(ctx) -> list[Job]. The built-in rules
(tools/pack/rules.py) are stages like any other; further stages live in tools/pack/stages/*.py. Every job
names the pack paths it writes, the source files it reads, a recipe text and the outputs of other jobs it
reads. A job runs again only when one of those, or the code of its stage module, changed since it last
succeeded, or when one of its outputs is missing.
"""

from __future__ import annotations

import concurrent.futures
import hashlib
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Optional

STATE_VERSION = 1


class PackError(Exception):
    """A step of the build failed; the message names the source and the tool."""


@dataclass
class Job:
    outputs: list[str]  # pack-relative paths the job writes (under ctx.out)
    inputs: list[Path]  # source files it reads
    recipe: str  # text that changes whenever the way of making changes (tool, options)
    run: Callable[["Context", "Job"], None]  # writes every output
    deps: list[str] = field(default_factory=list)  # pack-relative outputs of other jobs it reads


class Context:
    """What a stage sees: where the sources are, where the pack goes, and a scratch directory per job."""

    def __init__(self, src: Path, out: Path, tmp: Path, jobs: int = 1):
        self.src = Path(src)
        self.out = Path(out)
        self.tmp = Path(tmp)
        self.jobs = jobs

    def source(self, path: Path | str) -> str:
        """A source path as people read it: relative to the repository when it is inside it."""
        p = Path(path)
        try:
            return str(p.resolve().relative_to(self.src.resolve().parent))
        except ValueError:
            return str(path)

    def output(self, pack_path: str) -> Path:
        """The file of a pack path, with its directory made."""
        target = self.out / pack_path
        target.parent.mkdir(parents=True, exist_ok=True)
        return target

    def tool(self, args: list[str], source: Path | str, stdin: Optional[bytes] = None) -> bytes:
        """Runs one command and returns its standard output; raises PackError naming the source and the tool."""
        args = [str(a) for a in args]
        try:
            done = subprocess.run(args, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  cwd=self.tmp)
        except OSError as e:
            raise PackError(f"{self.source(source)}: cannot run {args[0]}: {e.strerror} "
                            f"(is it installed? ./dev deps installs the toolchain)") from None
        if done.returncode != 0:
            stderr = done.stderr.decode("utf-8", "replace").strip()
            tail = "\n".join(stderr.splitlines()[-40:])
            shown = " ".join(args[:10]) + (f" ... ({len(args) - 10} more)" if len(args) > 10 else "")
            raise PackError(f"{self.source(source)}: {os.path.basename(args[0])} failed "
                            f"(exit {done.returncode}): {shown}" + (f"\n{tail}" if tail else ""))
        return done.stdout

    def for_job(self, tmp: Path) -> "Context":
        return Context(self.src, self.out, tmp, self.jobs)


@dataclass
class Stage:
    name: str
    module_path: Path
    code_hash: str
    make_jobs: Callable[[Context], list[Job]]
    # A stage may also define check(ctx, pack_paths) -> None, raising PackError: it runs over the finished
    # pack after every build that changed an output (the layout checker is one).
    check: Optional[Callable[[Context, list[str]], None]] = None
    # And check_key(ctx) -> str: what else the check depends on (its program), so a change of it runs the
    # check again over an unchanged pack.
    check_key: Optional[Callable[[Context], str]] = None


def load_stage(path: Path) -> Stage:
    name = f"pack_stage_{path.stem}"
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    sys.modules[name] = module  # dataclasses look their module up while the module runs
    try:
        spec.loader.exec_module(module)
    except PackError:
        raise
    except Exception as e:
        raise PackError(f"{path}: the stage module does not load: {type(e).__name__}: {e}\n"
                        f"{traceback.format_exc(limit=-3)}") from None
    name = getattr(module, "STAGE", None)
    make_jobs = getattr(module, "jobs", None)
    if not isinstance(name, str) or not callable(make_jobs):
        raise PackError(f"{path}: a stage module defines STAGE = \"<name>\" and def jobs(ctx)")
    check = getattr(module, "check", None)
    check_key = getattr(module, "check_key", None)
    return Stage(name, path, hashlib.sha256(path.read_bytes()).hexdigest(), make_jobs,
                 check if callable(check) else None, check_key if callable(check_key) else None)


def discover_stages(tools_dir: Path) -> list[Stage]:
    """The built-in rules first, then every tools/pack/stages/*.py in name order."""
    paths = [tools_dir / "rules.py"] + sorted((tools_dir / "stages").glob("*.py"))
    stages = [load_stage(p) for p in paths if not p.name.startswith("_")]
    seen: dict[str, Path] = {}
    for s in stages:
        if s.name in seen:
            raise PackError(f"{s.module_path}: stage name {s.name!r} is also used by {seen[s.name]}")
        seen[s.name] = s.module_path
    return stages


class FileHashes:
    """Content hashes of source files, remembered by size and modification time between runs."""

    def __init__(self, remembered: dict):
        self._remembered = remembered
        self._lock = threading.Lock()

    def of(self, path: Path) -> str:
        key = str(path)
        try:
            st = path.stat()
        except OSError:
            return "missing"
        stamp = [st.st_size, st.st_mtime_ns]
        with self._lock:
            known = self._remembered.get(key)
            if known and known[0] == stamp:
                return known[1]
        h = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
        digest = h.hexdigest()
        with self._lock:
            self._remembered[key] = [stamp, digest]
        return digest

    def remembered(self) -> dict:
        return self._remembered


@dataclass
class Planned:
    stage: Stage
    job: Job
    index: int
    key: str = ""
    up_to_date: bool = False


class Builder:
    def __init__(self, src: Path, out: Path, state_file: Path, tools_dir: Path, jobs: int = 1,
                 verbose: bool = False, log=print):
        self.src = Path(src).resolve()
        self.out = Path(out).resolve()
        self.state_file = Path(state_file)
        self.tools_dir = Path(tools_dir)
        self.jobs = max(1, jobs)
        self.verbose = verbose
        self.log = log
        self.built: list[str] = []  # outputs written by this run (tests read it)

    # --- state -----------------------------------------------------------------------------------------

    def _load_state(self) -> dict:
        try:
            state = json.loads(self.state_file.read_text())
            if state.get("version") == STATE_VERSION:
                return state
        except (OSError, ValueError):
            pass
        return {"version": STATE_VERSION, "outputs": {}, "hashes": {}, "checks": {}}

    def _save_state(self, outputs: dict, hashes: FileHashes, checks: dict):
        self.state_file.parent.mkdir(parents=True, exist_ok=True)
        tmp = self.state_file.with_suffix(".tmp")
        tmp.write_text(json.dumps({"version": STATE_VERSION, "outputs": outputs, "hashes": hashes.remembered(),
                                   "checks": checks}))
        os.replace(tmp, self.state_file)

    # --- planning --------------------------------------------------------------------------------------

    def _plan(self, stages: list[Stage], ctx: Context) -> list[Planned]:
        planned: list[Planned] = []
        owner: dict[str, str] = {}
        for stage in stages:
            try:
                jobs = stage.make_jobs(ctx)
            except PackError:
                raise
            except Exception as e:
                raise PackError(f"stage {stage.name} ({stage.module_path}): listing its jobs failed: "
                                f"{type(e).__name__}: {e}\n{traceback.format_exc(limit=-3)}") from None
            for job in jobs:
                for o in job.outputs:
                    if o in owner:
                        raise PackError(f"pack path {o} is made twice: by stage {owner[o]} and by stage "
                                        f"{stage.name} (from {', '.join(ctx.source(i) for i in job.inputs)})")
                    owner[o] = stage.name
                planned.append(Planned(stage, job, len(planned)))
        for p in planned:
            for d in p.job.deps:
                if d not in owner:
                    raise PackError(f"stage {p.stage.name}: a job making {p.job.outputs[0]} reads {d}, "
                                    f"which no job makes")
        return planned

    def _key(self, p: Planned, hashes: FileHashes, keys_by_output: dict[str, str]) -> str:
        h = hashlib.sha256()
        h.update(p.stage.code_hash.encode())
        h.update(b"\0recipe\0" + p.job.recipe.encode())
        h.update(b"\0outputs\0" + "\n".join(p.job.outputs).encode())
        for i in p.job.inputs:
            h.update(b"\0input\0" + str(Path(i).resolve()).encode() + b"\0" + hashes.of(Path(i)).encode())
        for d in p.job.deps:
            h.update(b"\0dep\0" + d.encode() + b"\0" + keys_by_output[d].encode())
        return h.hexdigest()

    # --- running ---------------------------------------------------------------------------------------

    def build(self) -> bool:
        started = time.monotonic()
        self.out.mkdir(parents=True, exist_ok=True)
        state = self._load_state()
        hashes = FileHashes(state.get("hashes", {}))
        old_outputs: dict = state.get("outputs", {})
        new_outputs: dict = {}
        checks: dict = dict(state.get("checks", {}))
        scratch_root = Path(tempfile.mkdtemp(prefix="pack-"))
        ctx = Context(self.src, self.out, scratch_root, self.jobs)
        ok = False
        try:
            stages = discover_stages(self.tools_dir)
            planned = self._plan(stages, ctx)
            self._remove_stale(old_outputs, {o for p in planned for o in p.job.outputs})
            ok = self._run(stages, planned, ctx, scratch_root, hashes, old_outputs, new_outputs)
            if ok:
                ok = self._check(stages, ctx, new_outputs, checks)
        except PackError as e:
            self.log(f"pack: FAILED {e}")
            ok = False
        finally:
            # Outputs that are still current keep their entries, so a failed run loses no work.
            merged = {k: v for k, v in old_outputs.items() if k not in new_outputs and (self.out / k).exists()}
            merged.update(new_outputs)
            self._save_state(merged, hashes, checks)
            shutil.rmtree(scratch_root, ignore_errors=True)
        self.log(f"pack: {'done' if ok else 'FAILED'} in {time.monotonic() - started:.1f} s -> {self.out}")
        return ok

    def _check(self, stages: list[Stage], ctx: Context, outputs: dict, checks: dict) -> bool:
        """Runs the stages' checks over the whole pack when it differs from the pack they last passed."""
        pack_key = hashlib.sha256(json.dumps(sorted(outputs.items())).encode()).hexdigest()
        ok = True
        for stage in stages:
            if stage.check is None:
                continue
            extra = stage.check_key(ctx) if stage.check_key else ""
            key = hashlib.sha256((pack_key + stage.code_hash + extra).encode()).hexdigest()
            if checks.get(stage.name) == key:
                self.log(f"pack: {stage.name:<10} check: pack unchanged since it passed")
                continue
            checks.pop(stage.name, None)
            started = time.monotonic()
            try:
                stage.check(ctx, sorted(outputs))
            except PackError as e:
                self.log(f"pack: FAILED check of stage {stage.name}: {e}")
                ok = False
                continue
            checks[stage.name] = key
            self.log(f"pack: {stage.name:<10} check passed ({time.monotonic() - started:.1f} s)")
        return ok

    def _remove_stale(self, old_outputs: dict, current: set[str]):
        for o in list(old_outputs):
            if o not in current:
                try:
                    (self.out / o).unlink()
                except OSError:
                    pass
                del old_outputs[o]

    def _run(self, stages, planned, ctx, scratch_root, hashes, old_outputs, new_outputs) -> bool:
        producer = {o: p for p in planned for o in p.job.outputs}
        waiting_on = {p.index: {producer[d].index for d in p.job.deps} - {p.index} for p in planned}
        dependants: dict[int, list[Planned]] = {}
        for p in planned:
            for d in waiting_on[p.index]:
                dependants.setdefault(d, []).append(p)
        keys_by_output: dict[str, str] = {}
        counts = {s.name: {"total": 0, "built": 0, "current": 0, "failed": 0, "done": 0} for s in stages}
        stage_started: dict[str, float] = {}
        for p in planned:
            counts[p.stage.name]["total"] += 1
        failures: list[str] = []
        lock = threading.Lock()

        def is_current(p: Planned) -> bool:
            return all(old_outputs.get(o) == p.key and (self.out / o).exists() for o in p.job.outputs)

        def execute(p: Planned) -> Optional[str]:
            tmp = Path(tempfile.mkdtemp(prefix="job-", dir=scratch_root))
            try:
                for o in p.job.outputs:
                    (self.out / o).parent.mkdir(parents=True, exist_ok=True)
                p.job.run(ctx.for_job(tmp), p.job)
                missing = [o for o in p.job.outputs if not (self.out / o).exists()]
                if missing:
                    return (f"stage {p.stage.name}: the job from {describe_inputs(ctx, p.job)} did not write "
                            f"{', '.join(missing)}")
                return None
            except PackError as e:
                return f"stage {p.stage.name}: {e}"
            except Exception as e:
                return (f"stage {p.stage.name}: making {p.job.outputs[0] if p.job.outputs else '?'} from "
                        f"{describe_inputs(ctx, p.job)} raised {type(e).__name__}: {e}\n"
                        f"{traceback.format_exc(limit=-4)}")
            finally:
                shutil.rmtree(tmp, ignore_errors=True)

        def report_stage(name: str):
            c = counts[name]
            took = time.monotonic() - stage_started[name] if name in stage_started else 0.0
            parts = [f"{c['built']} built", f"{c['current']} up to date"]
            if c["failed"]:
                parts.append(f"{c['failed']} failed")
            self.log(f"pack: {name:<10} {c['total']:>5} jobs: {', '.join(parts)} ({took:.1f} s)")

        ready = [p for p in planned if not waiting_on[p.index]]
        blocked = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.jobs) as pool:
            running: dict[concurrent.futures.Future, Planned] = {}

            def finish(p: Planned, result: str):
                # result: "built", "current" or "failed"
                nonlocal blocked
                c = counts[p.stage.name]
                c[result] += 1
                c["done"] += 1
                if result != "failed":
                    for o in p.job.outputs:
                        keys_by_output[o] = p.key
                        new_outputs[o] = p.key
                    for d in dependants.get(p.index, []):
                        waiting_on[d.index].discard(p.index)
                        if not waiting_on[d.index]:
                            ready.append(d)
                else:
                    blocked += len(dependants.get(p.index, []))
                if c["done"] == c["total"]:
                    report_stage(p.stage.name)

            while ready or running:
                while ready and not failures:
                    p = ready.pop(0)
                    stage_started.setdefault(p.stage.name, time.monotonic())
                    p.key = self._key(p, hashes, keys_by_output)
                    if is_current(p):
                        finish(p, "current")
                        continue
                    for o in p.job.outputs:
                        old_outputs.pop(o, None)
                    running[pool.submit(execute, p)] = p
                if failures:
                    ready.clear()
                if not running:
                    break
                done, _ = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
                for f in done:
                    p = running.pop(f)
                    error = f.result()
                    with lock:
                        if error:
                            failures.append(error)
                            finish(p, "failed")
                        else:
                            if self.verbose:
                                self.log(f"pack: {p.stage.name}: {', '.join(p.job.outputs)}")
                            self.built.extend(p.job.outputs)
                            finish(p, "built")
        for name, c in counts.items():
            if c["total"] == 0 or c["done"] < c["total"]:
                report_stage(name)
        for f in failures:
            self.log(f"pack: FAILED {f}")
        if failures:
            left = sum(c["total"] - c["done"] for c in counts.values())
            self.log(f"pack: {len(failures)} job(s) failed; {left} job(s) not run")
        return not failures


def describe_inputs(ctx: Context, job: Job) -> str:
    if not job.inputs:
        return "its recipe"
    names = [ctx.source(i) for i in job.inputs[:3]]
    return ", ".join(names) + (f" (+{len(job.inputs) - 3} more)" if len(job.inputs) > 3 else "")


def source_files(src: Path, suffixes: tuple[str, ...]) -> list[Path]:
    """Source files with one of the suffixes, skipping any path with a part that starts with "_" or ".":
    those hold the sources that stage modules read (drawing parts, tables)."""
    found = []
    for root, dirs, files in os.walk(src):
        dirs[:] = sorted(d for d in dirs if not d.startswith(("_", ".")))
        for name in sorted(files):
            if name.startswith(("_", ".")):
                continue
            if name.lower().endswith(suffixes):
                found.append(Path(root) / name)
    return found


def pack_path(ctx: Context, source: Path) -> str:
    return source.relative_to(ctx.src).as_posix()


def main(argv: list[str], tools_dir: Path) -> int:
    import argparse

    repo = tools_dir.parent.parent
    parser = argparse.ArgumentParser(prog="tools/pack/build.py",
                                     description="Builds the app's resource pack from assets/.")
    parser.add_argument("--src", default=str(repo / "assets"), help="the sources (default assets/)")
    parser.add_argument("--out", default=str(repo / "build" / "assets"), help="the pack (default build/assets)")
    parser.add_argument("--state", default=None,
                        help="the incremental state file (default <out>.state.json beside the pack)")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2, help="parallel jobs")
    parser.add_argument("-v", "--verbose", action="store_true", help="name every output built")
    args = parser.parse_args(argv)
    out = Path(args.out)
    state = Path(args.state) if args.state else out.parent / (out.name + ".state.json")

    def log(line: str):
        print(line, flush=True)

    builder = Builder(Path(args.src), out, state, tools_dir, jobs=args.jobs, verbose=args.verbose, log=log)
    return 0 if builder.build() else 1


