// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Text into frames: the text prepared, the strip laid out, and the frames
// of "Laufschrift", "Buchstaben" and "Stehend" with their limits.

#include "text/text_frames.h"

#include <QTest>

using BoardFont::Column;
using TextFrames::BoardColumns;
using TextFrames::Mode;

// Lets a Mode be a column of the table in make_data(), which QTest stores and fetches by its meta
// type.
Q_DECLARE_METATYPE(TextFrames::Mode)

namespace {

// A character the font does not have gives an empty list: the loop tests `glyph` before it reads
// the width. Where a box is expected, the tests therefore take BoardFont::missingGlyph() instead.
QList<Column> glyphColumns(char32_t c)
{
    QList<Column> columns;
    const auto glyph = BoardFont::glyph(c);
    for (int x = 0; glyph && x < glyph->width; ++x)
        columns << glyph->columns[x];
    return columns;
}

// Counts by code point, not by QChar: U+1F600 takes two UTF-16 units but is one entry here, as the
// frames and the limits count it.
QList<char32_t> characters(const QString &text)
{
    QList<char32_t> all;
    for (uint c : text.toUcs4())
        all << c;
    return all;
}

// Board columns 1 … 12 from a list; the rest dark.
BoardColumns board(const QList<Column> &columns)
{
    // The braces set all columns to 0, so a short list leaves the rest dark. The list must not be
    // longer than the board's 12 columns, as the index is not checked.
    BoardColumns shown{};
    for (qsizetype i = 0; i < columns.size(); ++i)
        shown[std::size_t(i)] = columns.at(i);
    return shown;
}

// dark(0) is an empty list, which centred() relies on for a strip of the full width.
QList<Column> dark(int count)
{
    return QList<Column>(count, 0);
}

} // namespace

// Each `..._data()` slot fills the table for the slot of the same name, which QTest runs once per
// row. Expected glyphs are read from the font, so a redrawn glyph changes both sides of a
// comparison. A changed width does not: the fixed dark margins in letterByLetter() and
// stillShowsTheCentredStrip(), and the "twelve columns" row of make_data(), have to be adapted to
// it.
class TestTextFrames : public QObject
{
    Q_OBJECT

private slots:
    void preparedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prepared");
        QTest::newRow("as it is") << QStringLiteral("Grüße") << QStringLiteral("Grüße");
        QTest::newRow("combining accent to NFC")
            << QStringLiteral("Cafe\u0301 U\u0308ber") << QStringLiteral("Café Über");
        // "\r\n" becomes one space, not two, while a lone "\r" or "\n" becomes one each.
        QTest::newRow("tab and line ends as spaces")
            << QStringLiteral("a\tb\nc\rd\r\ne") << QStringLiteral("a b c d e");
        // Two spaces, a tab and a space stay four spaces: this step keeps the length of a run, and
        // only the strip makes every gap the same.
        QTest::newRow("inner spaces kept") << QStringLiteral("a  \t b") << QStringLiteral("a    b");
        QTest::newRow("trimmed") << QStringLiteral(" \t\r\n\u00A0Hallo \u00A0\n")
                                 << QStringLiteral("Hallo");
        // Nothing is left after trimming; make() refuses such a text as it does an empty one.
        QTest::newRow("only spaces") << QStringLiteral(" \t \n ") << QString();
    }
    void preparedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, prepared);
        QCOMPARE(TextFrames::preparedText(text), characters(prepared));
    }

    // One dark column between glyphs, exactly three between words, none
    // at the ends; a character without a glyph is a box, named once.
    void strip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Column>>("columns");
        QTest::addColumn<QString>("missing");
        const QList<Column> H = glyphColumns(U'H');
        const QList<Column> i = glyphColumns(U'i');
        const QList<Column> dot = glyphColumns(U'.');
        const QList<Column> A = glyphColumns(U'Ä');
        const QList<Column> box = BoardFont::missingGlyph();
        QTest::newRow("one glyph") << QStringLiteral("H") << H << QString();
        QTest::newRow("two glyphs") << QStringLiteral("Hi") << H + dark(1) + i << QString();
        // The full stop is one column wide, so each of its two neighbours must still get its own
        // dark column: the gap belongs to the pair, not to the glyph.
        QTest::newRow("one-column glyph between")
            << QStringLiteral("H.i") << H + dark(1) + dot + dark(1) + i << QString();
        QTest::newRow("a space") << QStringLiteral("H i") << H + dark(3) + i << QString();
        // preparedText() leaves five spaces here (two spaces, the tab, the line end, a space), and
        // the gap is three columns all the same.
        QTest::newRow("many spaces, a tab, a line end")
            << QStringLiteral("H  \t\r\n i") << H + dark(3) + i << QString();
        QTest::newRow("no-break space")
            << QStringLiteral("H\u00A0Ä") << H + dark(3) + A << QString();
        QTest::newRow("spaces at the ends") << QStringLiteral("  H  ") << H << QString();
        // Both check marks are drawn as boxes, but `missing` lists the character a single time.
        QTest::newRow("no glyph") << QStringLiteral("H✓i✓")
                                  << H + dark(1) + box + dark(1) + i + dark(1) + box
                                  << QStringLiteral("✓");
        // Different missing characters are listed in the order of the text.
        QTest::newRow("two without glyph")
            << QStringLiteral("☺ ✓") << box + dark(3) + box << QStringLiteral("☺✓");
    }
    void strip()
    {
        QFETCH(QString, text);
        QFETCH(QList<Column>, columns);
        QFETCH(QString, missing);
        // stripOf() takes text that is already prepared, so tabs, line ends and the spaces at the
        // ends are dealt with before it.
        const TextFrames::Strip strip = TextFrames::stripOf(TextFrames::preparedText(text));
        QCOMPARE(strip.columns, columns);
        QCOMPARE(strip.missing, characters(missing));
    }

    // Frame k shows strip columns k − 11 … k on board columns 1 … 12, for
    // strips made by hand. `frames` lists some frames: k and what it shows.
    void scrolled_data()
    {
        QTest::addColumn<QList<Column>>("strip");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QList<BoardColumns>>("frames");
        const Column full = 0x3FF;
        // Strip column j stands on board column j − k + 12 in frame k. The single column here
        // enters at 12 in frame 1, is at 2 in frame 11 and at 1 in frame 12, the last one.
        QTest::newRow("a one-column glyph")
            << QList<Column>{full} << QList<int>{1, 2, 11, 12}
            << QList<BoardColumns>{board(dark(11) + QList<Column>{full}),
                                   board(dark(10) + QList<Column>{full}),
                                   board(dark(1) + QList<Column>{full}), board({full})};
        // Each column lights a different row, so that a reversed or shifted order cannot pass.
        // Five columns make 16 frames; in frame 5 all of them are on the board for the first time,
        // in frame 16 only the fifth is left.
        const QList<Column> five{0x001, 0x002, 0x004, 0x008, 0x200};
        QTest::newRow("a glyph of five columns")
            << five << QList<int>{1, 5, 12, 16}
            << QList<BoardColumns>{board(dark(11) + five.mid(0, 1)), board(dark(7) + five),
                                   board(five.mid(0, 5)), board(five.mid(4))};
        const QList<Column> two{0x0FE, 0, 0x082};
        QTest::newRow("two glyphs")
            << two << QList<int>{1, 3, 12, 14}
            << QList<BoardColumns>{board(dark(11) + two.mid(0, 1)), board(dark(9) + two),
                                   board(two), board(two.mid(2))};
        // Dark columns count as strip columns: in frame 2 the second column has entered, though it
        // shows nothing, and in frame 13 the first word has left while the second stands on board
        // column 4.
        const QList<Column> words{0x0FE, 0, 0, 0, 0x001};
        QTest::newRow("the space between words")
            << words << QList<int>{2, 5, 12, 13, 16}
            << QList<BoardColumns>{board(dark(10) + words.mid(0, 2)), board(dark(7) + words),
                                   board(words), board(words.mid(1)), board(words.mid(4))};
    }
    void scrolled()
    {
        QFETCH(QList<Column>, strip);
        QFETCH(QList<int>, numbers);
        QFETCH(QList<BoardColumns>, frames);
        const QList<BoardColumns> made = TextFrames::scrolled(strip);
        // n strip columns give n + 11 frames: the first has strip column 1 at the right edge, the
        // last has column n at the left edge. An entirely dark frame at either end would make the
        // count wrong.
        QCOMPARE(made.size(), strip.size() + 11);
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            // Checked before the access below, since at() must not be called beyond the end. The
            // table numbers frames from 1, the list from 0.
            QVERIFY2(numbers.at(i) <= made.size(), "a frame of the table is not made");
            QCOMPARE(made.at(numbers.at(i) - 1), frames.at(i));
        }
    }

    // Over a long text every frame is the one before moved one column left
    // with the next strip column at column 12, and the last frame leads to
    // the first the same way: played over and over, no jump.
    void scrollingShiftsOneColumnEachFrame()
    {
        QString text;
        // Repeated so that the strip is much longer than the board, which gives many frames where
        // columns enter and leave at once.
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("Grüße aus Köln, 12 € für „Äpfel“ … ");
        const QList<Column> strip = TextFrames::stripOf(TextFrames::preparedText(text)).columns;
        const QList<BoardColumns> frames = TextFrames::scrolled(strip);
        QCOMPARE(frames.size(), strip.size() + 11);
        QCOMPARE(frames.first(), board(dark(11) + strip.mid(0, 1)));
        QCOMPARE(frames.last(), board(strip.mid(strip.size() - 1)));
        // The modulo compares the last frame with the first too: the last has only column 1 lit,
        // which moves out, and the first strip column comes in at column 12.
        for (qsizetype k = 0; k < frames.size(); ++k) {
            const BoardColumns &before = frames.at(k);
            const BoardColumns &after = frames.at((k + 1) % frames.size());
            for (std::size_t column = 0; column + 1 < after.size(); ++column)
                QCOMPARE(after[column], before[column + 1]);
            // Counted from 0, a frame's index is also that of the strip column at its right edge.
            // For the last 11 frames this lies behind the strip's end, and a dark column enters.
            const qsizetype entering = (k + 1) % frames.size();
            QCOMPARE(after[11], entering < strip.size() ? strip.at(entering) : Column(0));
        }
    }

    // The odd column goes to the left.
    void centred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("darkOnTheLeft");
        // One column leaves 11 dark ones, 6 on the left and 5 on the right; five columns leave 7,
        // as 4 and 3. An even rest, as with 2 or 6, is halved.
        QTest::newRow("1") << 1 << 6;
        QTest::newRow("2") << 2 << 5;
        QTest::newRow("5") << 5 << 4;
        QTest::newRow("6") << 6 << 3;
        QTest::newRow("11") << 11 << 1;
        QTest::newRow("12") << 12 << 0;
    }
    void centred()
    {
        QFETCH(int, width);
        QFETCH(int, darkOnTheLeft);
        QList<Column> columns;
        // The values 1 to `width` all differ and none is 0, so a swapped column, or one mistaken
        // for the dark margin, is noticed.
        for (int x = 0; x < width; ++x)
            columns << Column(x + 1);
        QCOMPARE(TextFrames::centred(columns),
                 board(dark(darkOnTheLeft) + columns + dark(12 - width - darkOnTheLeft)));
    }

    // Each prepared character gives one centred frame: the space a dark one, the check mark the
    // box. The margins follow from the widths: "i" has 3 columns, leaving 9 dark with 5 on the
    // left; the full stop has 1, so 6; the box has 5, so 4.
    void letterByLetter()
    {
        const QList<BoardColumns> frames =
            TextFrames::letterByLetter(TextFrames::preparedText(QStringLiteral("Ä i.✓")));
        QCOMPARE(frames.size(), 5);
        QCOMPARE(frames.at(0), TextFrames::centred(glyphColumns(U'Ä')));
        QCOMPARE(frames.at(1), BoardColumns{});
        QCOMPARE(frames.at(2), board(dark(5) + glyphColumns(U'i')));
        QCOMPARE(frames.at(3), board(dark(6) + glyphColumns(U'.')));
        QCOMPARE(frames.at(4), board(dark(4) + BoardFont::missingGlyph()));
    }

    // The bytes of a frame: the column word's low byte, then bits 8 and 9.
    void frameBytesAreTheColumnWords()
    {
        BoardColumns columns{};
        columns[0] = 0x3FF;  // all ten rows
        columns[1] = 0x201;  // rows 1 and 10
        columns[11] = 0x100; // row 9
        // Board column c fills bytes 2(c − 1) and 2(c − 1) + 1, and bit r − 1 of its word is row
        // r. 0x201 in column 2 thus gives byte 2 = 1 and byte 3 = 2, and 0x100 in column 12 gives
        // bytes 22 and 23 = 0 and 1.
        const SequenceFrame frame = TextFrames::frameOf(columns, 150);
        QCOMPARE(frame.timeMs, 150);
        QCOMPARE(frame.bytes[0], std::uint8_t(255));
        QCOMPARE(frame.bytes[1], std::uint8_t(3));
        QCOMPARE(frame.bytes[2], std::uint8_t(1));
        QCOMPARE(frame.bytes[3], std::uint8_t(2));
        QCOMPARE(frame.bytes[22], std::uint8_t(0));
        QCOMPARE(frame.bytes[23], std::uint8_t(1));
        // Reads the bytes back as LEDs, so that the frame agrees with the pattern's numbering and
        // not just with the byte values above. LED numbers start at 1, the pattern's index at 0.
        const Pattern shown = patternOf(frame);
        QVERIFY(shown[Leds::number(2, 1) - 1] && shown[Leds::number(2, 10) - 1]);
        QVERIFY(!shown[Leds::number(2, 2) - 1]);
        QVERIFY(shown[Leds::number(12, 9) - 1] && !shown[Leds::number(12, 10) - 1]);
    }

    void make_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("framesAlready");
        QTest::addColumn<int>("frames");      // -1: refused
        QTest::addColumn<QString>("refusal"); // a part of the message
        // Measured, not written as a number, so that the rows at the frame limit stay exact if
        // these glyphs change their width.
        const int widthOfHi =
            int(TextFrames::stripOf(characters(QStringLiteral("Hi"))).columns.size());
        QTest::newRow("scroll") << QStringLiteral("Hi") << Mode::Scroll << 0 << widthOfHi + 11
                                << QString();
        // Trimmed to "Ab  c": three letters and the two spaces between them make 5 frames.
        QTest::newRow("letters, spaces count inside")
            << QStringLiteral(" Ab  c ") << Mode::Letters << 0 << 5 << QString();
        QTest::newRow("still") << QStringLiteral("Hi") << Mode::Still << 0 << 1 << QString();
        QTest::newRow("still, twelve columns")
            << QStringLiteral("Hi,") << Mode::Still << 0 << 1 << QString();
        // Too wide to stand still, so the refusal has to name the mode that can show it.
        QTest::newRow("still, wider than the board")
            << QStringLiteral("HHi") << Mode::Still << 0 << -1 << QStringLiteral("„Laufschrift“");
        QTest::newRow("empty") << QString() << Mode::Scroll << 0 << -1 << QStringLiteral("leer");
        QTest::newRow("only spaces")
            << QStringLiteral(" \t\n") << Mode::Letters << 0 << -1 << QStringLiteral("leer");
        QTest::newRow("2,000 characters")
            << QString(2000, QLatin1Char('x')) << Mode::Letters << 0 << 2000 << QString();
        // 3,000 UTF-16 units come in, but each "e" with its accent becomes one character, so the
        // text is exactly at the limit. Counting before the normalisation would refuse it.
        QTest::newRow("2,000 after NFC")
            << QString(1000, QLatin1Char('e')) + QStringLiteral("e\u0301").repeated(1000)
            << Mode::Letters << 0 << 2000 << QString();
        QTest::newRow("2,001 characters") << QString(2001, QLatin1Char('x')) << Mode::Letters << 0
                                          << -1 << QStringLiteral("2.000 Zeichen");
        // 9,995 frames and 5 more make exactly 10,000, which is still allowed; the next row starts
        // from 9,996 and would reach 10,001.
        QTest::newRow("fills the sequence")
            << QStringLiteral("abcde") << Mode::Letters << 9995 << 5 << QString();
        QTest::newRow("one frame too many") << QStringLiteral("abcde") << Mode::Letters << 9996
                                            << -1 << QStringLiteral("10.000 Bilder");
        QTest::newRow("scrolling fills the sequence")
            << QStringLiteral("Hi") << Mode::Scroll << 10000 - (widthOfHi + 11) << widthOfHi + 11
            << QString();
        QTest::newRow("scrolling, one frame too many")
            << QStringLiteral("Hi") << Mode::Scroll << 10000 - (widthOfHi + 10) << -1
            << QStringLiteral("10.000 Bilder");
        // The number of characters is allowed, the number of frames is not: with "m" 5 columns
        // wide, the strip has 2000 · 5 + 1999 = 11,999 columns and would take 12,010 frames.
        QTest::newRow("scrolling 2,000 characters is too long for a sequence")
            << QString(2000, QLatin1Char('m')) << Mode::Scroll << 0 << -1
            << QStringLiteral("10.000 Bilder");
    }
    void make()
    {
        QFETCH(QString, text);
        QFETCH(Mode, mode);
        QFETCH(int, framesAlready);
        QFETCH(int, frames);
        QFETCH(QString, refusal);
        const TextFrames::Result result = TextFrames::make(text, mode, 120, framesAlready);
        // A refusal must come without any frames, so that no part of a text gets into a sequence.
        // The checks after this block hold for accepted texts only.
        if (frames < 0) {
            QVERIFY(result.frames.isEmpty());
            QVERIFY2(result.refusal.contains(refusal), qPrintable(result.refusal));
            return;
        }
        QVERIFY2(result.refusal.isEmpty(), qPrintable(result.refusal));
        QCOMPARE(result.frames.size(), frames);
        for (const SequenceFrame &frame : result.frames)
            QCOMPARE(frame.timeMs, 120);
    }

    // The limits themselves, 80 and 60000 ms, are accepted; one millisecond beyond either is
    // refused.
    void timeOutOfRangeIsRefused()
    {
        QVERIFY(!TextFrames::make(QStringLiteral("a"), Mode::Still, 79).refusal.isEmpty());
        QVERIFY(!TextFrames::make(QStringLiteral("a"), Mode::Still, 60001).refusal.isEmpty());
        QCOMPARE(TextFrames::make(QStringLiteral("a"), Mode::Still, 80).frames.size(), 1);
        QCOMPARE(TextFrames::make(QStringLiteral("a"), Mode::Still, 60000).frames.size(), 1);
    }

    // Still made, the box in place of the character, and named.
    void missingCharactersAreNamedInTheWarning()
    {
        // Five characters, so five frames. The warning names each missing one once, in the order
        // of the text; the control character U+0007 appears by its code alone, without quotes
        // around it.
        const TextFrames::Result result =
            TextFrames::make(QStringLiteral("ä✓\u0007✓\U0001F600"), Mode::Letters, 100);
        QCOMPARE(result.frames.size(), 5);
        QCOMPARE(result.warning,
                 QStringLiteral("Für diese Zeichen gibt es kein Bild: „✓“ (U+2713), U+0007, "
                                "„\U0001F600“ (U+1F600). Sie werden als Kasten gezeigt."));
        QCOMPARE(result.frames.at(1),
                 TextFrames::frameOf(TextFrames::centred(BoardFont::missingGlyph()), 100));
        // No warning when the font has every character of the text.
        QVERIFY(TextFrames::make(QStringLiteral("Grüße"), Mode::Scroll, 100).warning.isEmpty());
    }

    // The still frame is the strip centred; Ü with its dots as the font has it.
    void stillShowsTheCentredStrip()
    {
        const TextFrames::Result result = TextFrames::make(QStringLiteral("Üb"), Mode::Still, 100);
        QCOMPARE(result.frames.size(), 1);
        const QList<Column> strip = glyphColumns(U'Ü') + dark(1) + glyphColumns(U'b');
        // One dark column on the left is right for a strip of 10 columns (one on each side) or of
        // 11 (the odd one on the left).
        QCOMPARE(result.frames.first(), TextFrames::frameOf(board(dark(1) + strip), 100));
    }
};

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestTextFrames)
#include "tst_text_frames.moc"
