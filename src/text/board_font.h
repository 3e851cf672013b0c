// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"

#include <QList>

#include <cstdint>
#include <optional>

// The board's font: ten rows, the board's rows, ascent and descent
// included; each glyph as wide as its ink. It covers U+0020–007E,
// U+00A0–00FF, U+2010–2015, U+2018–201E, U+2026, U+20AC and U+2212; its
// glyphs come from the table data/font/board_font.txt, built into the
// program.
namespace BoardFont {

constexpr int Rows = Leds::RowCount;
// Dark columns between two glyphs, and between two words however many
// spaces stand between them.
constexpr int GlyphGap = 1;
constexpr int WordGap = 3;
// The box drawn for a character the font has no glyph for.
constexpr int MissingGlyphWidth = 5;

// One column of LEDs: bit r - 1 is row r from the top, as in the column
// word of the byte list (rows 1 to 8 the low byte, 9 and 10 the high byte).
using Column = std::uint16_t;

struct Glyph
{
    const Column *columns = nullptr;
    int width = 0;
};

// The glyph of a character, if the font has one. The two spaces (U+0020,
// U+00A0) have one too, dark, but a text lays them out as the gap between
// words.
std::optional<Glyph> glyph(char32_t codePoint);

// The characters that stand for the gap between words.
bool isSpace(char32_t codePoint);

// The five columns of the box drawn for a character without a glyph: its
// outline from row 2 to row 8, the height of a capital.
QList<Column> missingGlyph();

// Every character the font has a glyph for, ascending.
QList<char32_t> codePoints();

} // namespace BoardFont
