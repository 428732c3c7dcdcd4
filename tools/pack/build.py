#!/usr/bin/python3
"""Builds the app's resource pack (build/assets) from the sources in assets/: ./dev assets runs it.

tools/pack/build.py [--src DIR] [--out DIR] [-j N] [-v]
"""

import sys
from pathlib import Path

TOOLS_DIR = Path(__file__).resolve().parent
# Stage modules import the core as "core".
sys.path.insert(0, str(TOOLS_DIR))

import core  # noqa: E402

if __name__ == "__main__":
    sys.exit(core.main(sys.argv[1:], TOOLS_DIR))
