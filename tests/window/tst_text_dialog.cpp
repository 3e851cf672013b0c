// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The dialog "Text" of the window "Ablauf": its controls, the frames and
// their count as the text, the way and the time change, what it refuses
// and names, the preview playing in the frame pictures' look, and
// "Einfügen" putting the frames into the sequence as one step.

#include "commands/sequence_editor.h"
#include "editor/sequence_document.h"
#include "form1_fixture.h"
#include "window/frame_preview.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"
#include "window/text_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Form1Fixture;
using Action = SequenceWindow::Action;
using TextFrames::Mode;

namespace {

// Typed character by character, letters outside ASCII too.
void type(QLineEdit *line, const QString &text)
{
    // The line edit inserts the event's text and not its key code, so Qt::Key_unknown is enough
    // for a letter that has no key of its own. One event goes out per QChar, that is per UTF-16
    // unit: "ü" and "✓" are one unit each, while a character beyond U+FFFF would arrive in two
    // halves.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The box is searched by the mode stored as item data, an int, so neither the order nor the
// wording of the entries matters here. A mode that is not in the box gives -1, which leaves the
// box with no current entry.
void chooseMode(TextDialog &dialog, Mode mode)
{
    dialog.modeBox()->setCurrentIndex(dialog.modeBox()->findData(int(mode)));
}

// Each frame's time, to tell the frames there from those inserted.
QList<int> timesOf(const QList<SequenceFrame> &frames)
{
    QList<int> times;
    for (const SequenceFrame &frame : frames)
        times << frame.timeMs;
    return times;
}

// Frame i lasts 1000 + i ms, so times tell the frames apart and never equal the 90 ms of inserted
// ones: three frames give 1000, 1001, 1002. The same count gives an equal sequence again, which
// lets the tests compare the document with a fresh one after undo or cancel.
Sequence sequenceOf(int count)
{
    Sequence sequence;
    for (int i = 0; i < count; ++i) {
        SequenceFrame frame;
        frame.timeMs = 1000 + i;
        sequence.frames << frame;
    }
    return sequence;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each data row. A
// slot ending in _data fills the table for the slot of the same name. The first tests build a
// TextDialog alone; the later ones open it from a real SequenceWindow.
class TextDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // HOME points to a fresh empty directory before the test builds a dialog or form, so what
    // looks up its place through HOME finds nothing left by an earlier row.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", QFile::encodeName(m_home->path()));
    }

    void startsEmptyWithItsControls()
    {
        // The argument is the number of frames already in the sequence, which counts towards the
        // limit.
        TextDialog dialog(0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text"));
        QCOMPARE(dialog.textLine()->text(), QString());
        QStringList modes;
        for (int i = 0; i < dialog.modeBox()->count(); ++i)
            modes << dialog.modeBox()->itemText(i);
        QCOMPARE(modes, (QStringList{QStringLiteral("Laufschrift"), QStringLiteral("Buchstaben"),
                                     QStringLiteral("Stehend")}));
        QCOMPARE(dialog.modeBox()->currentText(), QStringLiteral("Laufschrift"));
        QCOMPARE(dialog.timeBox()->value(), 100);
        QCOMPARE(dialog.timeBox()->minimum(), 80);
        QCOMPARE(dialog.timeBox()->maximum(), 60000);
        QCOMPARE(dialog.insertButton()->text(), QStringLiteral("Einfügen"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Abbrechen"));
        QVERIFY(!dialog.insertButton()->isEnabled());
        QCOMPARE(dialog.countLabel()->text(), QStringLiteral("0 Bilder"));
        // Nothing typed is no fault yet.
        QCOMPARE(dialog.messageLabel()->text(), QString());
        // -1 stands for no frame shown; 0 would be the first frame.
        QCOMPARE(dialog.preview()->shownFrame(), -1);
    }

    // The frames follow the text, the way and the time as they change.
    void framesFollowTextWayAndTime_data()
    {
        // Scrolling "Hi" takes its 9 columns plus 11, so 20 frames. The long row fits the same
        // sum: 300 letters of 5 columns with 299 gaps are 1799 columns, and 1799 + 11 = 1810,
        // which also shows the dot between thousands. Buchstaben gives the space a frame too,
        // hence 4 for "Ab c". The times 80 and 60000 are the two ends of the time box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("timeMs");
        QTest::addColumn<QString>("count");
        // "Hi": 5 + 1 + 3 columns.
        QTest::newRow("Laufschrift")
            << QStringLiteral("Hi") << Mode::Scroll << 100 << QStringLiteral("20 Bilder");
        QTest::newRow("Buchstaben")
            << QStringLiteral("Ab c") << Mode::Letters << 250 << QStringLiteral("4 Bilder");
        QTest::newRow("Stehend") << QStringLiteral("Hi") << Mode::Still << 80
                                 << QStringLiteral("1 Bild");
        QTest::newRow("a long text") << QString(300, QLatin1Char('m')) << Mode::Scroll << 60000
                                     << QStringLiteral("1.810 Bilder");
    }
    void framesFollowTextWayAndTime()
    {
        QFETCH(QString, typed);
        QFETCH(Mode, mode);
        QFETCH(int, timeMs);
        QFETCH(QString, count);
        TextDialog dialog(0);
        dialog.show();
        type(dialog.textLine(), typed);
        chooseMode(dialog, mode);
        dialog.timeBox()->setValue(timeMs);
        // The frames are checked against a direct call with the same three values, so this test
        // covers the dialog passing them on; the count text comes from the table instead and is
        // not derived from the result.
        const TextFrames::Result expected = TextFrames::make(typed, mode, timeMs);
        QCOMPARE(dialog.frames(), expected.frames);
        QCOMPARE(timesOf(dialog.frames()), QList<int>(expected.frames.size(), timeMs));
        QCOMPARE(dialog.countLabel()->text(), count);
        QVERIFY(dialog.insertButton()->isEnabled());
        QCOMPARE(dialog.messageLabel()->text(), QString());
        QCOMPARE(dialog.preview()->frames(), dialog.frames());
    }

    void refusalsCloseEinfuegenAndSayWhy_data()
    {
        // Column "said" holds just a piece of the message, enough to tell the reasons apart. With
        // 9999 frames there, "ab" would make 10001, one over the limit. The 2001 dots are one over
        // the text limit, while their count alone stays far below 10000 frames.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("framesAlready");
        QTest::addColumn<QString>("said");
        QTest::newRow("Stehend too wide")
            << QStringLiteral("Hallo Welt") << Mode::Still << 0 << QStringLiteral("„Laufschrift“");
        QTest::newRow("only spaces")
            << QStringLiteral("   ") << Mode::Scroll << 0 << QStringLiteral("leer");
        QTest::newRow("too many frames for the sequence")
            << QStringLiteral("ab") << Mode::Letters << 9999 << QStringLiteral("10.000 Bilder");
        QTest::newRow("too long") << QString(2001, QLatin1Char('.')) << Mode::Letters << 0
                                  << QStringLiteral("2.000 Zeichen");
    }
    void refusalsCloseEinfuegenAndSayWhy()
    {
        QFETCH(QString, typed);
        QFETCH(Mode, mode);
        QFETCH(int, framesAlready);
        QFETCH(QString, said);
        TextDialog dialog(framesAlready);
        chooseMode(dialog, mode);
        dialog.textLine()->setText(typed);
        QVERIFY(!dialog.insertButton()->isEnabled());
        QVERIFY(dialog.frames().isEmpty());
        QVERIFY2(dialog.messageLabel()->text().contains(said),
                 qPrintable(dialog.messageLabel()->text()));
        QCOMPARE(dialog.countLabel()->text(), QStringLiteral("0 Bilder"));
        QCOMPARE(dialog.preview()->shownFrame(), -1);
        // Return does not insert what is refused.
        dialog.show();
        QTest::keyClick(dialog.textLine(), Qt::Key_Return);
        // Rejected is 0, which is also the result of a dialog that was never closed, so it only
        // rules out acceptance. That the dialog is still visible shows that Return did not close
        // it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isVisible());
    }

    void missingCharactersAreNamedAndStillMade()
    {
        TextDialog dialog(0);
        type(dialog.textLine(), QStringLiteral("Grüße ✓"));
        QVERIFY(dialog.insertButton()->isEnabled());
        // The message line serves for a hint as well as for a refusal: here it is filled while
        // "Einfügen" stays enabled. Only the beginning is compared, and "ü" and "ß" are not named
        // ahead of "✓".
        QVERIFY2(dialog.messageLabel()->text().startsWith(
                     QStringLiteral("Für diese Zeichen gibt es kein Bild: „✓“ (U+2713)")),
                 qPrintable(dialog.messageLabel()->text()));
    }

    // The preview shows the frame in the frame pictures' colours, and
    // moves on after the frame's time.
    void previewPlaysTheFrames()
    {
        TextDialog dialog(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        chooseMode(dialog, Mode::Still);
        dialog.textLine()->setText(QStringLiteral("I"));
        const QImage shown = dialog.preview()->grab().toImage();
        // The board is 12 columns by 10 rows of square cells, as large as fit, with the rest split
        // evenly as a margin. Sizes are taken from the grabbed image and not from the widget, so
        // they are in the same pixels as the lookup below. Columns and rows count from 1, and the
        // sample is the middle of a cell, clear of its edges.
        const int led = std::min(shown.width() / 12, shown.height() / 10);
        const QPoint origin((shown.width() - 12 * led) / 2, (shown.height() - 10 * led) / 2);
        const auto colourAt = [&](int column, int row) {
            return QColor(shown.pixel(
                origin + QPoint((column - 1) * led + led / 2, (row - 1) * led + led / 2)));
        };
        // "I" is three columns, centred on board columns 6 to 8; row 2 is
        // its top bar.
        QCOMPARE(colourAt(6, 2), QColor(255, 0, 0));
        // Column 7 is the stem of the letter. The two dark red cells after it are unlit ones:
        // column 5 just left of the top bar, and row 10 below the letter.
        QCOMPARE(colourAt(7, 5), QColor(255, 0, 0));
        QCOMPARE(colourAt(5, 2), QColor(64, 0, 0));
        QCOMPARE(colourAt(7, 10), QColor(64, 0, 0));

        chooseMode(dialog, Mode::Scroll);
        dialog.timeBox()->setValue(80);
        // No events are processed between the change and this check, so the preview's timer cannot
        // have moved it on: new frames start at the first. "I" scrolls in 3 + 11 = 14 frames, at
        // 80 ms about 1.1 seconds a round, well within both timeouts.
        QCOMPARE(dialog.preview()->shownFrame(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.preview()->shownFrame() > 0, 10000);
        // It runs round: back to the first frame after the last.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.preview()->shownFrame(), 0, 20000);
    }

    // Ctrl+T in "Ablauf" opens the dialog; "Einfügen" puts the frames after
    // the last selected frame, or at the end, as one undo step.
    void einfuegenPutsTheFramesIntoTheSequence_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("times");
        QTest::newRow("after the last selected, by key")
            << true << QList<int>{0, 1} << QList<int>{1000, 1001, 90, 90, 90, 1002};
        QTest::newRow("at the end, none selected, by button")
            << false << QList<int>{} << QList<int>{1000, 1001, 1002, 90, 90, 90};
    }
    void einfuegenPutsTheFramesIntoTheSequence()
    {
        QFETCH(bool, byKey);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, times);
        // The form stays in a local until the test ends, since the window is reached through an
        // editor that is a child of it.
        auto form = shownForm1();
        SequenceWindow &window = openedWindow(*form);
        window.document()->open({}, sequenceOf(3));
        window.selectRows(selected);
        if (byKey) {
            window.strip()->setFocus();
            QTest::keyClick(window.strip(), Qt::Key_T, Qt::ControlModifier);
        } else {
            QCOMPARE(window.button(Action::InsertText)->text(), QStringLiteral("Text …"));
            click(window.button(Action::InsertText));
        }
        // The dialog is found as a child of the window after the click has returned, so opening it
        // does not block; being window modal, it still holds off input to "Ablauf".
        TextDialog *dialog = window.findChild<TextDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        type(dialog->textLine(), QStringLiteral("Ä b"));
        chooseMode(*dialog, Mode::Letters);
        dialog->timeBox()->setValue(90);
        // Copied before the click, because the dialog, and the pointer to it, are gone once it has
        // closed.
        const QList<SequenceFrame> made = dialog->frames();
        click(dialog->insertButton());
        QTRY_VERIFY(!window.findChild<TextDialog *>());

        QCOMPARE(timesOf(window.document()->sequence().frames), times);
        // The first 90 marks where the insertion began: 2 when rows 0 and 1 were selected, 3 when
        // it went to the end. The three new frames must then be the selected rows.
        const int at = int(times.indexOf(90));
        QCOMPARE(window.document()->sequence().frames.mid(at, 3), made);
        QCOMPARE(window.selectedRows(), (QList<int>{at, at + 1, at + 2}));
        SequenceDocument *history = window.document();
        QCOMPARE(history->undoName(), QStringLiteral("Text einfügen"));
        history->undo();
        QCOMPARE(window.document()->sequence(), sequenceOf(3));
        // Undo brings back the selection from before the insertion along with the frames.
        QCOMPARE(window.selectedRows(), selected);
        history->redo();
        QCOMPARE(timesOf(window.document()->sequence().frames), times);
        // After the redo the document holds a change again, so it is marked saved before the form
        // is torn down.
        window.document()->markSaved();
    }

    void abbrechenChangesNothing()
    {
        auto form = shownForm1();
        SequenceWindow &window = openedWindow(*form);
        window.document()->open({}, sequenceOf(2));
        window.action(Action::InsertText)->trigger();
        TextDialog *dialog = window.findChild<TextDialog *>();
        QVERIFY(dialog);
        dialog->textLine()->setText(QStringLiteral("Hallo"));
        QTest::keyClick(dialog->textLine(), Qt::Key_Escape);
        QTRY_VERIFY(!window.findChild<TextDialog *>());
        QCOMPARE(window.document()->sequence(), sequenceOf(2));
        QCOMPARE(window.document()->stepCount(), 1); // the opening alone
    }

    // The limit counts the frames already in the sequence.
    void theLimitCountsTheFramesThere()
    {
        auto form = shownForm1();
        SequenceWindow &window = openedWindow(*form);
        // 9998 + 2 is exactly 10000 and still allowed; the third letter makes 10001 and closes
        // "Einfügen". Here the count comes from the window's document, not from a number given by
        // the test.
        window.document()->open({}, sequenceOf(9998));
        window.action(Action::InsertText)->trigger();
        TextDialog *dialog = window.findChild<TextDialog *>();
        QVERIFY(dialog);
        chooseMode(*dialog, Mode::Letters);
        dialog->textLine()->setText(QStringLiteral("ab"));
        QVERIFY(dialog->insertButton()->isEnabled());
        dialog->textLine()->setText(QStringLiteral("abc"));
        QVERIFY(!dialog->insertButton()->isEnabled());
        dialog->reject();
        QTRY_VERIFY(!window.findChild<TextDialog *>());
        window.document()->markSaved();
    }

    // Runs after the test's locals, the form among them, are destroyed, so the directory is
    // removed only when they no longer use it.
    void cleanup() { m_home.reset(); }

private:
    // showWindow() has to come first, as the result of existingWindow() is dereferenced at once. A
    // window not exposed in time gives only a warning: QVERIFY returns without a value and cannot
    // stand in a function that returns a reference.
    SequenceWindow &openedWindow(Form1 &form)
    {
        auto *editor = form.findChild<SequenceEditor *>();
        editor->showWindow();
        SequenceWindow &window = *editor->existingWindow();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("Ablauf was not exposed");
        return window;
    }

    std::unique_ptr<QTemporaryDir> m_home;
};

// Supplies main() with a QApplication, which the widgets need. The .moc file below it is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TextDialogTest)
#include "tst_text_dialog.moc"
