# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window's layout as the program has it: the rectangles of
src/window/form1_layout.h and the LED numbering of
src/pattern/led_numbering.h, read from those headers, so that
scripts/screenshot clicks where the program puts its controls. (The
end-to-end test keeps figures of its own, written from the documents.)
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def _read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as header:
        return header.read()


_LAYOUT = _read("src/window/form1_layout.h")
_NUMBERING = _read("src/pattern/led_numbering.h")

# constexpr Twips Command1{3000, 5640, 1215, 615};  left, top, width, height
RECTANGLES = {name: tuple(int(v) for v in values)
              for name, *values in re.findall(
                  r"constexpr Twips (\w+)\{(\d+), (\d+), (\d+), (\d+)\};", _LAYOUT)}
_NUMBERS = {name: int(value) for name, value in
            re.findall(r"constexpr int (\w+) = (\d+);", _LAYOUT + _NUMBERING)}
TWIPS_PER_PIXEL = _NUMBERS["TwipsPerPixel"]
LEDS_PER_COLUMN = _NUMBERS["RowCount"]


def led_toggle(led):
    """The rectangle of LED `led` (1 to 120) in twips: ten to a column."""
    column, row = (led - 1) // LEDS_PER_COLUMN, (led - 1) % LEDS_PER_COLUMN
    return (_NUMBERS["LedGridLeft"] + _NUMBERS["LedPitch"] * column,
            _NUMBERS["LedGridTop"] + _NUMBERS["LedPitch"] * row,
            _NUMBERS["LedSize"], _NUMBERS["LedSize"])


def centre(twips_rectangle):
    """The centre of a rectangle in twips, in pixels of the client area."""
    left, top, width, height = (value // TWIPS_PER_PIXEL for value in twips_rectangle)
    return left + width // 2, top + height // 2
