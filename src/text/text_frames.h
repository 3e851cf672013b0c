// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"
#include "sequence/sequence_frame.h"
#include "text/board_font.h"

#include <QList>
#include <QString>

#include <array>

// Text into frames of a sequence, in the board's font.
//
// The text is laid out as one strip of columns ten rows high: the glyphs
// with one dark column between them, three between words, none before the
// first glyph or after the last. Its width is W. The three ways:
// - "Laufschrift" (scrolling left): W + 11 frames; frame k (1 … W + 11)
//   shows strip columns k − 11 … k on board columns 1 … 12, columns outside
//   the strip dark. The first frame shows the strip's first column alone at
//   board column 12, the last its last column alone at board column 1, so
//   that played over and over the text runs round at an even speed.
// - "Buchstaben" (letter by letter): one frame per character, its glyph
//   centred (one column more on the left where it cannot be even); a space
//   is a dark frame.
// - "Stehend" (still): one frame, the strip centred the same way; refused
//   when the strip is wider than the board.
namespace TextFrames {

enum class Mode { Scroll, Letters, Still };

// "Laufschrift", "Buchstaben", "Stehend".
QString modeName(Mode mode);

// The longest text, in characters (code points after NFC).
constexpr int LongestText = 2000;
// What the board's twelve columns show, column 1 first.
using BoardColumns = std::array<BoardFont::Column, Leds::ColumnCount>;

// The text as it is laid out: normalised to NFC, each tab and line end
// (CR LF counting once) a space, no spaces at the start or the end.
QList<char32_t> preparedText(const QString &text);

struct Strip
{
    QList<BoardFont::Column> columns;
    // The characters without a glyph, each once, in the order they stand.
    QList<char32_t> missing;
};

// The strip of prepared characters; a character without a glyph is drawn
// as the box of BoardFont::missingGlyph().
Strip stripOf(const QList<char32_t> &characters);

// The frames of each way, from a strip or the characters.
QList<BoardColumns> scrolled(const QList<BoardFont::Column> &strip);
// `columns` at most 12.
BoardColumns centred(const QList<BoardFont::Column> &columns);
QList<BoardColumns> letterByLetter(const QList<char32_t> &characters);

// How many frames `mode` makes of a text, without making them.
int frameCount(Mode mode, const QList<char32_t> &characters, int stripWidth);

// The frame of the board's columns, shown for `timeMs`.
SequenceFrame frameOf(const BoardColumns &columns, int timeMs);

struct Result
{
    // Empty when the text is refused.
    QList<SequenceFrame> frames;
    // Why the text is refused; empty when it is not.
    QString refusal;
    // The characters drawn as a box ("Für diese Zeichen gibt es kein
    // Bild: …"); empty when every one has its glyph.
    QString warning;
};

// The frames of `text` in `mode`, each shown for `timeMs` (80 to 60,000),
// for a sequence that holds `framesAlready`. Refused: an empty text, one
// longer than LongestText, a time out of range, "Stehend" wider than the
// board, and more frames than the sequence can take.
Result make(const QString &text, Mode mode, int timeMs, int framesAlready = 0);

} // namespace TextFrames
