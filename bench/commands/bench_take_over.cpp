// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the take-over and setting the grid take on the real window, and
// how long the byte list needs for a million entries.

#include "editor/pattern_document.h"
#include "form1_fixture.h"

#include <QListView>

using namespace Form1Fixture;

class PatternCommandsBench : public QObject
{
    Q_OBJECT

private slots:
    void takeOver()
    {
        auto form = shownForm1();
        clickLeds(*form, {1, 10, 23, 57, 99, 111, 120});
        QBENCHMARK {
            click(form->command(Form1::Command::TakeOver));
        }
        QCOMPARE(entries(*form).size(), 24);
    }

    void setGridFromEntries()
    {
        auto form = shownForm1();
        QStringList pattern;
        for (int i = 0; i < 24; ++i)
            pattern << QStringLiteral(" %1").arg((i * 37) % 256);
        form->document().setEntries(EntryList::fromTexts(pattern));
        QBENCHMARK {
            form->document().setGridFromEntries();
        }
        QVERIFY(form->led(1)->isChecked() == false);
    }

    void millionEntriesIntoList1()
    {
        auto form = shownForm1();
        QStringList many;
        many.reserve(1'000'000);
        for (int i = 0; i < 1'000'000; ++i)
            many << QStringLiteral(" %1").arg(i % 256);
        QBENCHMARK_ONCE {
            form->document().setEntries(EntryList::fromTexts(many));
            form->byteListBox()->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(form->byteList()->rowCount(), 1'000'000);
    }
};

QTEST_MAIN(PatternCommandsBench)
#include "bench_take_over.moc"
