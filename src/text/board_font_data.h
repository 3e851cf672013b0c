// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The glyphs of the board's font as the build makes them from the table
// data/font/board_font.txt (board_font_glyphs.cpp in the build folder).
// Read through board_font.h.
namespace BoardFontData {

struct GlyphEntry
{
    char32_t codePoint;
    std::uint8_t width;        // columns
    std::uint16_t firstColumn; // its first column in Columns
};

// Ascending by code point.
extern const GlyphEntry Glyphs[];
extern const int GlyphCount;
// The glyphs' columns, left to right: bit r - 1 is row r, from the top.
extern const std::uint16_t Columns[];

} // namespace BoardFontData
