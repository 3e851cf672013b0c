#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks that the board's font table is what its tool derives from the
misc-fixed 6x10 font, but for the glyphs mended by hand: that the tool in
data/tools/ still works, and that no glyph was changed without saying so.

Usage: check_font_table.py SOURCE-FOLDER
Exit codes: 0 when it holds; 1 with a line per difference; 77 (skipped)
where the font is not installed (Debian package xfonts-base), except under
CI=true, where that fails.
"""

import os
import subprocess
import sys

FONT = "/usr/share/fonts/X11/misc/6x10.pcf.gz"
SKIPPED = 77
# The glyphs mended by hand in the table, as its note names them.
MENDED = {"U+002C", "U+002E", "U+003A", "U+003B"}


def glyphs(text):
    """The glyphs of a table: code point to its ten rows, in order."""
    blocks = text.split("\n\n")
    found = {}
    for block in blocks:
        lines = block.strip("\n").split("\n")
        if lines and lines[0].startswith("U+"):
            found[lines[0].split()[0]] = lines[1:]
    return found


def main():
    source = sys.argv[1]
    if not os.path.exists(FONT):
        if os.environ.get("CI") == "true":
            print(f"FAIL: {FONT} is missing (Debian package xfonts-base), and CI=true")
            return 1
        print(f"SKIP: {FONT} is missing (Debian package xfonts-base)")
        return SKIPPED
    derived = subprocess.run(
        [sys.executable, os.path.join(source, "data", "tools", "pcf_to_font_table.py"), FONT],
        check=True, capture_output=True, text=True).stdout
    with open(os.path.join(source, "data", "font", "board_font.txt"), encoding="utf-8") as file:
        table = file.read()
    derived_glyphs, table_glyphs = glyphs(derived), glyphs(table)
    problems = []
    if list(derived_glyphs) != list(table_glyphs):
        problems.append("the table's code points are not the tool's, in its order")
    for code, rows in table_glyphs.items():
        if code not in derived_glyphs:
            continue
        if len(rows) != 10:
            problems.append(f"{code}: {len(rows)} rows, not 10")
        changed = rows != derived_glyphs[code]
        if changed and code not in MENDED:
            problems.append(f"{code}: differs from the 6x10 font but is not named as mended")
        if not changed and code in MENDED:
            problems.append(f"{code}: named as mended but as the 6x10 font has it")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
