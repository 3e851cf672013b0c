// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The commands that change the whole grid at once, run as the user runs
// them on a shown window: invert and shift by their keys, clear by its
// button, and undo and redo of an invert; each with the grid repainted.

#include "form1_fixture.h"

#include <QApplication>

using namespace Form1Fixture;

namespace {

std::unique_ptr<Form1> activeFormWithPattern()
{
    auto form = shownForm1();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("Form1 did not become active");
    clickLeds(*form, {1, 10, 23, 57, 58, 59, 99, 111, 120});
    form->led(23)->setFocus();
    return form;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
}

} // namespace

class GridCommandsBench : public QObject
{
    Q_OBJECT

private slots:
    void invert()
    {
        auto form = activeFormWithPattern();
        QBENCHMARK {
            press(Qt::Key_I);
        }
        QVERIFY(!ledsOn(*form).isEmpty());
    }

    void shiftRightAndBack()
    {
        // Nothing reaches the right edge, so every round ends where it began.
        auto form = activeFormWithPattern();
        clickLeds(*form, {111, 120});
        const QList<int> before = ledsOn(*form);
        QBENCHMARK {
            press(Qt::Key_Right);
            press(Qt::Key_Left);
        }
        QCOMPARE(ledsOn(*form), before);
    }

    void clearAndUndo()
    {
        auto form = activeFormWithPattern();
        const QList<int> before = ledsOn(*form);
        QBENCHMARK {
            click(form->command(Form1::Command::Clear));
            QCoreApplication::processEvents();
            form->led(23)->setFocus();
            press(Qt::Key_Z);
        }
        QCOMPARE(ledsOn(*form), before);
    }

    void undoAndRedoOfAnInvert()
    {
        auto form = activeFormWithPattern();
        press(Qt::Key_I);
        QBENCHMARK {
            press(Qt::Key_Z);
            press(Qt::Key_Y);
        }
        QVERIFY(!ledsOn(*form).isEmpty());
    }
};

QTEST_MAIN(GridCommandsBench)
#include "bench_grid_commands.moc"
