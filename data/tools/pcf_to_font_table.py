#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the board's font table from the X.Org misc-fixed 6x10 font.

The 6x10 cell is ten rows high, ascent and descent together, as the board
is; each glyph is cropped to its ink columns, so that the font runs as
wide as its letters. The table is the font's source from then on: glyphs
that look poor on the board are mended by hand in the table, and this tool
is run again only to start afresh (it overwrites the hand-made changes).

Usage: pcf_to_font_table.py [PCF-FILE] > data/font/board_font.txt
PCF-FILE defaults to /usr/share/fonts/X11/misc/6x10.pcf.gz (Debian package
xfonts-base).
"""

import gzip
import struct
import sys

DEFAULT_FONT = "/usr/share/fonts/X11/misc/6x10.pcf.gz"
ROWS = 10

# The characters of the board's font.
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x20AC, 0x20AC), (0x2010, 0x2015),
          (0x2018, 0x201E), (0x2026, 0x2026), (0x2212, 0x2212)]
# The gap between two words, in columns; spaces have no ink to crop to.
SPACES = {0x20, 0xA0}
WORD_GAP = 3

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_BDF_ACCELERATORS = 1 << 8
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_COMPRESSED_METRICS = 0x100


class Table:
    def __init__(self, data, offset):
        self.data = data
        (self.format,) = struct.unpack_from("<I", data, offset)
        self.big = bool(self.format & (1 << 2))
        self.position = offset + 4

    def read(self, kind):
        order = ">" if self.big else "<"
        (value,) = struct.unpack_from(order + kind, self.data, self.position)
        self.position += struct.calcsize(kind)
        return value


def read_font(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as file:
        data = file.read()
    if data[:4] != b"\x01fcp":
        raise SystemExit(f"{path}: not a PCF font")
    (count,) = struct.unpack_from("<I", data, 4)
    tables = {}
    for index in range(count):
        kind, _format, _size, offset = struct.unpack_from("<IIII", data, 8 + 16 * index)
        tables[kind] = offset

    properties = Table(data, tables[PCF_PROPERTIES])
    property_count = properties.read("i")
    entries = [(properties.read("i"), properties.read("b"), properties.read("i"))
               for _ in range(property_count)]
    if property_count & 3:
        properties.position += 4 - (property_count & 3)
    strings_size = properties.read("i")
    strings = data[properties.position:properties.position + strings_size]

    def string_at(offset):
        return strings[offset:strings.index(b"\0", offset)].decode("latin-1")

    values = {}
    for name, is_string, value in entries:
        values[string_at(name)] = string_at(value) if is_string else value
    if "Public domain" not in values.get("COPYRIGHT", ""):
        raise SystemExit(f"{path}: not the public-domain font: {values.get('COPYRIGHT')!r}")

    accelerators = Table(data, tables.get(PCF_BDF_ACCELERATORS, tables.get(PCF_ACCELERATORS)))
    accelerators.position += 8  # the flags, the draw direction and padding
    ascent, descent = accelerators.read("i"), accelerators.read("i")
    if ascent + descent != ROWS:
        raise SystemExit(f"{path}: the cell is not {ROWS} rows high")

    metrics_table = Table(data, tables[PCF_METRICS])
    metrics = []
    if metrics_table.format & PCF_COMPRESSED_METRICS:
        for _ in range(metrics_table.read("h")):
            left, right, width, up, down = (metrics_table.read("B") - 0x80 for _ in range(5))
            metrics.append((left, right, width, up, down))
    else:
        for _ in range(metrics_table.read("i")):
            left, right, width, up, down, _attributes = (metrics_table.read("h")
                                                         for _ in range(6))
            metrics.append((left, right, width, up, down))

    bitmaps = Table(data, tables[PCF_BITMAPS])
    glyph_count = bitmaps.read("i")
    offsets = [bitmaps.read("i") for _ in range(glyph_count)]
    sizes = [bitmaps.read("i") for _ in range(4)]
    padding = bitmaps.format & 3
    bitmap_start = bitmaps.position
    bitmap_data = data[bitmap_start:bitmap_start + sizes[padding]]
    if bitmaps.format & (0x3 << 4):
        raise SystemExit(f"{path}: scan units other than bytes are not read here")
    msb_bit_first = bool(bitmaps.format & (1 << 3))

    encodings = Table(data, tables[PCF_BDF_ENCODINGS])
    first_byte2, last_byte2 = encodings.read("h"), encodings.read("h")
    first_byte1, last_byte1 = encodings.read("h"), encodings.read("h")
    encodings.read("h")  # the default character
    glyph_of = {}
    for byte1 in range(first_byte1, last_byte1 + 1):
        for byte2 in range(first_byte2, last_byte2 + 1):
            index = encodings.read("H")
            if index != 0xFFFF:
                glyph_of[byte1 * 256 + byte2] = index

    def cell(code):
        """The glyph's cell: ROWS rows of booleans, as wide as its advance."""
        left, right, width, up, _down = metrics[glyph_of[code]]
        row_bytes = ((right - left + 7) // 8 + (1 << padding) - 1) // (1 << padding) * (1 << padding)
        rows = [[False] * width for _ in range(ROWS)]
        start = offsets[glyph_of[code]]
        for y in range(up + _down):
            for x in range(right - left):
                byte = bitmap_data[start + y * row_bytes + x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if msb_bit_first else (byte >> (x % 8)) & 1
                row, column = ascent - up + y, left + x
                if bit and 0 <= row < ROWS and 0 <= column < width:
                    rows[row][column] = True
        return rows

    return glyph_of, cell


def cropped(rows):
    ink = [x for x in range(len(rows[0])) if any(row[x] for row in rows)]
    if not ink:
        return ["." * WORD_GAP] * ROWS
    return ["".join("#" if row[x] else "." for x in range(ink[0], ink[-1] + 1)) for row in rows]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    glyph_of, cell = read_font(path)
    print("The board's font: ten rows, the board's rows, and each glyph as wide as")
    print("its ink. Derived by data/tools/pcf_to_font_table.py from the X.Org")
    print("misc-fixed 6x10 font (Debian package xfonts-base), which is in the public")
    print("domain: \"Public domain font.  Share and enjoy.\" Glyphs that looked poor")
    print("on the board are mended by hand here; this table is the font's source.")
    print()
    print("Everything before the first glyph is this note. A glyph is a line \"U+XXXX\"")
    print("(its code point, then the character itself, for reading), followed by ten")
    print("rows of \"#\" (LED on) and \".\" (off), all of one width. The two spaces")
    print("(U+0020, U+00A0) stand for the gap of three dark columns between words.")
    for first, last in RANGES:
        for code in range(first, last + 1):
            if code not in glyph_of:
                raise SystemExit(f"{path}: no glyph for U+{code:04X}")
            rows = ["." * WORD_GAP] * ROWS if code in SPACES else cropped(cell(code))
            shown = chr(code) if code not in SPACES and code != 0xAD else ""
            print()
            print(f"U+{code:04X} {shown}".rstrip())
            for row in rows:
                print(row)


if __name__ == "__main__":
    main()
