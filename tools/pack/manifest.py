#!/usr/bin/python3
"""The resource manifests: every resource path the app's code names, listed in Classes/<folder>/resources.manifest
next to the code, one path per line ("#" starts a comment), with expansions:

  {lesson} 1..24    {lesson:02} 01..24    {family} the family of the lesson on the same line (all 24 without
  {lesson})    {costume} the twelve costume names    {lang} en ko ja zh es    {vowel} a e i o u
  {n:A-B} the numbers A..B    {n:02:A-B} the same, zero-padded to two digits

A path is in the pack when a screen in every language finds it: in res-<lang>/ or in the pack's base. Code names
sounds as ".mp3"; the pack holds the ".ogg" of the same name, which the sound manager prefers.

tools/pack/manifest.py [--pack DIR] [--classes DIR]   lists the paths missing from the pack; exit 1 if any
"""

from __future__ import annotations

import argparse
import itertools
import re
import sys
from pathlib import Path

FAMILIES = ["at", "ap", "an", "am", "ad", "en", "et", "ig", "in", "ip", "og", "op",
            "ox", "ug", "un", "ut", "ee", "oo", "sh", "ng", "ck", "ch", "th", "wh"]
COSTUMES = ["bear", "bee", "cat", "clown", "dino", "zarb", "hero", "ice", "mon", "princess", "squirrel", "rabbit"]
LANGUAGES = ["en", "ko", "ja", "zh", "es"]
VOWELS = ["a", "e", "i", "o", "u"]
PLACEHOLDER = re.compile(r"\{([^{}]*)\}")


class ManifestError(Exception):
    pass


def values_of(name: str, lesson: int | None) -> list[str] | None:
    """The values of one placeholder; None for {lesson} forms (they are expanded first)."""
    if name in ("lesson", "lesson:02"):
        return None
    if name == "family":
        return [FAMILIES[lesson - 1]] if lesson else list(FAMILIES)
    if name == "costume":
        return list(COSTUMES)
    if name == "lang":
        return list(LANGUAGES)
    if name == "vowel":
        return list(VOWELS)
    m = re.fullmatch(r"n:(?:(\d+):)?(\d+)-(\d+)", name)
    if m:
        width, first, last = int(m.group(1) or 0), int(m.group(2)), int(m.group(3))
        if first > last:
            raise ManifestError(f"{{{name}}} counts down")
        return [str(n).zfill(width) for n in range(first, last + 1)]
    raise ManifestError(f"unknown expansion {{{name}}}")


def expand(line: str) -> list[str]:
    """Every path one manifest line stands for."""
    names = PLACEHOLDER.findall(line)
    lessons: list[int | None] = list(range(1, 25)) if {"lesson", "lesson:02"} & set(names) else [None]
    paths = []
    for lesson in lessons:
        text = line
        if lesson:
            text = text.replace("{lesson}", str(lesson)).replace("{lesson:02}", f"{lesson:02d}")
        others = list(dict.fromkeys(PLACEHOLDER.findall(text)))
        choices = [values_of(n, lesson) for n in others]
        for combination in itertools.product(*choices):
            path = text
            for name, value in zip(others, combination):
                path = path.replace("{" + name + "}", value)
            paths.append(path)
    return list(dict.fromkeys(paths))


def read_manifest(path: Path) -> list[tuple[int, str]]:
    lines = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = line.split("#", 1)[0].strip()
        if text:
            lines.append((number, text))
    return lines


def in_pack(pack: Path, name: str) -> bool:
    candidates = [name]
    if name.endswith(".mp3"):
        candidates.append(name[: -len(".mp3")] + ".ogg")

    def found(directory: Path) -> bool:
        return any((directory / c).is_file() for c in candidates)

    return all(found(pack / f"res-{lang}") or found(pack) for lang in LANGUAGES)


def missing_paths(pack: Path, classes: Path) -> tuple[list[str], int]:
    """The manifest lines' paths that are not in the pack, each with where it is listed; and how many paths
    the manifests list."""
    missing, count = [], 0
    for manifest in sorted(classes.rglob("resources.manifest")):
        for number, line in read_manifest(manifest):
            try:
                paths = expand(line)
            except ManifestError as e:
                missing.append(f"{manifest}:{number}: {e}")
                continue
            count += len(paths)
            missing += [f"{manifest}:{number}: {p}" for p in paths if not in_pack(pack, p)]
    return missing, count


def main(argv: list[str]) -> int:
    repo = Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description="Checks the resource manifests against the built pack.")
    parser.add_argument("--pack", default=str(repo / "build" / "assets"))
    parser.add_argument("--classes", default=str(repo / "Classes"))
    args = parser.parse_args(argv)
    pack = Path(args.pack)
    if not pack.is_dir():
        print(f"no pack at {pack}: ./dev assets builds it", file=sys.stderr)
        return 1
    missing, count = missing_paths(pack, Path(args.classes))
    for line in missing:
        print(f"missing from the pack: {line}", file=sys.stderr)
    print(f"{count} path(s) listed, {len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
