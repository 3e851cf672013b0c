// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The grid tools against the encoding rules: what each does to the twelve
// column words (row r is bit r - 1 of its column's word).

#include "pattern/column_values.h"
#include "pattern/grid_tools.h"

#include <QTest>

using Words = QList<int>;
using Tool = Pattern (*)(const Pattern &);
Q_DECLARE_METATYPE(Tool)

namespace {

Pattern fromWords(const Words &words)
{
    Pattern pattern{};
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const int word = words.value(column - 1);
        setColumn(pattern, column, word & 0xFF, word >> 8);
    }
    return pattern;
}

Words wordsOf(const Pattern &pattern)
{
    Words words;
    for (int column = 1; column <= Leds::ColumnCount; ++column)
        words << columnValues(pattern, column).word();
    return words;
}

Words inColumn1(int word)
{
    Words words(12, 0);
    words[0] = word;
    return words;
}

// LEDs 1, 3 and 10 (rows 1, 3, 10 of column 1), LED 57 (column 6, row 7)
// and all of column 12.
const Words Sample = {517, 0, 0, 0, 0, 64, 0, 0, 0, 0, 0, 1023};

} // namespace

class GridToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void tools_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<Words>("before");
        QTest::addColumn<Words>("after");

        QTest::newRow("invert") << Tool(GridTools::inverted) << Sample
                                << Words{506,  1023, 1023, 1023, 1023, 959,
                                         1023, 1023, 1023, 1023, 1023, 0};
        QTest::newRow("invert nothing on")
            << Tool(GridTools::inverted) << Words(12, 0) << Words(12, 1023);
        // Column 1 drops off the left edge; column 12 comes in off.
        QTest::newRow("shift left") << Tool(GridTools::shiftedLeft) << Sample
                                    << Words{0, 0, 0, 0, 64, 0, 0, 0, 0, 0, 1023, 0};
        // Column 12 drops off the right edge; column 1 comes in off.
        QTest::newRow("shift right") << Tool(GridTools::shiftedRight) << Sample
                                     << Words{0, 517, 0, 0, 0, 0, 64, 0, 0, 0, 0, 0};
        // Row 1 drops off the top: every word halves, its bit 0 lost.
        QTest::newRow("shift up") << Tool(GridTools::shiftedUp) << Sample
                                  << Words{258, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 511};
        // Row 10 drops off the bottom: every word doubles within 10 bits.
        QTest::newRow("shift down") << Tool(GridTools::shiftedDown) << Sample
                                    << Words{10, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0, 1022};
        // Across the low and the high byte: rows 8 and 9 swap bytes.
        QTest::newRow("shift down across the bytes")
            << Tool(GridTools::shiftedDown) << inColumn1(128) << inColumn1(256);
        QTest::newRow("shift up across the bytes")
            << Tool(GridTools::shiftedUp) << inColumn1(256) << inColumn1(128);
        QTest::newRow("mirror left-right") << Tool(GridTools::mirroredLeftRight) << Sample
                                           << Words{1023, 0, 0, 0, 0, 0, 64, 0, 0, 0, 0, 517};
        // Row r goes to row 11 - r: the ten bits reversed.
        QTest::newRow("mirror top-bottom") << Tool(GridTools::mirroredTopBottom) << Sample
                                           << Words{641, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1023};
        QTest::newRow("all on") << Tool(GridTools::allOn) << Sample << Words(12, 1023);
        QTest::newRow("all off") << Tool(GridTools::allOff) << Sample << Words(12, 0);
    }
    void tools()
    {
        QFETCH(Tool, tool);
        QFETCH(Words, before);
        QFETCH(Words, after);
        const Pattern original = fromWords(before);
        QCOMPARE(wordsOf(tool(original)), after);
        QCOMPARE(wordsOf(original), wordsOf(fromWords(before))); // argument left alone
    }

    void mirrorsAndInvertUndoThemselves_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::newRow("invert") << Tool(GridTools::inverted);
        QTest::newRow("mirror left-right") << Tool(GridTools::mirroredLeftRight);
        QTest::newRow("mirror top-bottom") << Tool(GridTools::mirroredTopBottom);
    }
    void mirrorsAndInvertUndoThemselves()
    {
        QFETCH(Tool, tool);
        const Pattern pattern = fromWords({1, 2, 3, 500, 0, 1023, 7, 8, 9, 768, 11, 12});
        QCOMPARE(wordsOf(tool(tool(pattern))), wordsOf(pattern));
    }

    void shiftingTwelveColumnsEmptiesTheBoard()
    {
        Pattern pattern = fromWords(Words(12, 1023));
        for (int i = 0; i < Leds::ColumnCount; ++i) {
            pattern = GridTools::shiftedRight(pattern);
            QCOMPARE(wordsOf(pattern).count(0), i + 1);
        }
        QCOMPARE(wordsOf(pattern), Words(12, 0));
    }
};

QTEST_APPLESS_MAIN(GridToolsTest)
#include "tst_grid_tools.moc"
