// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The dialog "Text" driven by real keys on a real X display: Ctrl+T in
// "Ablauf", the text typed, the way and the time chosen with the keyboard,
// Return for "Einfügen". xdotool types ASCII only: for other characters it
// remaps a key and races the program (umlauts are in the pure tests).

#include "commands/sequence_editor.h"
#include "form1_fixture.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"
#include "window/text_dialog.h"
#include "x_display_test.h"
#include "x_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Form1Fixture;

// Runs the dialog from shortcut to result twice: once accepted with Return, once dismissed with
// Escape. Each test builds its own form, gives the strip the focus, sends keys through xdotool and
// then polls the widgets until the effect shows, because the keys reach the program as separate X
// events. That wait after each step keeps the next keys from arriving too early. The accepted run
// compares the document with the frames the dialog held and with a direct call of
// TextFrames::make.
class TextDialogOnXTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_UNLESS_ON_PRIVATE_X_DISPLAY();
        QVERIFY(m_home.isValid());
        // Set before a test builds a form, so whatever looks up HOME from then on finds the
        // temporary directory.
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    void typedTextGoesIntoTheSequence()
    {
        auto form = shownForm1();
        SequenceWindow *shown = activeSequenceWindow(*form, QPoint(40, 40));
        QVERIFY(shown);
        SequenceWindow &window = *shown;
        Sequence sequence;
        // Two frames, with only row 0 selected, let the test tell an insertion after the selection
        // from one at the end.
        for (int k = 0; k < 2; ++k) {
            SequenceFrame frame;
            frame.timeMs = 1000;
            sequence.frames << frame;
        }
        window.document()->open({}, sequence);
        window.selectRows({0});
        window.strip()->setFocus();

        QVERIFY(runXdotool({QStringLiteral("key"), QStringLiteral("ctrl+t")}));
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<TextDialog *>(), 10000);
        TextDialog *dialog = window.findChild<TextDialog *>();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // An active window is not enough: the typed keys go to the focus widget, so the first
        // letters could be lost without this wait.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), dialog->textLine(), 10000);

        QVERIFY(runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                            QStringLiteral("Hallo, Welt!")}));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->textLine()->text(), QStringLiteral("Hallo, Welt!"),
                                  10000);
        // Tab to "Art", Down to "Buchstaben"; Tab to "Zeit (ms)", 250.
        QVERIFY(runXdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Down")}));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->modeBox()->currentText(), QStringLiteral("Buchstaben"),
                                  10000);
        // Select and delete the number already there, or the digits typed next would mix with it.
        QVERIFY(runXdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("ctrl+a"),
                            QStringLiteral("BackSpace")}));
        QVERIFY(runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                            QStringLiteral("250")}));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->timeBox()->value(), 250, 10000);
        // One frame per character, comma, space and exclamation mark included: 5 + 1 + 1 + 4 + 1 =
        // 12.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->frames().size(), 12, 10000);
        // Copied while the dialog is still open; after Return the pointer must not be used any
        // more.
        const QList<SequenceFrame> made = dialog->frames();

        QVERIFY(runXdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        // 2 frames from before plus 12 new ones.
        QTRY_COMPARE_WITH_TIMEOUT(window.document()->frameCount(), 14, 10000);
        QTRY_VERIFY(!window.findChild<TextDialog *>());
        const QList<SequenceFrame> frames = window.document()->sequence().frames;
        QCOMPARE(frames.first(), sequence.frames.first());
        // The old frames now sit at index 0 and 13, the new ones at 1 to 12.
        QCOMPARE(frames.mid(1, 12), made);
        QCOMPARE(frames.last(), sequence.frames.last());
        for (const SequenceFrame &frame : made)
            QCOMPARE(frame.timeMs, 250);
        QCOMPARE(made,
                 TextFrames::make(QStringLiteral("Hallo, Welt!"), TextFrames::Mode::Letters, 250, 2)
                     .frames);
        // A single undo has to take back all 12 frames, so the insertion must count as one step.
        window.document()->undo();
        QCOMPARE(window.document()->sequence(), sequence);
        window.document()->markSaved();
    }

    // Escape closes it and nothing changes.
    void escapeCancels()
    {
        auto form = shownForm1();
        auto *editor = form->findChild<SequenceEditor *>();
        // Has to come before existingWindow(), whose result is dereferenced without a check.
        editor->showWindow();
        SequenceWindow &window = *editor->existingWindow();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.strip()->setFocus();
        QVERIFY(runXdotool({QStringLiteral("key"), QStringLiteral("ctrl+t")}));
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<TextDialog *>(), 10000);
        TextDialog *dialog = window.findChild<TextDialog *>();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QVERIFY(runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                            QStringLiteral("abc")}));
        // Waiting for the text proves there was something to discard when Escape is pressed.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->textLine()->text(), QStringLiteral("abc"), 10000);
        QVERIFY(runXdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<TextDialog *>(), 10000);
        // No sequence was opened in this test, so the document must still be empty.
        QCOMPARE(window.document()->frameCount(), 0);
        QCOMPARE(window.document()->stepCount(), 0);
    }

private:
    // As a member it lasts through all the tests; QTemporaryDir deletes the directory when the
    // test object is destroyed.
    QTemporaryDir m_home;
    // The dialogs here are answered with real keys, not by an answerer.
    ModalAnswerer::AnsweredByTheTest m_answeredWithKeys;
};

QTEST_MAIN(TextDialogOnXTest)
#include "tst_text_dialog_on_x.moc"
