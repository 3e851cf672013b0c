#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs one test program on a private Xvfb display, on Qt's xcb platform.

For tests that need what only a real window system does: a popup taking
the mouse grab, clicks made with xdotool. Xvfb picks its own display, so
runs side by side never meet.

Usage: on_private_display.py LIMIT-SECONDS PROGRAM [ARGUMENT...]

Exit codes: the program's own; 77 (skipped) where Xvfb is missing or does
not start; 1 when the program does not end within the limit.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from virtual_display import DisplayUnavailable, VirtualDisplay  # noqa: E402

SKIPPED = 77


def main():
    limit = float(sys.argv[1])
    program = sys.argv[2:]
    with tempfile.TemporaryDirectory() as folder:
        display = VirtualDisplay(os.path.join(folder, "xvfb.log"))
        try:
            display.start()
        except DisplayUnavailable as reason:
            print(f"SKIP: {reason}")
            return SKIPPED
        try:
            # No session bus: without one, libdbus would try to start one
            # for the private display (and leaks a buffer doing so).
            environment = dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM="xcb",
                               DBUS_SESSION_BUS_ADDRESS="disabled:")
            try:
                return subprocess.run(program, env=environment, timeout=limit).returncode
            except subprocess.TimeoutExpired:
                print(f"FAIL: {program[0]} did not end within {limit:.0f} s")
                return 1
        finally:
            display.stop()


if __name__ == "__main__":
    sys.exit(main())
