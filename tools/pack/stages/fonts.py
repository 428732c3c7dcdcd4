"""The fonts the app draws text with at run time (the settings' account name), copied from Debian's font
packages: "fonts/Andika-Regular.ttf" for the languages written in Latin letters, "fonts/wqy-microhei.ttc"
for Korean, Japanese and Chinese, the same fonts the pack's pictures of text use for those languages.
"""

from __future__ import annotations

import shutil
from pathlib import Path

from core import Context, Job, PackError

STAGE = "fonts"

FONTS = {
    "fonts/Andika-Regular.ttf": Path("/usr/share/fonts/truetype/andika/Andika-Regular.ttf"),
    "fonts/wqy-microhei.ttc": Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"),
}


def jobs(ctx: Context) -> list[Job]:
    return [Job([output], [source], f"copy {source}", copy_font) for output, source in FONTS.items()]


def copy_font(ctx: Context, job: Job):
    source = job.inputs[0]
    if not source.exists():
        raise PackError(f"{source}: missing (./dev deps installs fonts-sil-andika and fonts-wqy-microhei)")
    shutil.copyfile(source, ctx.output(job.outputs[0]))
