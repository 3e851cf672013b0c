// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the undo history costs: the take-over as it runs on the window, now
// recorded as a step, and bringing the window back after a clear, with a
// byte list of the usual 24 entries and with a million.

#include "form1_fixture.h"

#include <QListView>
#include <QPlainTextEdit>

using namespace Form1Fixture;

namespace {

void activate(Form1 &form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("Form1 did not become active");
}

} // namespace

class PatternHistoryBench : public QObject
{
    Q_OBJECT

private slots:
    void takeOverAsAStep()
    {
        // Every take-over changes the list, so each is a new step and the
        // history grows by one step on every round.
        auto form = shownForm1();
        clickLeds(*form, {10, 23, 57, 99, 111, 120});
        bool on = false;
        QBENCHMARK {
            on = !on;
            form->led(1)->setChecked(on);
            click(form->command(Form1::Command::TakeOver));
        }
        QCOMPARE(entries(*form).size(), 24);
    }

    void undoOfAClear_data()
    {
        QTest::addColumn<int>("entryCount");
        QTest::newRow("24 entries") << 24;
        QTest::newRow("1000000 entries") << 1'000'000;
    }
    void undoOfAClear()
    {
        QFETCH(int, entryCount);
        auto form = shownForm1();
        activate(*form);
        clickLeds(*form, {1, 10, 23, 57, 99, 111, 120});
        click(form->command(Form1::Command::TakeOver));
        if (entryCount > 24) {
            // A list that grew by hand-made means, e.g. a big file loaded.
            QStringList many;
            many.reserve(entryCount);
            for (int i = 0; i < entryCount; ++i)
                many << QStringLiteral(" %1").arg(i % 256);
            form->document().setEntries(EntryList::fromTexts(many));
        }
        click(form->programLinesToggle());
        form->led(1)->setFocus();
        const QStringList before = entries(*form);

        click(form->command(Form1::Command::Clear));
        QVERIFY(entries(*form).isEmpty());
        QBENCHMARK_ONCE {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            form->byteListBox()->scrollToBottom();
            QCoreApplication::processEvents(); // the list and the grid repainted
        }
        QCOMPARE(entries(*form), before);
        QCOMPARE(ledsOn(*form), (QList<int>{1, 10, 23, 57, 99, 111, 120}));
        QVERIFY(form->programLinesBox()->isVisible());
    }

    void undoAndRedoOfAClear()
    {
        // Back and forth through the same step, many rounds, each side
        // repainted.
        auto form = shownForm1();
        activate(*form);
        clickLeds(*form, {1, 10, 23, 57, 99, 111, 120});
        click(form->command(Form1::Command::TakeOver));
        click(form->command(Form1::Command::Clear));
        form->led(1)->setFocus();
        QBENCHMARK {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                            Qt::ControlModifier | Qt::ShiftModifier);
            QCoreApplication::processEvents();
        }
        QVERIFY(entries(*form).isEmpty());
    }
};

QTEST_MAIN(PatternHistoryBench)
#include "bench_pattern_history.moc"
