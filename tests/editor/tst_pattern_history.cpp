// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo over the window's pattern, by the keys on the window as the
// program builds it: each click, stroke, take-over, clear and load is one
// step, and the grid, the byte list and the program lines come back.

#include "editor/pattern_history.h"
#include "form1_fixture.h"
#include "link/port_listing.h"
#include "link/serial_port_library.h"
#include "modal_answerer.h"
#include "window_on_documents.h"
#include "window_state.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTemporaryDir>

using namespace Form1Fixture;

// Plays steps on a shown window with mouse and key events, then undoes and redoes them and
// compares the grid, the byte list and the program lines with what they were. init() builds a
// fresh window for each run, so each starts with nothing to undo, and cleanup() drops it. The keys
// go to whichever widget has the focus, so the window must be active, and a test that has been
// typing moves the focus to an LED before it undoes. Two tests about the memory bound skip the
// keys and drive a PatternHistory of their own on a window's document.
class PatternHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first window is built, so that whatever looks up HOME in this process
    // finds the temporary folder instead of the user's own.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    // The wait matters: while no window of the program is active QApplication::focusWidget() is
    // null, and undoKey() and redoKey() would have no widget to send to. The focus then starts on
    // an LED, not in a text box, which would keep the keys for its own typing.
    void init()
    {
        m_form = shownForm1();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->led(1)->setFocus();
    }
    void cleanup() { m_form.reset(); }

    // The rows share out the two redo shortcuts: the rows with Key_Z redo by Ctrl+Shift+Z, those
    // with Key_Y by Ctrl+Y.
    void eachStepUndoesAndRedoes_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("redoKey"); // with Ctrl, and Shift for Z
        QTest::newRow("LED click") << "click" << int(Qt::Key_Z);
        QTest::newRow("drag stroke") << "stroke" << int(Qt::Key_Y);
        QTest::newRow("Space on an LED") << "space" << int(Qt::Key_Z);
        QTest::newRow("take-over") << "takeOver" << int(Qt::Key_Y);
        QTest::newRow("clear") << "clear" << int(Qt::Key_Z);
    }
    void eachStepUndoesAndRedoes()
    {
        QFETCH(QString, step);
        QFETCH(int, redoKey);
        // An earlier pattern in the list and the lines, and a different
        // one on the grid, so that every part is seen to move.
        clickLeds(*m_form, {1, 10, 57});
        // The list now holds 1, 10 and 57. The next clicks turn 57 off and 111 on, so the grid
        // shows 1, 10 and 111 while the list keeps the older pattern.
        click(m_form->command(Form1::Command::TakeOver));
        clickLeds(*m_form, {57, 111});
        const WindowState before = WindowState(*m_form);

        if (step == QLatin1String("click")) {
            click(m_form->led(30));
        } else if (step == QLatin1String("stroke")) {
            // The events go to the QWindow, so Qt itself finds the widget under the pointer, as
            // with a real mouse. geometry() is relative to the LED's parent, so the centres fit
            // only as long as that parent starts at the window's origin.
            QWindow *window = m_form->windowHandle();
            QTest::mousePress(window, Qt::LeftButton, {}, m_form->led(2)->geometry().center());
            QTest::mouseMove(window, m_form->led(5)->geometry().center());
            QTest::mouseMove(window, m_form->led(35)->geometry().center());
            QTest::mouseRelease(window, Qt::LeftButton, {}, m_form->led(35)->geometry().center());
        } else if (step == QLatin1String("space")) {
            m_form->led(64)->setFocus();
            QTest::keyClick(m_form->led(64), Qt::Key_Space);
        } else if (step == QLatin1String("takeOver")) {
            click(m_form->command(Form1::Command::TakeOver));
        } else {
            click(m_form->command(Form1::Command::Clear));
        }
        const WindowState after = WindowState(*m_form);
        // Guards the test itself: had the step changed nothing, there would be no step to undo,
        // and the undo below would take back the click on 111 instead.
        QVERIFY(!(after == before));

        m_form->led(1)->setFocus();
        undoKey();
        QCOMPARE(WindowState(*m_form), before);
        if (redoKey == Qt::Key_Z)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                            Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(WindowState(*m_form), after);
        // Further back, one click at a time: 111 on, then 57 off.
        undoKey();
        QCOMPARE(WindowState(*m_form), before);
        undoKey();
        // Undo now passes the set-up clicks in reverse. Taking back 111 leaves 1 and 10, taking
        // back the click that switched 57 off leaves 1, 10 and 57. The take-over lies before both,
        // so the list still has its 24 entries.
        QCOMPARE(ledsOn(*m_form), (QList<int>{1, 10}));
        undoKey();
        QCOMPARE(ledsOn(*m_form), (QList<int>{1, 10, 57}));
        QCOMPARE(entries(*m_form).size(), 24);
    }

    // The clear empties the list and also hides the open program lines, so its undo has to restore
    // what is shown as well as the pattern.
    void undoRightAfterAnAccidentalClear()
    {
        clickLeds(*m_form, {1, 10, 99});
        click(m_form->command(Form1::Command::TakeOver));
        click(m_form->programLinesToggle());
        const WindowState before = WindowState(*m_form);
        // Checked before the clear, so that the hidden box afterwards is known to be the clear's
        // doing.
        QVERIFY(m_form->programLinesBox()->isVisible());

        click(m_form->command(Form1::Command::Clear));
        QVERIFY(entries(*m_form).isEmpty());
        QVERIFY(m_form->programLinesBox()->isHidden());

        undoKey();
        QCOMPARE(WindowState(*m_form), before);
        QCOMPARE(entries(*m_form).first(), QStringLiteral(" 1"));
        // The clear hid the lines; its undo shows them again.
        QVERIFY(m_form->programLinesToggle()->isChecked());
        QVERIFY(m_form->programLinesBox()->isVisible());
    }

    // A load replaces the grid and the list and changes the file label. Undo has to bring all of
    // these back together, and redo has to name the loaded file again.
    void undoAndRedoOfALoad()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("zwei.LED"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 24 entries in all: these two and 22 more zeros. The first value, 3, has its two lowest
        // bits set, which are LEDs 1 and 2.
        QByteArray bytes = " 3\r\n 0\r\n";
        for (int i = 0; i < 22; ++i)
            bytes += " 0\r\n";
        file.write(bytes);
        file.close();

        clickLeds(*m_form, {50, 51});
        click(m_form->command(Form1::Command::TakeOver));
        clickLeds(*m_form, {120});
        const WindowState before = WindowState(*m_form);
        const QString fileBefore = m_form->lastFileLabel()->text();

        // The answer is set up before the click, because the load is already finished when click()
        // returns. No pending answer afterwards shows that the file dialog did come up and took
        // it.
        ModalAnswerer answerer;
        answerer.chooseFile(path);
        click(m_form->command(Form1::Command::Load));
        QCOMPARE(answerer.pendingAnswers(), 0);
        const WindowState loaded = WindowState(*m_form);
        QCOMPARE(ledsOn(*m_form), (QList<int>{1, 2}));
        QCOMPARE(loaded.entries.first(), QStringLiteral(" 3"));

        m_form->activateWindow(); // back from the file dialog
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->led(1)->setFocus();
        undoKey();
        QCOMPARE(WindowState(*m_form), before);
        // Label2 names no file the window does not hold; the file stays.
        QCOMPARE(m_form->lastFileLabel()->text(), fileBefore);
        QVERIFY(QFile::exists(path));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(WindowState(*m_form), loaded);
        QCOMPARE(m_form->lastFileLabel()->text(), QDir::toNativeSeparators(path));
    }

    // Four steps are recorded: the click on 1, the take-over, the click on 5 and the typing.
    // Showing the lines is not one of them, which is why three undos reach back past the take-over
    // and three redos return to the end.
    void typingIsAStepOfItsOwn()
    {
        // Lines typed by hand after a click are undone before the click,
        // and come back with redo.
        clickLeds(*m_form, {1});
        click(m_form->command(Form1::Command::TakeOver));
        const QString takenOver = m_form->programLines();
        click(m_form->programLinesToggle());
        click(m_form->led(5));
        m_form->programLinesBox()->setFocus();
        // The cursor goes to the end so that the text lands behind the last program line; the
        // check on Leds(12) below relies on it.
        m_form->programLinesBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_form->programLinesBox(), QStringLiteral(" ' von Hand"));
        const QString typed = m_form->programLines();
        QVERIFY(typed.endsWith(QStringLiteral("Leds(12) = 0 ' von Hand")));

        m_form->led(1)->setFocus();
        undoKey(); // the typing, all of it at once
        QCOMPARE(ledsOn(*m_form), (QList<int>{1, 5}));
        QCOMPARE(m_form->programLines(), takenOver);
        undoKey(); // the click
        QCOMPARE(ledsOn(*m_form), (QList<int>{1}));
        QCOMPARE(m_form->programLines(), takenOver);
        QVERIFY(m_form->programLinesBox()->isVisible());
        undoKey(); // the take-over
        QVERIFY(m_form->programLines().isEmpty());
        QVERIFY(entries(*m_form).isEmpty());
        for (int i = 0; i < 3; ++i)
            redoKey();
        QCOMPARE(ledsOn(*m_form), (QList<int>{1, 5}));
        QCOMPARE(m_form->programLines(), typed);
    }

    // The click on LED 6 comes after text typed straight into the box. The typing must already be
    // in the history by then, or redoing to the end would bring back the lines without the
    // comment.
    void aStepKeepsTheTypingBeforeIt()
    {
        // Take over, show the lines, comment a line, click an LED, then
        // undo to the start and redo to the end: the comment is there.
        clickLeds(*m_form, {12, 13});
        click(m_form->command(Form1::Command::TakeOver));
        click(m_form->programLinesToggle());
        m_form->programLinesBox()->setFocus();
        m_form->programLinesBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_form->programLinesBox(), QStringLiteral("' mein Kommentar"));
        const QString commented = m_form->programLines();
        QVERIFY(commented.endsWith(QStringLiteral("' mein Kommentar")));
        click(m_form->led(6));
        QCOMPARE(m_form->programLines(), commented);

        m_form->led(1)->setFocus();
        QList<QString> linesOnTheWayBack;
        // Runs until the action is disabled instead of a fixed number of times, so the count of 5
        // checked below also shows that no extra step slipped in.
        while (undoAction()->isEnabled()) {
            undoKey();
            linesOnTheWayBack << m_form->programLines();
        }
        // The click, the typing, the take-over, and the two clicks before.
        QCOMPARE(linesOnTheWayBack.size(), 5);
        // The first undo takes back only LED 6, so the comment is still in the lines; the second
        // one removes it.
        QCOMPARE(linesOnTheWayBack.first(), commented);
        QVERIFY(ledsOn(*m_form).isEmpty());
        while (redoAction()->isEnabled())
            redoKey();
        QCOMPARE(m_form->programLines(), commented);
        QCOMPARE(ledsOn(*m_form), (QList<int>{6, 12, 13}));
    }

    // Three ways to end a stroke while the left button is still down. Each row leaves LEDs 6 and
    // 16 on, so the checks after the cut are the same for all.
    void aStrokeCutShortIsAStepAndTheNextOnesToo_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::newRow("grid menu opened and closed") << "menu";
        QTest::newRow("another window activated") << "window";
        QTest::newRow("undo while the button is held") << "undo";
    }
    void aStrokeCutShortIsAStepAndTheNextOnesToo()
    {
        QFETCH(QString, cut);
        QWindow *window = m_form->windowHandle();
        const auto centre = [this](int led) { return m_form->led(led)->geometry().center(); };
        QTest::mousePress(window, Qt::LeftButton, {}, centre(6));
        QTest::mouseMove(window, centre(16), 20);
        QCOMPARE(ledsOn(*m_form), (QList<int>{6, 16}));

        QWidget other;
        if (cut == QLatin1String("menu")) {
            // A right click in the middle of the stroke, with no left release before it: the menu
            // opens while the window still has a stroke under way.
            QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, centre(16));
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        } else if (cut == QLatin1String("window")) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.hide();
            // The form has to be active again before the test goes on, since the undo keys below
            // need a focus widget in it.
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        } else {
            undoKey(); // the stroke so far is a step, and is undone
            QVERIFY(ledsOn(*m_form).isEmpty());
            // Brings 6 and 16 back, so that this row meets the shared checks in the same state as
            // the other two.
            redoKey();
        }
        // The stroke is over: moving on paints nothing more, the release
        // is no click.
        QTest::mouseMove(window, centre(26), 20);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre(26));
        QCOMPARE(ledsOn(*m_form), (QList<int>{6, 16}));

        m_form->led(1)->setFocus();
        click(m_form->led(7));
        undoKey();
        QCOMPARE(ledsOn(*m_form), (QList<int>{6, 16}));
        undoKey();
        QVERIFY(ledsOn(*m_form).isEmpty());
        // Two undos have used up the history: one for the click on 7 and one for the whole stroke.
        // A stroke split into two steps, or a release counted as a click, would leave something to
        // undo here.
        QVERIFY(!undoAction()->isEnabled());
        redoKey();
        QCOMPARE(ledsOn(*m_form), (QList<int>{6, 16}));
    }

    // A load too large to be kept must also drop the steps on both sides of it, since they lead to
    // states that can no longer be reached through it.
    void aLoadLargerThanTheBoundLeavesNothingToUndo()
    {
        // 8 MiB of one-digit entries, in a window whose history keeps at
        // most 4 MiB: the list alone is larger than that.
        m_form.reset();
        // Replaces the window from init() by one with its own bound; the last argument is that
        // bound in bytes.
        m_form = createForm1(makeSerialPortLibrary(), makeSystemPortListing(), QByteArray(),
                             4 * 1024 * 1024);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("gross.LED"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each entry takes 4 bytes, so 2 * 1024 * 1024 of them make 8 MiB. The written size is
        // checked because a shortened file might fit the bound and prove nothing.
        QVERIFY(file.write(QByteArray(" 1\r\n").repeated(2 * 1024 * 1024)) == 8 * 1024 * 1024);
        file.close();
        // Clicked and undone, so that there is a step to redo when the load arrives and its loss
        // can be seen.
        clickLeds(*m_form, {3});
        undoKey();
        QVERIFY(redoAction()->isEnabled());

        emit m_form->patternFileDropped(QFile::encodeName(path));
        QCOMPARE(entries(*m_form).size(), 2 * 1024 * 1024);
        // Read from the window instead of spelled out: the test only needs undo to return to
        // whatever the load showed.
        const QList<int> loadedLeds = ledsOn(*m_form);
        QVERIFY(!undoAction()->isEnabled());
        QVERIFY(!redoAction()->isEnabled());
        // Later steps are undone as always, back to the load.
        click(m_form->led(50));
        QVERIFY(undoAction()->isEnabled());
        undoKey();
        QCOMPARE(ledsOn(*m_form), loadedLeds);
        QVERIFY(!undoAction()->isEnabled());
    }

    void theOldestStepsGoFirstBeyondTheBound()
    {
        // A window of its own with a small history: each step brings a new
        // list of about 16 kB.
        WindowOnDocuments window;
        Form1 &form = window.form;
        PatternHistory history(form.document(), 100 * 1024);
        // One entry is a text of 38 or 39 characters taken twice, and 200 of them make a list. The
        // step number in the text makes every list different, so the one reached by undo tells
        // which step it belongs to.
        const auto listOf = [](int step) {
            return QStringList(
                200,
                QStringLiteral("%1 entry of some forty characters or so").arg(step).repeated(2));
        };
        // record() runs the change it is handed, so the history can take the state before and
        // after it.
        for (int step = 1; step <= 20; ++step)
            history.record(QStringLiteral("Liste"),
                           [&] { form.document().setEntries(EntryList::fromTexts(listOf(step))); });
        QVERIFY(history.heldBytes() <= history.memoryBound());
        // At 100 KiB about six such lists fit. The limits are loose because the exact number
        // depends on how the history counts its memory, but they rule out both keeping everything
        // and keeping next to nothing.
        QVERIFY2(history.undoCount() >= 3 && history.undoCount() < 10,
                 qPrintable(QString::number(history.undoCount())));
        const int kept = history.undoCount();
        while (history.canUndo())
            history.undo();
        // Each undo goes back one list: with 6 steps kept, the undos end at list 14. Redo must
        // then reach list 20 again, so only the old end may have been cut.
        QCOMPARE(form.document().entries().toStringList(), listOf(20 - kept));
        while (history.canRedo())
            history.redo();
        QCOMPARE(form.document().entries().toStringList(), listOf(20));
    }

    // The bound also holds for a single step: one that exceeds it alone is not kept, and nothing
    // before it is either.
    void aStepLargerThanTheBoundKeepsNothingBeforeIt()
    {
        WindowOnDocuments window;
        Form1 &form = window.form;
        PatternHistory history(form.document(), 100 * 1024);
        history.record(QStringLiteral("a"), [&] { form.led(1)->setChecked(true); });
        history.record(QStringLiteral("b"), [&] { form.led(2)->setChecked(true); });
        // Leaves "a" to undo and "b" to redo, so the large step has something to drop in both
        // directions.
        history.undo();
        QVERIFY(history.canUndo());
        QVERIFY(history.canRedo());

        // 5000 entries of 42 characters are 210000 characters, about twice the bound of 102400
        // bytes.
        history.record(QStringLiteral("gross"), [&] {
            form.document().setEntries(EntryList::fromTexts(
                QStringList(5000, QStringLiteral("a longer entry").repeated(3))));
        });
        QVERIFY(!history.canUndo());
        QVERIFY(!history.canRedo());
        QCOMPARE(ledsOn(form), (QList<int>{1}));
        // The window still shows the large list; steps after it are kept.
        history.record(QStringLiteral("c"), [&] { form.led(3)->setChecked(true); });
        // The count starts again from the large list: only "c" is held, and undoing it takes LED 3
        // off while the 5000 rows stay.
        QCOMPARE(history.undoCount(), 1);
        history.undo();
        QCOMPARE(ledsOn(form), (QList<int>{1}));
        QCOMPARE(form.byteList()->rowCount(), 5000);
    }

    // Of the five commands three are steps: the click, the first take-over and the first clear.
    // Were the second clear recorded, the first undo would leave the grid empty; were the second
    // take-over recorded, the second undo would leave the list filled.
    void aCommandThatChangesNothingIsNoStep()
    {
        clickLeds(*m_form, {7});
        click(m_form->command(Form1::Command::TakeOver));
        click(m_form->command(Form1::Command::TakeOver)); // the same list again
        click(m_form->command(Form1::Command::Clear));
        click(m_form->command(Form1::Command::Clear)); // nothing left to clear
        undoKey();
        QCOMPARE(ledsOn(*m_form), (QList<int>{7}));
        undoKey();
        QVERIFY(entries(*m_form).isEmpty());
        QCOMPARE(ledsOn(*m_form), (QList<int>{7}));
    }

    // The clicks go round the 120 LEDs. The first 240 switch each one on and off again, the last
    // 60 leave LEDs 1 to 60 on, hence the 60 checked before the undos and after the redos.
    void noLimitWithinARun()
    {
        const int clicks = 300;
        for (int i = 0; i < clicks; ++i)
            click(m_form->led(i % 120 + 1));
        QCOMPARE(ledsOn(*m_form).size(), 60);
        m_form->led(1)->setFocus();
        for (int i = 0; i < clicks; ++i)
            undoKey();
        QVERIFY(ledsOn(*m_form).isEmpty());
        for (int i = 0; i < clicks; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ledsOn(*m_form).size(), 60);
    }

    // Undo takes 2 off, and the click on 3 starts a new course from there. Ctrl+Y must then do
    // nothing; if the old step were still held, LED 2 would come back.
    void aNewStepDropsWhatWasUndone()
    {
        clickLeds(*m_form, {1, 2});
        undoKey();
        click(m_form->led(3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ledsOn(*m_form), (QList<int>{1, 3}));
    }

    // The same keys serve the grid and the text boxes. While a box has the focus they must act on
    // its text alone.
    void textBoxesKeepUndoingTheirTyping_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("Text1") << "Text1";
        QTest::newRow("Text2") << "Text2";
        QTest::newRow("Text3") << "Text3";
    }
    void textBoxesKeepUndoingTheirTyping()
    {
        QFETCH(QString, box);
        clickLeds(*m_form, {44, 45});
        // With 44 on and 45 waiting to be redone, a key that slipped through to the grid would
        // show: an undo would take 44 off, a redo would bring 45 back.
        undoKey();                           // the grid has a step to redo
        click(m_form->programLinesToggle()); // shows Text3
        auto *widget = m_form->findChild<QWidget *>(box);
        QVERIFY(widget);
        // Text boxes of two classes are tested, and they hand out their text by different methods.
        const auto textOf = [widget] {
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                return line->text();
            return qobject_cast<QPlainTextEdit *>(widget)->toPlainText();
        };
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        const QString original = textOf();
        QTest::keyClicks(widget, QStringLiteral("5"));
        const QString typed = textOf();
        // Makes sure the box took the character; otherwise the comparisons after undo and redo
        // would hold without any undo at all.
        QVERIFY(typed != original);

        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(), original);
        QCOMPARE(ledsOn(*m_form), (QList<int>{44})); // the grid's history waits
        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(textOf(), typed);
        QCOMPARE(ledsOn(*m_form), (QList<int>{44}));
        // A second round, because the first redo used Ctrl+Shift+Z and Ctrl+Y has to work in the
        // box too.
        QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(textOf(), typed);
        QCOMPARE(ledsOn(*m_form), (QList<int>{44}));
    }

private:
    // Sends the key to the focused widget and not to the form, so the shortcut takes the way it
    // takes for a user and a text box can claim it first.
    void undoKey() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier); }
    // Looked up by object name on each call, since m_form is a different window in every run and a
    // stored pointer would dangle.
    QAction *undoAction() const { return m_form->findChild<QAction *>(QStringLiteral("undo")); }
    QAction *redoAction() const { return m_form->findChild<QAction *>(QStringLiteral("redo")); }

    // Must live as long as the test object: HOME points into this folder, and QTemporaryDir
    // removes it when destroyed.
    QTemporaryDir m_home;
    std::unique_ptr<Form1> m_form;
};

// Runs initTestCase() once and then the test functions, with init() and cleanup() around each data
// row. The class is declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(PatternHistoryTest)
#include "tst_pattern_history.moc"
