#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder its own folder may not use.

Usage: check_layers.py REPOSITORY_ROOT | --self-test

Every C++ file (.h, .hpp, .cpp, .cc) under a top-level folder of the repository is checked: each quoted include
that starts with a top-level folder of the repository ("engine/scene/Node.h") must name a folder the table below
allows for the including file's folder. Subfolders count as their top-level folder (Classes/menu is Classes).
A C++ file in a folder the table does not know fails too, so a new folder gets its rule when it is added.
"""

import os
import re
import subprocess
import sys

LIBRARY = {"base", "engine", "bridge", "framework", "data", "Classes", "entry"}

# Which folders each folder's files may include from (its own is always allowed).
ALLOWED = {
    "base": set(),
    "engine": {"base"},
    "bridge": {"engine", "base"},
    "framework": {"engine", "base", "bridge"},
    "data": {"base", "bridge", "framework"},
    "Classes": {"base", "engine", "bridge", "framework", "data"},
    "entry": {"base", "engine", "bridge", "framework", "data", "Classes"},
    "desktop": {"engine", "base", "entry"},
    # What the tests and the benchmarks share: starting a VM on the host and the library.
    "support": LIBRARY | {"desktop"},
    # Tests, fuzz targets and tools reach what they test; the benchmarks never the test harness.
    "tests": LIBRARY | {"desktop", "support", "fuzz"},
    "fuzz": LIBRARY | {"desktop", "support"},
    "bench": LIBRARY | {"desktop", "support"},
    "tools": LIBRARY | {"desktop", "support"},
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def tracked_sources(root):
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard"], check=True,
                                capture_output=True, text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        listed = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
            listed += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(p for p in listed if p.endswith(SOURCE_SUFFIXES) and "/" in p and not p.startswith("build/"))


def violations(root):
    top_folders = {entry for entry in os.listdir(root) if os.path.isdir(os.path.join(root, entry))}
    found = []
    for path in tracked_sources(root):
        folder = path.split("/", 1)[0]
        if folder not in ALLOWED:
            found.append(f"{path}: the folder '{folder}' has no rule in tests/layers/check_layers.py")
            continue
        allowed = ALLOWED[folder] | {folder}
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                lines = source.readlines()
        except OSError as failure:
            found.append(f"{path}: cannot be read ({failure})")
            continue
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = match.group(1).split("/", 1)[0]
            if target in top_folders and target not in allowed:
                found.append(f"{path}:{number}: {folder}/ may not include \"{match.group(1)}\" "
                             f"({folder}/ may use: {', '.join(sorted(ALLOWED[folder])) or 'nothing of ours'})")
    return found


def self_test():
    """The check itself: a small tree with one include of each kind must give exactly the wrong ones."""
    import tempfile

    files = {
        "base/Text.h": '#include "base/Other.h"\n',
        "engine/Node.h": '#include "base/Text.h"\n#include "framework/Scene.h"\n',
        "framework/Scene.h": '#include "engine/Node.h"\n#include "bridge/Host.h"\n',
        "bridge/Host.h": "#pragma once\n",
        "Classes/menu/Menu.cpp": '#include "data/List.h"\n#include "json/value.h"\n',
        "data/List.h": '#include "Classes/app/App.h"\n',
        "bench/Bench.cpp": '#include "tests/jvm/harness/HostTest.h"\n',
        "tests/jvm/harness/HostTest.h": '#include "Classes/menu/Menu.h"\n',
        "newfolder/Thing.cpp": "int thing;\n",
    }
    expected = [
        ("bench/Bench.cpp:1", "tests/jvm/harness/HostTest.h"),
        ("data/List.h:1", "Classes/app/App.h"),
        ("engine/Node.h:2", "framework/Scene.h"),
        ("newfolder/Thing.cpp", "has no rule"),
    ]
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        found = violations(root)
    ok = len(found) == len(expected) and all(
        line.startswith(where) and what in line for line, (where, what) in zip(found, expected))
    for line in found:
        print(line)
    print("self-test " + ("passed" if ok else "FAILED: expected exactly " + repr(expected)))
    return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    found = violations(sys.argv[1])
    for line in found:
        print(line)
    checked = len(tracked_sources(sys.argv[1]))
    print(f"{checked} files checked, {len(found)} includes against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
