// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the user does in the window is signalled, not written: the window
// only shows the document and the port choice, and the program's wiring
// hands the edits to them. Following the document signals nothing.

#include "window/form1.h"
#include "window_on_documents.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The window's four signals of the user's edits.
struct EditSpies
{
    // The spies connect here and count from this moment on. Whatever a test does to prepare the
    // window must therefore come before the spies are made.
    explicit EditSpies(Form1 &form)
        : leds(&form, &Form1::ledSwitched)
        , lines(&form, &Form1::programLinesTyped)
        , shown(&form, &Form1::programLinesShownSwitched)
        , port(&form, &Form1::portTyped)
    {}
    qsizetype total() const { return leds.size() + lines.size() + shown.size() + port.size(); }

    QSignalSpy leds;
    QSignalSpy lines;
    QSignalSpy shown;
    QSignalSpy port;
};

// Exposure is enough for these tests, which send their events straight to the widgets. A timeout
// warns and lets the test go on.
void show(Form1 &form)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("Form1 was not exposed");
}

} // namespace

// Two kinds of window are compared: a bare Form1 whose signals lead nowhere, and a
// WindowOnDocuments that hands each edit to the document or the port choice. The first shows that
// the window itself writes nothing, the second that the wiring does.
class Form1EditsTest : public QObject
{
    Q_OBJECT

private slots:
    void theWindowSignalsEditsAndWritesNothing()
    {
        // A window on documents of its own, its edits wired nowhere.
        PatternDocument document;
        PortChoice portChoice;
        Form1 form(document, portChoice);
        show(form);
        // This makes Text3 visible for the typing below, and it comes before the spies so that it
        // is not counted.
        document.setProgramLinesShown(true);
        EditSpies spies(form);

        QTest::mouseClick(form.led(5), Qt::LeftButton);
        QCOMPARE(spies.leds.size(), 1);
        QCOMPARE(spies.leds.at(0), (QVariantList{5, true}));
        // With no one connected to the signal the document keeps its old state, which shows that
        // the click did not write to it directly.
        QVERIFY(!document.led(5));

        QPlainTextEdit *text3 = form.programLinesBox();
        QTest::keyClicks(text3, QStringLiteral("A"));
        QTest::keyClick(text3, Qt::Key_Return);
        QTest::keyClicks(text3, QStringLiteral("B"));
        QVERIFY(!spies.lines.isEmpty());
        // The last signal carries the whole text, not the last key, and the Return arrives in it
        // as a carriage return and a line feed.
        QCOMPARE(spies.lines.last().at(0).toString(), QStringLiteral("A\r\nB"));
        QCOMPARE(document.programLines(), QString());

        QTest::mouseClick(form.programLinesToggle(), Qt::LeftButton);
        QCOMPARE(spies.shown.size(), 1);
        // The toggle was on through the document, so the click asks for "off", while the document
        // still says "on".
        QCOMPARE(spies.shown.at(0), QVariantList{false});
        QVERIFY(document.programLinesShown());

        QLineEdit *text1 = form.portBox();
        // Selecting everything first lets the typing replace the "3" instead of adding to it.
        text1->selectAll();
        QTest::keyClicks(text1, QStringLiteral("USB0"));
        QCOMPARE(spies.port.last().at(0).toString(), QStringLiteral("USB0"));
        QCOMPARE(portChoice.text(), QStringLiteral("3"));
    }

    void followingTheDocumentIsNoEdit()
    {
        WindowOnDocuments window;
        Form1 &form = window.form;
        show(form);
        // From here on each change comes from the document or the port choice, so even one signal
        // would be an echo taken for an edit.
        EditSpies spies(form);

        Pattern grid{};
        grid[0] = grid[119] = true;
        window.document.setGrid(grid);
        window.document.setLed(60, true);
        window.document.setProgramLines(QStringLiteral("Leds(1) = 1\r\nLeds(2) = 0"));
        window.document.setProgramLinesShown(true);
        window.portChoice.setText(QStringLiteral("ACM0"));
        window.document.clear();

        QCOMPARE(spies.total(), 0);
        QCOMPARE(form.ledStates(), Pattern{});
        // clear() switches the LEDs and the toggle off but leaves the program lines as they were.
        QCOMPARE(form.programLines(), QStringLiteral("Leds(1) = 1\r\nLeds(2) = 0"));
        QVERIFY(!form.programLinesToggle()->isChecked());
        QCOMPARE(form.portBox()->text(), QStringLiteral("ACM0"));
    }

    void theProgramsWiringHandsEachEditOn()
    {
        WindowOnDocuments window;
        Form1 &form = window.form;
        show(form);

        QTest::mouseClick(form.led(42), Qt::LeftButton);
        QVERIFY(window.document.led(42));
        QVERIFY(form.led(42)->isChecked());
        // The second click checks the way back as well: it works from the state that the document
        // has handed to the LED.
        QTest::mouseClick(form.led(42), Qt::LeftButton);
        QVERIFY(!window.document.led(42));

        QTest::mouseClick(form.programLinesToggle(), Qt::LeftButton);
        QVERIFY(window.document.programLinesShown());
        QVERIFY(form.programLinesBox()->isVisible());

        QPlainTextEdit *text3 = form.programLinesBox();
        QTest::keyClicks(text3, QStringLiteral("x"));
        QTest::keyClick(text3, Qt::Key_Return);
        QTest::keyClicks(text3, QStringLiteral("y"));
        // The document's text has four characters here, but the box counts its line break as one,
        // hence the cursor position 3 below.
        QCOMPARE(window.document.programLines(), QStringLiteral("x\r\ny"));
        // The box keeps its cursor and its own undo: the document's echo
        // of the typing left it alone.
        QCOMPARE(text3->textCursor().position(), 3);
        // Setting the text anew with setPlainText() would have cleared the undo history.
        QVERIFY(text3->document()->isUndoAvailable());

        form.portBox()->selectAll();
        QTest::keyClicks(form.portBox(), QStringLiteral("7"));
        QCOMPARE(window.portChoice.text(), QStringLiteral("7"));
    }
};

QTEST_MAIN(Form1EditsTest)
#include "tst_form1_edits.moc"
