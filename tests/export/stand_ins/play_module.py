# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Imports an exported module (named by the first argument) with the
stand-in time module, plays it for at most as many frames as the second
argument says, the third frame's wake-up 40 ms late, and prints one line
per frame shown: the clock's ms and the 12 column words."""

import importlib
import importlib.util
import os
import sys

# CPython's own time module is built in and would be found first: the
# stand-in beside this file takes its place before the module is imported.
found = importlib.util.spec_from_file_location(
    "time", os.path.join(os.path.dirname(os.path.abspath(__file__)), "time.py"))
time = importlib.util.module_from_spec(found)
found.loader.exec_module(time)
sys.modules["time"] = time

module = importlib.import_module(sys.argv[1])
most = int(sys.argv[2])
shown = []


class Enough(Exception):
    pass


def zeige(spalten):
    if len(shown) == 2:
        time.late = 40
    shown.append((time.ticks_ms(), tuple(spalten)))
    if len(shown) >= most:
        raise Enough()


try:
    module.play(zeige)
    print("ended", time.ticks_ms())
except Enough:
    pass
for ms, words in shown:
    print(ms, " ".join(str(w) for w in words))
