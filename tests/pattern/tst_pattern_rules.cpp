// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The pure rules of the pattern encoding: numbering, column values, number
// text, entry value, program lines and the byte list.

#include "pattern/byte_list.h"
#include "pattern/column_values.h"
#include "pattern/led_numbering.h"
#include "pattern/number_text.h"
#include "pattern/program_lines.h"
#include "sample_patterns.h"

#include <QTest>

namespace {

// All 120 LEDs on gives the largest values a column can have: low byte 255, high byte 3, word
// 1023.
Pattern allOn()
{
    Pattern pattern;
    pattern.fill(true);
    return pattern;
}

} // namespace

// Several slots bear the name of the function they test, which hides it inside the class. Calls to
// those functions therefore need the leading ::, or they would find the slot. Qt Test pairs a slot
// with its rows by the _data ending, so both names must change together.
class EncodingRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Numbers run down each column of ten: led = (column - 1) * 10 + row, so LED 57 is 5 * 10 + 7.
    // The rows at 10, 11 and 20 catch a division that is off by one at a column's end.
    void ledNumbering_data()
    {
        QTest::addColumn<int>("led");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1 << 1 << 1;
        QTest::newRow("bottom of column 1") << 10 << 1 << 10;
        QTest::newRow("top of column 2") << 11 << 2 << 1;
        QTest::newRow("column 2 bottom") << 20 << 2 << 10;
        QTest::newRow("middle") << 57 << 6 << 7;
        QTest::newRow("top of column 12") << 111 << 12 << 1;
        QTest::newRow("last") << 120 << 12 << 10;
    }
    void ledNumbering()
    {
        QFETCH(int, led);
        QFETCH(int, column);
        QFETCH(int, row);
        QCOMPARE(Leds::columnOf(led), column);
        QCOMPARE(Leds::rowOf(led), row);
        QCOMPARE(Leds::number(column, row), led);
    }

    // Rows 1 to 8 are the low byte's bits and rows 9 and 10 the high byte's bits 0 and 1. The word
    // is high * 256 + low: rows 1, 3 and 10 give 5 and 2, so 2 * 256 + 5 = 517.
    void columnValues_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("word");
        QTest::newRow("all off") << Pattern{} << 1 << 0 << 0 << 0;
        QTest::newRow("row 1 is bit 0") << patternOf({1}) << 1 << 1 << 0 << 1;
        QTest::newRow("row 8 is bit 7") << patternOf({8}) << 1 << 128 << 0 << 128;
        QTest::newRow("row 9 is high bit 0") << patternOf({9}) << 1 << 0 << 1 << 256;
        QTest::newRow("row 10 is high bit 1") << patternOf({10}) << 1 << 0 << 2 << 512;
        QTest::newRow("LEDs 1 and 10") << patternOf({1, 10}) << 1 << 1 << 2 << 513;
        QTest::newRow("rows 1, 3, 10") << patternOf({1, 3, 10}) << 1 << 5 << 2 << 517;
        QTest::newRow("other columns do not count") << patternOf({11, 20}) << 1 << 0 << 0 << 0;
        QTest::newRow("column 2") << patternOf({11, 20}) << 2 << 1 << 2 << 513;
        QTest::newRow("column 12 row 1") << patternOf({111}) << 12 << 1 << 0 << 1;
        QTest::newRow("all on") << allOn() << 7 << 255 << 3 << 1023;
    }
    void columnValues()
    {
        QFETCH(Pattern, pattern);
        QFETCH(int, column);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, word);
        const ColumnValues values = ::columnValues(pattern, column);
        QCOMPARE(values.low, low);
        QCOMPARE(values.high, high);
        QCOMPARE(values.word(), word);
    }

    void setColumnIgnoresHigherBits()
    {
        Pattern pattern{};
        setColumn(pattern, 3, 300, 0xFFFD); // 300 = 256 + 44; 0xFFFD has bit 1 clear
        // Only the low byte's eight bits and the high byte's lowest two count, so 0xFFFD leaves 1:
        // row 9 on, row 10 off.
        QCOMPARE(::columnValues(pattern, 3), (ColumnValues{44, 1}));
        // The neighbours must stay dark: surplus bits are dropped and do not spill into another
        // column.
        QCOMPARE(::columnValues(pattern, 2), ColumnValues{});
        QCOMPARE(::columnValues(pattern, 4), ColumnValues{});
    }

    // A number from 0 up gets a blank where a negative one has its minus sign. Program lines and
    // list entries take over that blank, so losing it would change their text too.
    void numberText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << " 0";
        QTest::newRow("high byte") << 3 << " 3";
        QTest::newRow("full byte") << 255 << " 255";
        QTest::newRow("full word") << 1023 << " 1023";
        QTest::newRow("largest") << 32767 << " 32767";
        QTest::newRow("negative") << -1 << "-1";
        QTest::newRow("smallest") << -32768 << "-32768";
    }
    void numberText()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(::numberText(value), text);
    }

    // The reader skips leading blanks, takes a sign, digits and a fraction, and stops at the first
    // character that does not fit. No digits gives 0. The result is rounded down and then wrapped
    // into the signed 16-bit range.
    void entryValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("number text") << " 255" << 255;
        QTest::newRow("no blank") << "17" << 17;
        QTest::newRow("many blanks") << "    42" << 42;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("only blanks") << "   " << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("trailing text ignored") << " 12abc" << 12;
        QTest::newRow("stops at blank") << " 1 2" << 1;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("minus one") << "-1" << -1;
        QTest::newRow("sign alone") << "-" << 0;
        QTest::newRow("sign then letter") << "-x" << 0;
        QTest::newRow("fraction rounds down") << "2.9" << 2;
        // Rounding goes towards minus infinity, not towards zero: -0.5 becomes -1 and -2.25
        // becomes -3, while -2.0 has nothing to round and stays -2.
        QTest::newRow("negative fraction rounds down") << "-0.5" << -1;
        QTest::newRow("negative whole fraction") << "-2.0" << -2;
        QTest::newRow("negative with fraction") << "-2.25" << -3;
        QTest::newRow("leading point") << ".75" << 0;
        QTest::newRow("trailing point") << "5." << 5;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("smallest") << "-32768" << -32768;
        QTest::newRow("wraps past largest") << "32768" << -32768;
        // 40000 - 65536 = -25536.
        QTest::newRow("40000 wraps") << "40000" << -25536;
        QTest::newRow("65536 is 0") << "65536" << 0;
        QTest::newRow("65537 is 1") << "65537" << 1;
        QTest::newRow("negative wraps") << "-32769" << 32767;
        QTest::newRow("400 nines") << QString(400, QLatin1Char('9')) << -1;
        // 10^16 is a multiple of 2^16, so only the last 16 digits matter: 5678901234567890 modulo
        // 65536 is 2770. A reader going through a floating-point type would lose these low digits.
        QTest::newRow("400 digits keep low bits")
            << QStringLiteral("1234567890").repeated(40) << 2770;
        QTest::newRow("huge negative")
            << QLatin1Char('-') + QStringLiteral("1234567890").repeated(40) << -2770;
        // This is a decimal digit to Unicode, and QChar::isDigit() would accept it; the reader may
        // take only 0 to 9.
        QTest::newRow("non-ASCII digit is no digit") << QStringLiteral("\u0663") << 0;
        QTest::newRow("tab is not a blank") << "\t5" << 0;
    }
    void entryValue()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(int(::entryValue(QStringView(text))), value);
    }

    void hugeNumberKeepsLowBits()
    {
        // 10^k - 1 modulo 2^16 computed independently of the reader.
        for (int digits : {5, 17, 40, 400}) {
            // Reducing after each step keeps the product below 655360, well inside 32 bits,
            // however many digits there are.
            std::uint32_t expected = 1;
            for (int i = 0; i < digits; ++i)
                expected = (expected * 10u) % 65536u;
            // Adding 65535 subtracts 1 modulo 65536 without going below zero. For 5 digits, 100000
            // leaves 34464, then 34463, which as a signed 16-bit number is -31073.
            expected = (expected + 65535u) % 65536u;
            const QString nines(digits, QLatin1Char('9'));
            QCOMPARE(int(::entryValue(QStringView(nines))),
                     int(std::int16_t(std::uint16_t(expected))));
        }
    }

    void entryBeyondTheListReadsZero()
    {
        // Positions count from 1 here, unlike the list's own indexes. One past the end reads as 0,
        // and so does position 1 of an empty list.
        const QStringList entries{QStringLiteral(" 5"), QStringLiteral(" 6")};
        QCOMPARE(int(::entryValue(entries, 1)), 5);
        QCOMPARE(int(::entryValue(entries, 2)), 6);
        QCOMPARE(int(::entryValue(entries, 3)), 0);
        QCOMPARE(int(::entryValue(QStringList{}, 1)), 0);
    }

    void everyWrittenTextReadsBack()
    {
        // Covers all 65536 values of the signed 16-bit range. The counter is an int, so it can
        // step past 32767 and end the loop; a 16-bit counter could not. The failure text is built
        // only when a value reads back wrongly.
        for (int value = -32768; value <= 32767; ++value) {
            const QString text = ::numberText(value);
            if (::entryValue(QStringView(text)) != value)
                QFAIL(qPrintable(QStringLiteral("%1 read back wrongly").arg(text)));
        }
    }

    void programLines_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<QStringList>("lines");
        QStringList allZero;
        QStringList allFull;
        QStringList ledsOneAndTen;
        QStringList led111;
        // The prefix ends at the equals sign because the number text brings its own blank. LEDs 1
        // and 10 make 1 + 512 = 513 in column 1; LED 111 is row 1 of column 12.
        for (int column = 1; column <= 12; ++column) {
            const QString prefix = QStringLiteral("Leds(%1) =").arg(column);
            allZero << prefix + QStringLiteral(" 0");
            allFull << prefix + QStringLiteral(" 1023");
            ledsOneAndTen << prefix + (column == 1 ? QStringLiteral(" 513") : QStringLiteral(" 0"));
            led111 << prefix + (column == 12 ? QStringLiteral(" 1") : QStringLiteral(" 0"));
        }
        QTest::newRow("all off") << Pattern{} << allZero;
        QTest::newRow("all on") << allOn() << allFull;
        QTest::newRow("LEDs 1 and 10") << patternOf({1, 10}) << ledsOneAndTen;
        QTest::newRow("LED 111") << patternOf({111}) << led111;
    }
    void programLines()
    {
        QFETCH(Pattern, pattern);
        QFETCH(QStringList, lines);
        const QString text = ::programLines(pattern);
        QCOMPARE(text, lines.join(QStringLiteral("\r\n")));
        // The line breaks only separate: twelve lines have eleven of them, and none follows the
        // last.
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        QCOMPARE(text.count(QStringLiteral("\r\n")), 11);
    }

    // Column c has its low byte at index 2 * (c - 1) and its high byte right after it. LED 111,
    // the top of column 12, therefore shows at index 22, and LED 10 at index 1.
    void byteListEntries_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<QStringList>("entries");
        QStringList oneAndTen = zeroEntries(24);
        oneAndTen[0] = QStringLiteral(" 1");
        oneAndTen[1] = QStringLiteral(" 2");
        QStringList full;
        for (int column = 1; column <= 12; ++column)
            full << QStringLiteral(" 255") << QStringLiteral(" 3");
        QStringList lastColumnTop = zeroEntries(24);
        lastColumnTop[22] = QStringLiteral(" 1");
        QStringList onlyTen = zeroEntries(24);
        onlyTen[1] = QStringLiteral(" 2");
        QTest::newRow("all off") << Pattern{} << zeroEntries(24);
        QTest::newRow("LEDs 1 and 10") << patternOf({1, 10}) << oneAndTen;
        QTest::newRow("only LED 10") << patternOf({10}) << onlyTen;
        QTest::newRow("all on") << allOn() << full;
        QTest::newRow("LED 111") << patternOf({111}) << lastColumnTop;
    }
    void byteListEntries()
    {
        QFETCH(Pattern, pattern);
        QFETCH(QStringList, entries);
        QCOMPARE(::byteListEntries(pattern), entries);
        // The same rows also run backwards, so writing and reading the list must agree on the
        // order of entries.
        QCOMPARE(patternFromEntries(entries), pattern);
    }

    // Entries need not be texts the program wrote. Each is read by the entry value's rules, and
    // then only the bits that stand for a row are used.
    void patternFromUnusualEntries_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<Pattern>("pattern");
        QStringList entries = zeroEntries(24);
        entries[4] = QStringLiteral(" 300"); // column 3 low: 256 + 44 -> rows 3, 4, 6
        // 44 is 4 + 8 + 32, and column 3 starts at LED 21, so rows 3, 4 and 6 are LEDs 23, 24 and
        // 26.
        QTest::newRow("300 in a low position") << entries << patternOf({23, 24, 26});
        entries = zeroEntries(24);
        entries[0] = QStringLiteral("-1");
        entries[1] = QStringLiteral("-1");
        // -1 has all bits set, so its low byte gives rows 1 to 8 and its lowest two bits give rows
        // 9 and 10.
        QTest::newRow("-1 switches all on")
            << entries << patternOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        entries = zeroEntries(24);
        entries[0] = QStringLiteral("2.9");
        QTest::newRow("2.9 is row 2") << entries << patternOf({2});
        entries = QStringList(24, QStringLiteral("abc"));
        QTest::newRow("text reads 0") << entries << Pattern{};
        QTest::newRow("empty entries") << QStringList(24, QString()) << Pattern{};
        QTest::newRow("no entries") << QStringList{} << Pattern{};
        // A short list is valid: columns without entries stay off.
        QTest::newRow("column 1 only") << QStringList{QStringLiteral(" 255"), QStringLiteral(" 3")}
                                       << patternOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        entries = zeroEntries(24);
        // These two would fill a thirteenth column, which the board does not have; they must
        // neither light an LED nor write past the pattern.
        entries << QStringLiteral(" 255") << QStringLiteral(" 3");
        QTest::newRow("entries past 24 ignored") << entries << Pattern{};
        entries = zeroEntries(24);
        entries[23] = QStringLiteral(" 6"); // bit 1 -> row 10; bit 2 ignored
        QTest::newRow("high bits above 1 ignored") << entries << patternOf({120});
    }
    void patternFromUnusualEntries()
    {
        QFETCH(QStringList, entries);
        QFETCH(Pattern, pattern);
        QCOMPARE(patternFromEntries(entries), pattern);
    }
};

// No application object is created: these rules need neither an event loop nor a window.
QTEST_APPLESS_MAIN(EncodingRulesTest)
#include "tst_pattern_rules.moc"
