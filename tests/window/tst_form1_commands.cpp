// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's own commands: clearing (Command2) and showing or hiding the
// program lines (Check121), driven by clicks.

#include "form1_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Form1Fixture;

// Each test makes a window of its own, so none depends on what another left behind.
class Form1CommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void programLinesToggleShowsAndHidesText3()
    {
        auto form = shownForm1();
        click(form->programLinesToggle());
        QVERIFY(form->programLinesToggle()->isChecked());
        // isVisible() also needs the window itself to be shown, while isHidden() below looks at
        // the box's own state alone.
        QVERIFY(form->programLinesBox()->isVisible());
        click(form->programLinesToggle());
        QVERIFY(!form->programLinesToggle()->isChecked());
        QVERIFY(form->programLinesBox()->isHidden());
    }

    void programLinesShowTheLatestTakeOver()
    {
        auto form = shownForm1();
        click(form->programLinesToggle());
        clickLeds(*form, {1, 3, 10});
        click(form->command(Form1::Command::TakeOver));
        // LEDs 1, 3 and 10 set bits 0, 2 and 9 of the first number: 1 + 4 + 512 = 517. No LED of
        // the last column is lit, so its line ends in 0.
        QVERIFY(
            form->programLinesBox()->toPlainText().startsWith(QStringLiteral("Leds(1) = 517\n")));
        QVERIFY(form->programLinesBox()->toPlainText().endsWith(QStringLiteral("Leds(12) = 0")));
    }

    void clearEmptiesListAndSwitchesEveryToggleOff()
    {
        auto form = shownForm1();
        clickLeds(*form, {1, 10, 55, 111, 120});
        click(form->command(Form1::Command::TakeOver));
        // Lit after the take-over, so the grid no longer matches the list and clearing has to
        // empty both.
        clickLeds(*form, {2, 99});
        // Makes sure there is something to clear; without it the check for an empty list could
        // pass for nothing.
        QCOMPARE(entries(*form).size(), 24);

        click(form->command(Form1::Command::Clear));

        QVERIFY(entries(*form).isEmpty());
        QVERIFY(ledsOn(*form).isEmpty());
        QVERIFY(!form->programLinesToggle()->isChecked());
    }

    void clearHidesButKeepsTheProgramLines()
    {
        auto form = shownForm1();
        clickLeds(*form, {1, 10});
        click(form->command(Form1::Command::TakeOver));
        click(form->programLinesToggle());
        // Kept from before the clear, to be compared once while the box is hidden and once after
        // it is shown again.
        const QString lines = form->programLines();
        QVERIFY(form->programLinesBox()->isVisible());

        click(form->command(Form1::Command::Clear));

        QVERIFY(!form->programLinesToggle()->isChecked());
        QVERIFY(form->programLinesBox()->isHidden());
        QCOMPARE(form->programLines(), lines);
        click(form->programLinesToggle());
        QVERIFY(form->programLinesBox()->isVisible());
        QCOMPARE(form->programLines(), lines);
    }

    void clearLeavesLabelsAndPortNumber()
    {
        auto form = shownForm1();
        form->portStatusLabel()->setText(QStringLiteral("COM 7 geöffnet."));
        // Goes through the document rather than the label, so the check below also needs the label
        // to follow the document.
        form->document().setLastFile(QStringLiteral("/home/user/LEDs/a.LED"));
        form->portBox()->setText(QStringLiteral("7"));
        click(form->command(Form1::Command::Clear));
        QCOMPARE(form->portStatusLabel()->text(), QStringLiteral("COM 7 geöffnet."));
        QCOMPARE(form->lastFileLabel()->text(), QStringLiteral("/home/user/LEDs/a.LED"));
        QCOMPARE(form->portBox()->text(), QStringLiteral("7"));
        QCOMPARE(form->titleLabel()->text(),
                 QStringLiteral("Mustergenerator für die Leuchtdioden der Velkor-Platine"));
    }

    void clearOnAnEmptyWindowChangesNothingVisible()
    {
        auto form = shownForm1();
        // Taken from a fresh window with no LED lit and no entries, so a clear has nothing to
        // remove and the pictures must match pixel for pixel.
        const QImage before = form->grab().toImage();
        // click() rather than a mouse click, so that the focus stays put
        // and the two pictures can be compared whole.
        form->command(Form1::Command::Clear)->click();
        QCOMPARE(form->grab().toImage(), before);
    }
};

QTEST_MAIN(Form1CommandsTest)
#include "tst_form1_commands.moc"
