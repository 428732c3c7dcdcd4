"""The layout checker over the finished pack: every ".ccbi" must parse, name only classes the app registers
and name only files (pictures, sub-layouts, fonts) the pack holds in every language. The checker is a small
program on the app's own layout reader (tools/layoutcheck), built by ./dev assets; PHONICS_LAYOUT_CHECK names
another build of it.
"""

from __future__ import annotations

import os
from pathlib import Path

from core import Context, Job, PackError

STAGE = "layouts"

DEFAULT_CHECKER = Path(__file__).resolve().parents[3] / "build/default/tools/layoutcheck/phonics_layout_check"


def jobs(ctx: Context) -> list[Job]:
    return []


def checker() -> Path:
    return Path(os.environ.get("PHONICS_LAYOUT_CHECK") or DEFAULT_CHECKER)


def check_key(ctx: Context) -> str:
    """A rebuilt checker (the app may register new classes) checks the pack again."""
    try:
        st = checker().stat()
    except OSError:
        return "no checker"
    return f"{checker()}:{st.st_size}:{st.st_mtime_ns}"


def check(ctx: Context, pack_paths: list[str]):
    layouts = [p for p in pack_paths if p.endswith(".ccbi")]
    if not layouts:
        return
    program = checker()
    if not program.exists():
        raise PackError(f"the layout checker {program} is not built (./dev assets builds it first)")
    try:
        report = ctx.tool([program, ctx.out] + layouts, "the pack's layouts")
    except PackError as e:
        raise PackError(f"layouts with problems:\n{e}") from None
    last = report.decode("utf-8", "replace").strip().splitlines()
    if last:
        print(f"pack: layouts    {last[-1]}", flush=True)
