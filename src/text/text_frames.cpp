// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/text_frames.h"

#include "sequence/frame_limit.h"

#include <QLocale>
#include <QStringList>

namespace TextFrames {

namespace {

QString grouped(qsizetype number)
{
    return QLocale(QLocale::German).toString(qlonglong(number));
}

// Includes a lone CR. preparedText() skips a CR that stands before an LF, so that pair does not
// become two spaces.
bool isLineEnd(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' || c == U'\u2028'
           || c == U'\u2029';
}

void append(QList<BoardFont::Column> &strip, const BoardFont::Column *columns, int width)
{
    for (int x = 0; x < width; ++x)
        strip << columns[x];
}

// "„✓“ (U+2713)"; controls by their code point alone.
QString named(char32_t c)
{
    // Pads to four hexadecimal digits: a line feed gives "U+000A". Longer code points keep all
    // their digits.
    const QString code = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    if (!QChar::isPrint(c))
        return code;
    return QStringLiteral("„%1“ (%2)").arg(QString::fromUcs4(&c, 1), code);
}

} // namespace

QString modeName(Mode mode)
{
    switch (mode) {
    case Mode::Scroll:
        return QStringLiteral("Laufschrift");
    case Mode::Letters:
        return QStringLiteral("Buchstaben");
    case Mode::Still:
        return QStringLiteral("Stehend");
    }
    return {};
}

QList<char32_t> preparedText(const QString &text)
{
    // Composing first turns "a" followed by a combining diaeresis into the single character "ä",
    // which the font can look up. UCS-4 then gives one entry per code point, so the length counted
    // later does not count surrogate pairs twice.
    const QList<uint> codePoints = text.normalized(QString::NormalizationForm_C).toUcs4();
    QList<char32_t> characters;
    characters.reserve(codePoints.size());
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints.at(i);
        if (c == U'\r' && i + 1 < codePoints.size() && codePoints.at(i + 1) == U'\n')
            continue; // CR LF: one line end, taken at its LF
        characters << ((c == U'\t' || isLineEnd(c)) ? U' ' : c);
    }
    // Trims with two indexes. For a text of nothing but spaces `first` reaches the end and the
    // result is empty, which make() refuses. Spaces inside the text stay, since letterByLetter()
    // shows each of them.
    qsizetype first = 0;
    while (first < characters.size() && BoardFont::isSpace(characters.at(first)))
        ++first;
    qsizetype end = characters.size();
    while (end > first && BoardFont::isSpace(characters.at(end - 1)))
        --end;
    return characters.mid(first, end - first);
}

// Puts the gap in front of a character, never behind it. A space only sets `gapPending`, so "A  B"
// gets one word gap of 3 dark columns however many spaces there are, and trailing spaces add no
// columns.
Strip stripOf(const QList<char32_t> &characters)
{
    Strip strip;
    const QList<BoardFont::Column> box = BoardFont::missingGlyph();
    bool gapPending = false;
    for (char32_t c : characters) {
        if (BoardFont::isSpace(c)) {
            // Spaces before the first glyph are ignored, so the strip never starts with a gap.
            gapPending = !strip.columns.isEmpty();
            continue;
        }
        if (!strip.columns.isEmpty())
            strip.columns.insert(strip.columns.size(),
                                 gapPending ? BoardFont::WordGap : BoardFont::GlyphGap, 0);
        gapPending = false;
        if (const auto glyph = BoardFont::glyph(c)) {
            append(strip.columns, glyph->columns, glyph->width);
        } else {
            strip.columns << box;
            // Each missing character is listed once, in the order of its first appearance, for the
            // warning in make().
            if (!strip.missing.contains(c))
                strip.missing << c;
        }
    }
    return strip;
}

// Moves the strip in from the right until its last column stands on board column 1. A strip 5
// columns wide gives 5 + 12 - 1 = 16 frames: frame 1 shows strip column 1 on board column 12,
// frame 16 shows strip column 5 on board column 1.
QList<BoardColumns> scrolled(const QList<BoardFont::Column> &strip)
{
    const int width = int(strip.size());
    QList<BoardColumns> frames;
    if (width == 0)
        return frames;
    frames.reserve(width + Leds::ColumnCount - 1);
    // Frame k shows strip columns k - 11 … k (1-based) on board columns 1 … 12.
    for (int k = 1; k <= width + Leds::ColumnCount - 1; ++k) {
        BoardColumns board{};
        for (int column = 1; column <= Leds::ColumnCount; ++column) {
            const int stripColumn = k - Leds::ColumnCount + column;
            // Board columns outside the strip keep the dark value they were initialised with.
            if (stripColumn >= 1 && stripColumn <= width)
                board[std::size_t(column - 1)] = strip.at(stripColumn - 1);
        }
        frames << board;
    }
    return frames;
}

BoardColumns centred(const QList<BoardFont::Column> &columns)
{
    BoardColumns board{};
    const int width = int(columns.size());
    // Anything wider than the board gives a dark board, since the loop below would write outside
    // the array.
    if (width > Leds::ColumnCount)
        return board;
    // The odd column to the left.
    const int left = (Leds::ColumnCount - width + 1) / 2;
    // A width of 5 starts at index (12 - 5 + 1) / 2 = 4, with four dark columns before it and
    // three after.
    for (int x = 0; x < width; ++x)
        board[std::size_t(left + x)] = columns.at(x);
    return board;
}

// Gives exactly one frame per character, which frameCount() relies on. Unlike in the strip, spaces
// are not merged: two in a row give two dark frames.
QList<BoardColumns> letterByLetter(const QList<char32_t> &characters)
{
    QList<BoardColumns> frames;
    frames.reserve(characters.size());
    const QList<BoardFont::Column> box = BoardFont::missingGlyph();
    for (char32_t c : characters) {
        if (BoardFont::isSpace(c)) {
            frames << BoardColumns{};
        } else if (const auto glyph = BoardFont::glyph(c)) {
            QList<BoardFont::Column> columns;
            append(columns, glyph->columns, glyph->width);
            frames << centred(columns);
        } else {
            frames << centred(box);
        }
    }
    return frames;
}

// Has to agree with what scrolled(), letterByLetter() and centred() produce, because make() checks
// the frame limit with this number before it builds a frame.
int frameCount(Mode mode, const QList<char32_t> &characters, int stripWidth)
{
    switch (mode) {
    case Mode::Scroll:
        return stripWidth == 0 ? 0 : stripWidth + Leds::ColumnCount - 1;
    case Mode::Letters:
        return int(characters.size());
    case Mode::Still:
        return characters.isEmpty() ? 0 : 1;
    }
    return 0;
}

SequenceFrame frameOf(const BoardColumns &columns, int timeMs)
{
    // The column word as the byte list holds it: rows 1 to 8 in the low
    // byte, rows 9 and 10 in bits 0 and 1 of the high byte.
    SequenceFrame frame;
    frame.timeMs = timeMs;
    // Board column `column` fills bytes 2 * column and 2 * column + 1: a word of 0x3FF at index 1
    // puts 0xFF into byte 2 and 0x03 into byte 3.
    for (std::size_t column = 0; column < columns.size(); ++column) {
        frame.bytes[2 * column] = std::uint8_t(columns[column] & 0xFF);
        frame.bytes[2 * column + 1] = std::uint8_t((columns[column] >> 8) & 0x03);
    }
    return frame;
}

// Prepares the text, lays it out as a strip, checks the limits and only then builds frames. Each
// refusal returns at once, so `frames` is empty whenever `refusal` is set. A warning does not stop
// the work and can stand beside a later refusal.
Result make(const QString &text, Mode mode, int timeMs, int framesAlready)
{
    Result result;
    if (timeMs < SequenceFrame::ShortestTime || timeMs > SequenceFrame::LongestTime) {
        result.refusal =
            QStringLiteral("Die Zeit eines Bildes liegt zwischen %1 und %2 ms.")
                .arg(grouped(SequenceFrame::ShortestTime), grouped(SequenceFrame::LongestTime));
        return result;
    }
    const QList<char32_t> characters = preparedText(text);
    if (characters.isEmpty()) {
        result.refusal = QStringLiteral("Der Text ist leer.");
        return result;
    }
    // The length is taken after composing and trimming, and checked before the strip is laid out,
    // which bounds the work that follows.
    if (characters.size() > LongestText) {
        result.refusal = QStringLiteral("Ein Text hat höchstens %1 Zeichen; dieser hat %2.")
                             .arg(grouped(LongestText), grouped(characters.size()));
        return result;
    }
    // Built in every mode, even for single letters, because it also collects the characters
    // without a glyph.
    const Strip strip = stripOf(characters);
    if (!strip.missing.isEmpty()) {
        QStringList names;
        for (char32_t c : strip.missing)
            names << named(c);
        result.warning = QStringLiteral("Für diese Zeichen gibt es kein Bild: %1. Sie werden als "
                                        "Kasten gezeigt.")
                             .arg(names.join(QStringLiteral(", ")));
    }
    const int width = int(strip.columns.size());
    // A strip exactly as wide as the board still fits. The other two modes have no limit on the
    // strip's width here.
    if (mode == Mode::Still && width > Leds::ColumnCount) {
        result.refusal = QStringLiteral("Der Text ist %1 Spalten breit, die Platine nur %2: "
                                        "„Stehend“ zeigt ihn nicht ganz. „Laufschrift“ zeigt "
                                        "auch lange Texte.")
                             .arg(width)
                             .arg(Leds::ColumnCount);
        return result;
    }
    const int count = frameCount(mode, characters, width);
    // The new frames are weighed together with those already there, before memory is spent on
    // them.
    if (const std::optional<QString> tooMany = FrameLimit::refusal(framesAlready, count)) {
        result.refusal = *tooMany;
        return result;
    }
    QList<BoardColumns> shown;
    switch (mode) {
    case Mode::Scroll:
        shown = scrolled(strip.columns);
        break;
    case Mode::Letters:
        shown = letterByLetter(characters);
        break;
    case Mode::Still:
        shown << centred(strip.columns);
        break;
    }
    result.frames.reserve(shown.size());
    for (const BoardColumns &columns : shown)
        result.frames << frameOf(columns, timeMs);
    return result;
}

} // namespace TextFrames
