// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's font as the program carries it: the characters it covers,
// ten rows high, each glyph as wide as its ink.

#include "text/board_font.h"

#include <QTest>

namespace {

using BoardFont::Column;

// The rows a glyph's ink takes, as one column word.
Column rowsOf(const BoardFont::Glyph &glyph)
{
    Column rows = 0;
    for (int x = 0; x < glyph.width; ++x)
        rows |= glyph.columns[x];
    return rows;
}

Column rowRange(int first, int last)
{
    Column rows = 0;
    for (int row = first; row <= last; ++row)
        rows |= Column(1u << (row - 1));
    return rows;
}

int topRow(Column rows)
{
    int row = 1;
    while (row <= 16 && !(rows & (1u << (row - 1))))
        ++row;
    return row;
}

int bottomRow(Column rows)
{
    int row = 16;
    while (row >= 1 && !(rows & (1u << (row - 1))))
        --row;
    return row;
}

BoardFont::Glyph glyphOf(char32_t c)
{
    const auto glyph = BoardFont::glyph(c);
    return glyph ? *glyph : BoardFont::Glyph{};
}

} // namespace

class TestBoardFont : public QObject
{
    Q_OBJECT

private slots:
    void coversItsCharactersAndNoOthers()
    {
        const QList<std::pair<char32_t, char32_t>> ranges = {
            {0x20, 0x7E},     {0xA0, 0xFF},     {0x20AC, 0x20AC}, {0x2010, 0x2015},
            {0x2018, 0x201E}, {0x2026, 0x2026}, {0x2212, 0x2212}};
        QList<char32_t> covered;
        for (const auto &[first, last] : ranges) {
            for (char32_t c = first; c <= last; ++c) {
                covered << c;
                QVERIFY2(BoardFont::glyph(c), qPrintable(QString::asprintf("U+%04X", uint(c))));
            }
        }
        std::sort(covered.begin(), covered.end());
        QCOMPARE(BoardFont::codePoints(), covered);
        for (char32_t c : {char32_t(0x1F), char32_t(0x7F), char32_t(0x9F), char32_t(0x100),
                           char32_t(0x2016), char32_t(0x2713)})
            QVERIFY(!BoardFont::glyph(c));
    }

    // Ten rows and nothing beyond them; cropped to the ink, so that the
    // first and the last column of every glyph but the spaces are lit.
    void everyGlyphIsTenRowsHighAndAsWideAsItsInk()
    {
        for (char32_t c : BoardFont::codePoints()) {
            const BoardFont::Glyph glyph = glyphOf(c);
            const QByteArray name = QByteArray::number(uint(c), 16);
            QVERIFY2(glyph.width >= 1 && glyph.width <= 6, name);
            QVERIFY2((rowsOf(glyph) & ~rowRange(1, BoardFont::Rows)) == 0, name);
            if (BoardFont::isSpace(c)) {
                QVERIFY2(rowsOf(glyph) == 0, name);
                continue;
            }
            QVERIFY2(glyph.columns[0] != 0, name);
            QVERIFY2(glyph.columns[glyph.width - 1] != 0, name);
        }
    }

    // The top and bottom rows of the ink: capitals from row 2 to 8,
    // descenders down to row 10, accents and umlaut dots above the capitals
    // (which give up a row for them) from row 1.
    void rowsOfLetters_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::newRow("capitals") << QStringLiteral("HAMEZ") << 2 << 8;
        QTest::newRow("small letters") << QStringLiteral("aemnxz") << 4 << 8;
        QTest::newRow("descenders") << QStringLiteral("gpqy") << 4 << 10;
        QTest::newRow("capitals with umlauts") << QStringLiteral("ÄÖÜ") << 1 << 8;
        QTest::newRow("small umlauts") << QStringLiteral("äöü") << 2 << 8;
        QTest::newRow("sharp s") << QStringLiteral("ß") << 2 << 8;
        QTest::newRow("accented capitals") << QStringLiteral("ÉÀÑ") << 1 << 8;
        QTest::newRow("euro") << QStringLiteral("€") << 2 << 8;
        QTest::newRow("low quote") << QStringLiteral("„‚") << 7 << 9;
    }
    void rowsOfLetters()
    {
        QFETCH(QString, letters);
        QFETCH(int, top);
        QFETCH(int, bottom);
        for (uint c : letters.toUcs4()) {
            const Column rows = rowsOf(glyphOf(c));
            QVERIFY(rows != 0);
            QCOMPARE(topRow(rows), top);
            QCOMPARE(bottomRow(rows), bottom);
        }
    }

    // Variable width: the narrow letters are narrow.
    void widths_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("width");
        QTest::newRow("full stop") << QStringLiteral(".") << 1;
        QTest::newRow("exclamation mark") << QStringLiteral("!") << 1;
        QTest::newRow("i") << QStringLiteral("i") << 3;
        QTest::newRow("l") << QStringLiteral("l") << 3;
        QTest::newRow("m") << QStringLiteral("m") << 5;
        QTest::newRow("W") << QStringLiteral("W") << 5;
        QTest::newRow("em dash") << QStringLiteral("—") << 6;
    }
    void widths()
    {
        QFETCH(QString, character);
        QFETCH(int, width);
        QCOMPARE(glyphOf(character.toUcs4().first()).width, width);
    }

    void missingGlyphIsABoxFiveColumnsWide()
    {
        const QList<Column> box = BoardFont::missingGlyph();
        QCOMPARE(box.size(), BoardFont::MissingGlyphWidth);
        QCOMPARE(box.first(), rowRange(2, 8));
        QCOMPARE(box.last(), rowRange(2, 8));
        for (int x = 1; x < 4; ++x)
            QCOMPARE(box.at(x), Column(rowRange(2, 2) | rowRange(8, 8)));
    }
};

QTEST_GUILESS_MAIN(TestBoardFont)
#include "tst_board_font.moc"
