// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The take-over (Command1) and setting the grid from the byte list, on the
// real window.

#include "editor/pattern_document.h"
#include "form1_fixture.h"
#include "sample_patterns.h"

#include <QPlainTextEdit>

using namespace Form1Fixture;

namespace {

// The twelve program lines with the given column words.
QString linesWithWords(const QList<int> &words)
{
    // An entry missing from words counts as 0, because value() returns a default instead of
    // failing: {513} gives Leds(1) = 513 and 0 for the other eleven lines, and an empty list gives
    // twelve zero lines. CRLF stands between the lines, not after the last.
    QStringList lines;
    for (int column = 1; column <= 12; ++column)
        lines << QStringLiteral("Leds(%1) = %2").arg(column).arg(words.value(column - 1));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// The tests click LEDs or fill the list, run one conversion and compare list, program lines and
// grid. LED n sits in column (n - 1) / 10 + 1 and row (n - 1) % 10 + 1, and a lit row sets bit row
// - 1 of its column's word. The list holds two entries per column, first the low byte, then the
// bits above it.
class PatternCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void takeOver_data()
    {
        QTest::addColumn<QList<int>>("ledsOn");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("words");

        QTest::newRow("all off") << QList<int>{} << zeroEntries(24) << QList<int>{};

        QStringList entries = zeroEntries(24);
        entries[0] = QStringLiteral(" 1");
        entries[1] = QStringLiteral(" 2");
        // LED 10 is row 10 of column 1, so the word is 1 + 512 = 513, split into low byte 1 and
        // high part 2.
        QTest::newRow("LEDs 1 and 10") << QList<int>{1, 10} << entries << QList<int>{513};

        entries = zeroEntries(24);
        entries[0] = QStringLiteral(" 1");
        QTest::newRow("only LED 1") << QList<int>{1} << entries << QList<int>{1};

        entries = zeroEntries(24);
        entries[1] = QStringLiteral(" 2");
        QTest::newRow("only LED 10") << QList<int>{10} << entries << QList<int>{512};

        entries = zeroEntries(24);
        // Column 12 owns the last two entries, indexes 22 and 23. LED 111 is its row 1, so just
        // the low one changes.
        entries[22] = QStringLiteral(" 1");
        QList<int> words(12, 0);
        words[11] = 1;
        QTest::newRow("only LED 111") << QList<int>{111} << entries << words;

        // One LED in each column, each on a different row.
        QList<int> diagonal;
        entries.clear();
        words.clear();
        for (int column = 1; column <= 12; ++column) {
            // Columns 11 and 12 wrap round to rows 1 and 2, giving LEDs 101 and 112. From row 9 on
            // the bit moves to the second entry: column 9 has word 256, entries 0 and 1.
            const int row = (column - 1) % 10 + 1;
            diagonal << (column - 1) * 10 + row;
            const int word = 1 << (row - 1);
            entries << QStringLiteral(" %1").arg(word & 0xFF)
                    << QStringLiteral(" %1").arg(word >> 8);
            words << word;
        }
        QTest::newRow("diagonal") << diagonal << entries << words;
    }
    void takeOver()
    {
        QFETCH(QList<int>, ledsOn);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, words);
        auto form = shownForm1();
        for (int led : ledsOn)
            click(form->led(led));

        click(form->command(Form1::Command::TakeOver));

        // The namespace is spelled out because the fetched local variable of the same name hides
        // the fixture's function.
        QCOMPARE(Form1Fixture::entries(*form), entries);
        QCOMPARE(form->programLines(), linesWithWords(words));
        QVERIFY2(form->programLinesBox()->isHidden(),
                 "the take-over does not show the program lines");
        QCOMPARE(Form1Fixture::ledsOn(*form), ledsOn);
    }

    void takeOverWithAllOn()
    {
        auto form = shownForm1();
        for (int led = 1; led <= 120; ++led)
            click(form->led(led));
        click(form->command(Form1::Command::TakeOver));
        // Ten lit rows make 1023 in each column, which splits into 255 and 3.
        QStringList full;
        for (int column = 1; column <= 12; ++column)
            full << QStringLiteral(" 255") << QStringLiteral(" 3");
        QCOMPARE(entries(*form), full);
        QCOMPARE(form->programLines(), linesWithWords(QList<int>(12, 1023)));
    }

    void takeOverReplacesRatherThanAppends()
    {
        auto form = shownForm1();
        clickLeds(*form, {1, 10});
        click(form->command(Form1::Command::TakeOver));
        const QStringList first = entries(*form);
        const QString firstLines = form->programLines();
        click(form->command(Form1::Command::TakeOver));
        QCOMPARE(entries(*form), first);
        QCOMPARE(form->programLines(), firstLines);
    }

    void listKeepsEarlierPatternUntilNextTakeOver()
    {
        auto form = shownForm1();
        clickLeds(*form, {1});
        click(form->command(Form1::Command::TakeOver));
        const QStringList taken = entries(*form);
        clickLeds(*form, {2, 3, 120});
        QCOMPARE(entries(*form), taken);
        click(form->command(Form1::Command::TakeOver));
        // LED 1 is still on, so column 1 becomes 1 + 2 + 4 = 7. LED 120 is row 10 of column 12,
        // which is 2 in the last entry.
        QCOMPARE(entries(*form).at(0), QStringLiteral(" 7"));
        QCOMPARE(entries(*form).at(23), QStringLiteral(" 2"));
    }

    void setGrid_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("ledsOn");
        QTest::addColumn<QList<int>>("words");

        QStringList entries = zeroEntries(24);
        entries[4] = QStringLiteral(" 300");
        entries[5] = QStringLiteral(" 1");
        QList<int> words(12, 0);
        // Just the low eight bits of the first entry count: 300 gives 44 = 4 + 8 + 32, rows 3, 4
        // and 6 of column 3. The second entry adds 256, row 9. Adding 300 whole would give 556 and
        // light LED 30 instead of 29.
        words[2] = 44 + 256;
        QTest::newRow("300 low, 1 high") << entries << QList<int>{23, 24, 26, 29} << words;

        entries = zeroEntries(24);
        entries[0] = QStringLiteral("-1");
        words = QList<int>(12, 0);
        // The low eight bits of -1 are all set, so rows 1 to 8 light. Rows 9 and 10 belong to the
        // second entry, which stays 0.
        words[0] = 255;
        QTest::newRow("-1 low") << entries << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << words;

        entries = zeroEntries(24);
        entries[0] = QStringLiteral("2.9");
        // The fraction is cut off, not rounded: 3 would light LED 1 as well.
        words[0] = 2;
        QTest::newRow("2.9") << entries << QList<int>{2} << words;

        // Text without a number, empty text and entries missing from a short list count as 0.
        QTest::newRow("abc") << QStringList(24, QStringLiteral("abc")) << QList<int>{}
                             << QList<int>{};
        QTest::newRow("empty entries")
            << QStringList(24, QString()) << QList<int>{} << QList<int>{};
        QTest::newRow("empty list") << QStringList{} << QList<int>{} << QList<int>{};
        QTest::newRow("short list") << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")}
                                    << QList<int>{1, 10} << QList<int>{513};
    }
    void setGrid()
    {
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, ledsOn);
        QFETCH(QList<int>, words);
        auto form = shownForm1();
        // Start from a grid with other LEDs on: every toggle must be set.
        clickLeds(*form, {5, 15, 50, 100, 111, 120});
        // Stale text shows that the lines are rewritten even when every word is 0.
        form->document().setProgramLines(QStringLiteral("old text"));
        form->document().setEntries(EntryList::fromTexts(entries));

        form->document().setGridFromEntries();

        QCOMPARE(Form1Fixture::ledsOn(*form), ledsOn);
        QCOMPARE(form->programLines(), linesWithWords(words));
        // The list stays as given: 300 is not reduced to 44, and a short list is not filled up to
        // 24.
        QCOMPARE(Form1Fixture::entries(*form), entries);
    }
};

QTEST_MAIN(PatternCommandsTest)
#include "tst_take_over.moc"
