#!/usr/bin/env python3
"""Fails on a bare retain() outside the engine's containers.

Usage: check_ownership.py REPOSITORY_ROOT | --self-test

Owning members and guards hold their object through glanport::RetainPtr (engine/base/RetainPtr.h); only the
containers below count references by hand. Tests may (they check reference counts).
"""

import os
import re
import sys

CHECKED_FOLDERS = ("base", "engine", "bridge", "framework", "data", "Classes", "entry", "desktop", "support")

# The engine's containers: reference counting itself, the vector and pool, the caches, the dispatcher
# registries, the action manager's and timelines' lists, and the quad batch's runs.
CONTAINERS = {
    "engine/base/Ref.h",
    "engine/base/Ref.cpp",
    "engine/base/RefVector.h",
    "engine/base/RetainPtr.h",
    "engine/base/AutoreleasePool.cpp",
    "engine/renderer/TextureCache.cpp",
    "engine/renderer/GLProgramCache.cpp",
    "engine/renderer/QuadBatch.cpp",
    "engine/sprite/SpriteFrameCache.cpp",
    "engine/layout/NodeLoaderLibrary.cpp",
    "engine/layout/Timeline.cpp",
    "engine/actions/ActionManager.cpp",
    "engine/input/KeypadDispatcher.cpp",
    "engine/input/TouchDispatcher.cpp",
}

RETAIN = re.compile(r"(->|\.|^|[^\w])retain\(\)")


def bare_retains(root):
    found = []
    for folder in CHECKED_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                if path in CONTAINERS:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        code = line.split("//", 1)[0]
                        if RETAIN.search(code):
                            found.append(f"{path}:{number}: bare retain(); hold it in a RetainPtr: {line.strip()}")
    return sorted(found)


def self_test():
    import tempfile

    with tempfile.TemporaryDirectory() as root:
        files = {
            "framework/Guard.cpp": "void f(Node* n) {\n    n->retain();\n    // a comment may say retain()\n}\n",
            "engine/base/RefVector.h": "void push(T o) { o->retain(); }\n",
            "Classes/menu/Popup.cpp": "void Popup::close() {\n    retain();\n}\n",
            "tests/RefTests.cpp": "void t(Ref* r) { r->retain(); }\n",
        }
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        found = bare_retains(root)
    expected = ["Classes/menu/Popup.cpp:2:", "framework/Guard.cpp:2:"]
    ok = len(found) == len(expected) and all(line.startswith(e) for line, e in zip(found, expected))
    for line in found:
        print(line)
    print("self-test " + ("passed" if ok else "FAILED: expected exactly " + repr(expected)))
    return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print("usage: check_ownership.py REPOSITORY_ROOT | --self-test", file=sys.stderr)
        return 2
    found = bare_retains(sys.argv[1])
    for line in found:
        print(line)
    print(f"{len(found)} bare retains outside the engine's containers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
