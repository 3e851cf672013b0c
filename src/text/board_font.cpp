// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/board_font.h"

#include "text/board_font_data.h"

#include <algorithm>

namespace BoardFont {

// Finds the entry by binary search, which depends on the table being ascending by code point. The
// returned glyph points into the built-in column table: nothing is copied, the caller frees
// nothing, and the pointer stays valid while the program runs.
std::optional<Glyph> glyph(char32_t codePoint)
{
    const BoardFontData::GlyphEntry *begin = BoardFontData::Glyphs;
    const BoardFontData::GlyphEntry *end = begin + BoardFontData::GlyphCount;
    const auto found = std::lower_bound(begin, end, codePoint,
                                        [](const BoardFontData::GlyphEntry &entry,
                                           char32_t wanted) { return entry.codePoint < wanted; });
    // lower_bound() stops at the first entry not below the one wanted, which may be a neighbour or
    // the end, so the code point has to be compared again.
    if (found == end || found->codePoint != codePoint)
        return std::nullopt;
    return Glyph{BoardFontData::Columns + found->firstColumn, found->width};
}

bool isSpace(char32_t codePoint)
{
    return codePoint == U' ' || codePoint == U'\u00A0';
}

QList<Column> missingGlyph()
{
    constexpr Column Side = 0x0FE;         // rows 2 to 8: bits 1 to 7
    constexpr Column TopAndBottom = 0x082; // rows 2 and 8: bits 1 and 7
    // The number of columns here has to agree with MissingGlyphWidth.
    return {Side, TopAndBottom, TopAndBottom, TopAndBottom, Side};
}

QList<char32_t> codePoints()
{
    QList<char32_t> all;
    all.reserve(BoardFontData::GlyphCount);
    for (int i = 0; i < BoardFontData::GlyphCount; ++i)
        all << BoardFontData::Glyphs[i].codePoint;
    return all;
}

} // namespace BoardFont
