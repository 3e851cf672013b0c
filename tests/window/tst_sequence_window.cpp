// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The sequence window "Ablauf" beside the editor, built as the program
// builds it: its buttons and keys, its own undo, its titles, showing frames
// in the editor's grid as one step of the editor's history, and the
// questions before unsaved frames are lost.

#include "app/create_form1.h"
#include "commands/pattern_file_commands.h"
#include "commands/sequence_editor.h"
#include "commands/sequence_file_commands.h"
#include "editor/pattern_history.h"
#include "export/source_code.h"
#include "export/source_name.h"
#include "files/pattern_file.h"
#include "files/recent_files.h"
#include "form1_fixture.h"
#include "modal_answerer.h"
#include "own_settings.h"
#include "sample_patterns.h"
#include "sequence/frame_limit.h"
#include "sequence/sequence_file.h"
#include "test_files.h"
#include "window/frame_strip.h"
#include "window/recent_files_menu.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Form1Fixture;
using Action = SequenceWindow::Action;

namespace {

// A frame's first two bytes: the low and high byte of column 1.
QList<int> firstColumns(const SequenceDocument &model)
{
    // The second byte weighs 256, so LED 10, bit 9 of column 1, comes back as 0 + 256 * 2 = 512.
    // LEDs in other columns do not show up here: two frames that differ just there read the same.
    QList<int> values;
    for (const SequenceFrame &frame : model.sequence().frames)
        values << frame.bytes[0] + 256 * frame.bytes[1];
    return values;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each row of its table, so
// a test starts with a new form, a new answerer and an empty folder. Tests put answers into
// m_answerer first and then act, because a modal dialog would otherwise hold up the call that
// opened it.
class SequenceWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void madeOnFirstUseAndOpenedByKeyAnywhere();
    void openedFromTheGridMenuEntry();
    void buttonsAndKeysEditTheFrames_data();
    void buttonsAndKeysEditTheFrames();
    void ownUndoOverEveryChange();
    void undoKeysInsideTheTimeBoxAreTheBoxes();
    void timeBoxEditsTheSelectedFramesAsOneStep();
    void titleFollowsFileAndChanges();
    void dragInTheStripMovesFrames();
    void browsingFramesIsOneStepOfTheEditorsHistory();
    void accessibleNames();
    void saveAndOpenAppendTheExtension();
    void aBrokenFileNamesItsLineAndChangesNothing();
    void sequenceFileFromTheCommandLineOpensTheWindow();
    void droppedPatternFilesAddFramesInNaturalOrder();
    void framesSavedAsPatternFiles();
    void programLinesOnTheClipboard();
    void sourceCodeSavedInTheFormOfTheNameOrTheType_data();
    void sourceCodeSavedInTheFormOfTheNameOrTheType();
    void sourceCodeThatCannotBeWrittenIsToldAndChangesNothing();
    void closingTheEditorAsksPatternThenSequence_data();
    void closingTheEditorAsksPatternThenSequence();
    void closingTheSequenceWindowAloneAsksAndKeepsTheEditor();

    void noWayOfAddingGoesBeyondTheLimit_data();
    void noWayOfAddingGoesBeyondTheLimit();
    void aSequenceAtTheLimitSavesAndOpensAgain();
    void nearlySequencesAreRefusedWhereverTheyAreChosen_data();
    void nearlySequencesAreRefusedWhereverTheyAreChosen();
    void aSequenceAmongDroppedPatternsAddsNothing();
    void openingSelectsNoFrameSoTheFirstClickShowsOne();
    void framesDialogNamesItsFieldAndAsksAboutFirstAndLast();
    void framesSaveAsksNothingAboutTheNameChosen_data();
    void framesSaveAsksNothingAboutTheNameChosen();

private:
    // Opens a sequence of `frameCount` frames (frame k holds k in its first
    // byte) from a file, as "Öffnen …" does.
    void openFrames(SequenceWindow &window, int frameCount);
    // The window belongs to the present m_form. A reference got here must not be used after
    // cleanup(), which destroys that form.
    SequenceWindow &openSequenceWindow();
    // Looked up anew on each call, so it follows m_form when a test replaces it. The result is not
    // checked for null: call it only between init() and cleanup().
    SequenceEditor &editor() { return *m_form->findChild<SequenceEditor *>(); }
    void recordGridWith(std::initializer_list<int> leds);

    std::unique_ptr<Form1> m_form;
    std::unique_ptr<ModalAnswerer> m_answerer;
    // Not reset in cleanup(): the next init() puts a new folder in its place, and the old
    // QTemporaryDir then removes its directory from the disk.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void SequenceWindowTest::init()
{
    // The folder comes first because HOME is pointed at it, and HOME has to be set before the form
    // is made: whatever is looked up under the home directory then lands in the test's own folder
    // and not in the user's.
    m_folder = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(m_folder->path()));
    m_form = shownForm1();
    m_answerer = std::make_unique<ModalAnswerer>();
}

void SequenceWindowTest::cleanup()
{
    // A dialog that no test prepared an answer for fails the test here, even if its own checks
    // passed. That is how tests expecting silence are checked without a line of their own. On
    // failure the macro returns at once, and the next init() replaces the objects left over.
    QVERIFY2(m_answerer->unexpected().isEmpty(), qPrintable(m_answerer->unexpected().join(u',')));
    m_answerer.reset();
    // Destroyed, not closed: nothing asks.
    m_form.reset();
}

SequenceWindow &SequenceWindowTest::openSequenceWindow()
{
    // Makes the window on the first call and shows the same one again later, so existingWindow()
    // may be dereferenced on the next line.
    editor().showWindow();
    SequenceWindow &window = *editor().existingWindow();
    // A warning and not QVERIFY: that macro leaves the function with a bare return, which one that
    // returns a reference cannot have.
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("Ablauf was not exposed");
    return window;
}

// Switches the grid to exactly `leds` and records it as a frame.
void SequenceWindowTest::recordGridWith(std::initializer_list<int> leds)
{
    // Starts with all LEDs off, so nothing of the previous grid gets into the frame. LEDs count
    // from 1 and the array from 0: LED 10 sets pattern[9].
    Pattern pattern{};
    for (int led : leds)
        pattern[std::size_t(led - 1)] = true;
    // Setting the document's grid directly adds no step to the editor's history, which
    // ownUndoOverEveryChange() relies on. It does leave the editor's pattern unsaved, so a test
    // that closes the form afterwards is asked about the pattern too.
    m_form->document().setGrid(pattern);
    // The window must have been opened before, as its action does the recording. The new frame
    // goes behind the selected one and is then selected itself, so calls in a row append in their
    // order.
    editor().existingWindow()->action(Action::Record)->trigger();
}

void SequenceWindowTest::madeOnFirstUseAndOpenedByKeyAnywhere()
{
    // The counterpart to the check after the key: the window must not exist yet, or the test could
    // not tell that the key made it.
    QVERIFY(!editor().existingWindow());
    QVERIFY(m_form->findChildren<SequenceWindow *>().isEmpty());
    // In a text box too: no text box uses the key.
    m_form->activateWindow();
    // The key is sent to a box that holds text, the hardest place for a window-wide shortcut. The
    // box must still read "3" afterwards, so the key neither typed nor deleted anything in it.
    m_form->portBox()->setFocus();
    QTest::keyClick(m_form->portBox(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    SequenceWindow *window = editor().existingWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Ablauf"));
    QCOMPARE(m_form->portBox()->text(), QStringLiteral("3"));
    QCOMPARE(window->timeBox()->minimum(), 80);
    QCOMPARE(window->timeBox()->maximum(), 60000);
    QCOMPARE(window->timeBox()->value(), 500);
    QStringList modes;
    for (int i = 0; i < window->modeBox()->count(); ++i)
        modes << window->modeBox()->itemText(i);
    // The order counts as well as the words: other tests choose a mode by its index, 0 for
    // "Einmal", 1 for "Wiederholen" and 2 for "Hin und zurück".
    QCOMPARE(modes, (QStringList{QStringLiteral("Einmal"), QStringLiteral("Wiederholen"),
                                 QStringLiteral("Hin und zurück")}));
}

void SequenceWindowTest::openedFromTheGridMenuEntry()
{
    QAction *entry = editor().openWindowAction();
    QCOMPARE(entry->text(), QStringLiteral("Ablauf …"));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    entry->trigger();
    QVERIFY(editor().existingWindow() && editor().existingWindow()->isVisible());
}

void SequenceWindowTest::buttonsAndKeysEditTheFrames_data()
{
    // Selections are rows counted from 0, frames are words in which LED n of column 1 is worth 2
    // to the power n - 1. Each row is run twice by the test, once with the button and once with
    // the key.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QList<int>>("selectedBefore");
    QTest::addColumn<QList<int>>("frames"); // first column's word of each frame after it
    QTest::addColumn<QList<int>>("selectedAfter");
    // Frames before: LED 1, LED 2, LED 3 (words 1, 2, 4); the grid shows LED 10 (512).
    QTest::newRow("Aufnehmen after the selected")
        << Action::Record << QKeySequence(Qt::Key_Insert) << QList<int>{0}
        << QList<int>{1, 512, 2, 4} << QList<int>{1};
    QTest::newRow("Ersetzen") << Action::Replace << QKeySequence(Qt::CTRL | Qt::Key_R)
                              << QList<int>{1} << QList<int>{1, 512, 4} << QList<int>{1};
    // The copies go in as one block behind the last selected frame, not each beside its original:
    // rows 0 and 1 of 1, 2, 4 give 1, 2, 1, 2, 4, and the copies in rows 2 and 3 become the
    // selection.
    QTest::newRow("Duplizieren") << Action::Duplicate << QKeySequence(Qt::CTRL | Qt::Key_D)
                                 << QList<int>{0, 1} << QList<int>{1, 2, 1, 2, 4}
                                 << QList<int>{2, 3};
    // The frame that moves up into the gap is selected next: without row 1 the word 4 stands
    // there, so row 1 stays selected and the key can be pressed again.
    QTest::newRow("Löschen") << Action::Remove << QKeySequence(Qt::Key_Delete) << QList<int>{1}
                             << QList<int>{1, 4} << QList<int>{1};
    // Nothing moves up behind the last frame, so the selection falls back to the new last row,
    // from 2 to 1.
    QTest::newRow("Löschen the last") << Action::Remove << QKeySequence(Qt::Key_Delete)
                                      << QList<int>{2} << QList<int>{1, 2} << QList<int>{1};
    QTest::newRow("Nach links") << Action::MoveLeft << QKeySequence(Qt::CTRL | Qt::Key_Left)
                                << QList<int>{2} << QList<int>{1, 4, 2} << QList<int>{1};
    // A block that touches the edge stays as it is. Moving row 1 alone past row 0 would turn the
    // order of the two selected frames round.
    QTest::newRow("Nach links at the edge")
        << Action::MoveLeft << QKeySequence(Qt::CTRL | Qt::Key_Left) << QList<int>{0, 1}
        << QList<int>{1, 2, 4} << QList<int>{0, 1};
    // The selected frames move as a block and keep their order: the word 4 behind them jumps to
    // the front, and the selection goes along from rows 0 and 1 to rows 1 and 2.
    QTest::newRow("Nach rechts") << Action::MoveRight << QKeySequence(Qt::CTRL | Qt::Key_Right)
                                 << QList<int>{0, 1} << QList<int>{4, 1, 2} << QList<int>{1, 2};
}

void SequenceWindowTest::buttonsAndKeysEditTheFrames()
{
    QFETCH(Action, action);
    QFETCH(QKeySequence, key);
    QFETCH(QList<int>, selectedBefore);
    QFETCH(QList<int>, frames);
    QFETCH(QList<int>, selectedAfter);
    for (bool byKey : {false, true}) {
        if (byKey) {
            // Qt Test calls these two between table rows but not within one, so the second round
            // calls them itself to start from a new form. The window reference is taken inside the
            // loop for the same reason.
            cleanup();
            init();
        }
        SequenceWindow &window = openSequenceWindow();
        recordGridWith({1});
        recordGridWith({2});
        recordGridWith({3});
        QCOMPARE(firstColumns(*window.document()), (QList<int>{1, 2, 4}));
        // Records a fourth, empty frame that the next line takes out again, so the three frames
        // checked above are what the action finds.
        recordGridWith({});
        window.document()->remove({3});
        m_form->document().setGrid([] {
            Pattern p{};
            p[9] = true;
            return p;
        }());
        // Recording left a selection of its own, so the row's selection is set last. It must leave
        // the grid alone: LED 10 set above has to be still lit, or "Aufnehmen" and "Ersetzen"
        // would not give 512.
        window.selectRows(selectedBefore);
        if (byKey) {
            // Delete and the arrow keys mean something else inside a text box, so the focus is put
            // on the strip before the key is sent to the window.
            window.strip()->setFocus();
            QTest::keySequence(&window, key);
        } else {
            click(window.button(action));
        }
        QCOMPARE(firstColumns(*window.document()), frames);
        QCOMPARE(window.selectedRows(), selectedAfter);
        QCOMPARE(window.button(action)->text(), window.action(action)->text());
    }
}

void SequenceWindowTest::ownUndoOverEveryChange()
{
    // Four steps are made: two frames recorded, one removed, the mode changed. The keys then go
    // two steps back and two forward, and at the end four undos must reach the empty start.
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    recordGridWith({2});
    window.selectRows({0});
    click(window.button(Action::Remove));
    window.modeBox()->setCurrentIndex(2);
    QCOMPARE(firstColumns(*window.document()), QList<int>{2});
    window.strip()->setFocus();
    QTest::keyClick(window.strip(), Qt::Key_Z, Qt::ControlModifier);
    // The mode was the last change, so the first undo takes back just that and leaves the frames.
    // The box has to follow the document, which the next line checks.
    QCOMPARE(window.document()->sequence().mode, PlayMode::Once);
    QCOMPARE(window.modeBox()->currentText(), QStringLiteral("Einmal"));
    QTest::keyClick(window.strip(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(firstColumns(*window.document()), (QList<int>{1, 2}));
    // Undo brings back the selection along with the frames: row 0 was selected when it was
    // removed, and it is selected again.
    QCOMPARE(window.selectedRows(), QList<int>{0});
    QTest::keyClick(window.strip(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(firstColumns(*window.document()), QList<int>{2});
    // Ctrl+Y redid the removal above; Ctrl+Shift+Z is the second key for the same action and
    // redoes the mode.
    QTest::keyClick(window.strip(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.document()->sequence().mode, PlayMode::BackAndForth);
    // Back to the start, and the editor's history saw none of it.
    for (int i = 0; i < 4; ++i)
        window.action(Action::Undo)->trigger();
    QCOMPARE(window.document()->frameCount(), 0);
    QVERIFY(!window.action(Action::Undo)->isEnabled());
    // Both histories answer to the same keys, so an undo that went to the wrong one would show
    // here. Zero also needs the recordings to have set the grid without a step in the editor's
    // history.
    QCOMPARE(m_form->findChild<PatternHistory *>()->undoCount(), 0);
}

void SequenceWindowTest::undoKeysInsideTheTimeBoxAreTheBoxes()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    window.selectRows({0});
    // The spin box keeps its text in an inner QLineEdit, which has an undo of its own. The keys
    // are sent there, as they would arrive when a user types.
    QLineEdit *box = window.timeBox()->findChild<QLineEdit *>();
    window.timeBox()->setFocus();
    // Selected so that the digits replace the 500 shown; otherwise they would be put in beside it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("750"));
    // The time is taken over while typing, without Enter and without leaving the box.
    QCOMPARE(window.document()->frame(0).timeMs, 750);
    // Recording the frame can be undone too. If the key reached the window's action instead of the
    // box, the frame count below would drop to 0.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    // The box's typing is undone, not the frame taken in.
    QCOMPARE(window.document()->frameCount(), 1);
    QCOMPARE(window.document()->frame(0).timeMs, 500);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(window.document()->frame(0).timeMs, 750);
    QCOMPARE(window.document()->frameCount(), 1);
}

void SequenceWindowTest::timeBoxEditsTheSelectedFramesAsOneStep()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    recordGridWith({2});
    recordGridWith({3});
    window.selectRows({0, 2});
    // Compared as a difference, since recording the three frames has already added steps.
    const int stepsBefore = window.document()->stepCount();
    window.timeBox()->setValue(1000);
    // A second change of the same selection joins the step of the first. Without that, holding an
    // arrow of the box would fill the undo with steps of little use.
    window.timeBox()->setValue(1200);
    QCOMPARE(window.document()->frame(0).timeMs, 1200);
    QCOMPARE(window.document()->frame(1).timeMs, 500);
    QCOMPARE(window.document()->frame(2).timeMs, 1200);
    QCOMPARE(window.document()->stepCount(), stepsBefore + 1);
    // QSpinBox::setValue() brings a value outside the range to the nearest bound, so 20 becomes
    // 80. This joins the open step too: the one undo below goes from 80 straight back to 500.
    window.timeBox()->setValue(20); // below the range
    QCOMPARE(window.document()->frame(0).timeMs, 80);
    window.action(Action::Undo)->trigger();
    QCOMPARE(window.document()->frame(0).timeMs, 500);
    // Selecting a frame shows its time.
    window.selectRows({1});
    // Set on the document, past the time box. Going to row 0 and back makes the box read the
    // frame's time anew.
    window.document()->setTimes({1}, 3000);
    window.selectRows({0});
    window.selectRows({1});
    QCOMPARE(window.timeBox()->value(), 3000);
    // A new frame takes the time shown.
    window.action(Action::Record)->trigger();
    // Row 1 is selected, so the new frame goes in at row 2 and the frame that was there moves on
    // to row 3.
    QCOMPARE(window.document()->frame(2).timeMs, 3000);
}

void SequenceWindowTest::titleFollowsFileAndChanges()
{
    SequenceWindow &window = openSequenceWindow();
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf"));
    recordGridWith({1});
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf *"));
    // Given without an extension: the title below must show the name the file was really written
    // under.
    const QString path = m_folder->filePath(QStringLiteral("lauf"));
    m_answerer->chooseFile(path);
    // Ctrl+S is for the sequence window here, so the focus is put inside it before the key is
    // sent.
    window.strip()->setFocus();
    QTest::keyClick(window.strip(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf – lauf.LEDA"));
    recordGridWith({2});
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf – lauf.LEDA *"));
    // Contents count: undone to what is saved is saved.
    window.action(Action::Undo)->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf – lauf.LEDA"));
}

void SequenceWindowTest::dragInTheStripMovesFrames()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    recordGridWith({2});
    recordGridWith({3});
    FrameStrip *strip = window.strip();
    // mimeData() hands the object over to the caller. It has to outlive the enter, move and drop
    // events, which hold bare pointers to it.
    std::unique_ptr<QMimeData> dragged(window.model()->mimeData({window.model()->index(0)}));
    // Dropped on the right half of the last frame: to the end.
    const QRect last = strip->visualRect(window.model()->index(2));
    // A quarter of the width to the right of the middle, clearly within the right half, where the
    // drop means behind the frame and not before it.
    const QPoint at = last.center() + QPoint(last.width() / 4, 0);
    // The events are sent by hand, since a real drag runs a loop of its own and needs a pointer.
    // They go to the viewport, where an item view receives its drag events, and in the order Qt
    // sends them: enter, move, drop.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(strip->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, dragged.get(), Qt::LeftButton,
                    {});
    QApplication::sendEvent(strip->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // Row 0 goes behind row 2, so 1, 2, 4 becomes 2, 4, 1. The moved frame stays selected in its
    // new row, and one undo puts all of it back.
    QCOMPARE(firstColumns(*window.document()), (QList<int>{2, 4, 1}));
    QCOMPARE(window.selectedRows(), QList<int>{2});
    window.action(Action::Undo)->trigger();
    QCOMPARE(firstColumns(*window.document()), (QList<int>{1, 2, 4}));
    // Text dragged over the strip is none of its business.
    QMimeData text;
    text.setText(QStringLiteral("1 2 3"));
    QDragEnterEvent foreign(at, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(strip->viewport(), &foreign);
    QVERIFY(!foreign.isAccepted());
}

void SequenceWindowTest::browsingFramesIsOneStepOfTheEditorsHistory()
{
    auto *history = m_form->findChild<PatternHistory *>();
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    recordGridWith({2});
    recordGridWith({3});
    // Clears the LED 3 left by the last recording, so that LED 5 alone is lit when browsing
    // starts. The undo below must come back to exactly this.
    m_form->document().setGrid(Pattern{});
    clickLeds(*m_form, {5});
    const int stepsBefore = history->undoCount();
    // Clicked one after the other, as a user browses.
    for (int row : {0, 1, 2, 1}) {
        const QRect place = window.strip()->visualRect(window.model()->index(row));
        QTest::mouseClick(window.strip()->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(ledsOn(*m_form), QList<int>{row == 2 ? 3 : row + 1});
    }
    QCOMPARE(history->undoCount(), stepsBefore + 1);
    QCOMPARE(history->undoText(), QStringLiteral("Bild zeigen"));
    // The byte list and the lines stay as they were.
    QVERIFY(entries(*m_form).isEmpty());
    // One undo jumps over the whole browsing to the grid before the first click, not to the frame
    // shown before the last one.
    history->undo();
    QCOMPARE(ledsOn(*m_form), QList<int>{5});
    // After another step, browsing is a new step.
    history->redo();
    clickLeds(*m_form, {7});
    // Browsing starts again from no selection, so the click on frame 1 is a change of selection.
    window.selectRows({});
    QTest::mouseClick(window.strip()->viewport(), Qt::LeftButton, {},
                      window.strip()->visualRect(window.model()->index(0)).center());
    // Counted from stepsBefore: the browsing that was redone, the click on LED 7 and the new
    // browsing make three. The step for LED 7 ends the first browsing, so the later click cannot
    // join it.
    QCOMPARE(history->undoCount(), stepsBefore + 3);
}

void SequenceWindowTest::accessibleNames()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    window.selectRows({0});
    // Changes frame 1 and also leaves 750 in the box, from where the second frame takes its time.
    // Both therefore show 750 ms below.
    window.timeBox()->setValue(750);
    recordGridWith({2});
    QCOMPARE(window.strip()->accessibleName(), QStringLiteral("Bilder"));
    // Rows count from 0 and the names from 1. The spoken text is one sentence with the word
    // "Bild", while the text on display is number and time on two lines.
    QCOMPARE(window.model()->index(0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Bild 1, 750 ms"));
    QCOMPARE(window.model()->index(1).data(Qt::DisplayRole).toString(),
             QStringLiteral("2\n750 ms"));
    QCOMPARE(window.timeBox()->accessibleName(), QStringLiteral("Zeit (ms)"));
    QCOMPARE(window.modeBox()->accessibleName(), QStringLiteral("Modus"));
    // In the order of the enum Action, as the loop turns the index into an action. A new action
    // put in between needs its caption at the same place here.
    const QStringList captions{QStringLiteral("Aufnehmen"),
                               QStringLiteral("Ersetzen"),
                               QStringLiteral("Duplizieren"),
                               QStringLiteral("Löschen"),
                               QStringLiteral("Nach links"),
                               QStringLiteral("Nach rechts"),
                               QStringLiteral("Text …"),
                               QStringLiteral("Bild …"),
                               QStringLiteral("Abspielen"),
                               QStringLiteral("Öffnen …"),
                               QStringLiteral("Speichern …"),
                               QStringLiteral("Einzelbilder als .LED speichern"),
                               QStringLiteral("Als Programmzeilen kopieren"),
                               QStringLiteral("Als Quelltext speichern …")};
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton *button = window.button(Action(i));
        QCOMPARE(button->text(), captions.at(i));
        QCOMPARE(button->accessibleName(), captions.at(i));
    }
}

void SequenceWindowTest::saveAndOpenAppendTheExtension()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1, 10});
    window.modeBox()->setCurrentIndex(1);
    m_answerer->chooseFile(m_folder->filePath(QStringLiteral("lauf")));
    click(window.button(Action::Save));
    const QString path = m_folder->filePath(QStringLiteral("lauf.LEDA"));
    // LED 1 is worth 1 in the first byte and LED 10 is worth 2 in the second, hence "1 2" and 22
    // zeros for the rest of the 24 bytes. The 500 before the colon is the frame's time in ms.
    QCOMPARE(contentOf(path),
             QByteArray("Mustergenerator-Ablauf 1\r\nModus: Wiederholen\r\n"
                        "500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"));
    QCOMPARE(m_answerer->seen().last().nameFilters.join(u' ').contains(QStringLiteral("*.LEDA")),
             true);
    // Frames and mode are both changed after saving, so the checks below can hold only if opening
    // replaces both.
    recordGridWith({2});
    window.modeBox()->setCurrentIndex(0);
    m_answerer->chooseFile(path);
    click(window.button(Action::Open));
    QCOMPARE(firstColumns(*window.document()), QList<int>{513});
    QCOMPARE(window.document()->sequence().mode, PlayMode::Repeat);
    QCOMPARE(window.modeBox()->currentText(), QStringLiteral("Wiederholen"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf – lauf.LEDA"));
    // Opening is a step too.
    window.action(Action::Undo)->trigger();
    QCOMPARE(firstColumns(*window.document()), (QList<int>{513, 2}));
    // The undo brings back the two frames but not an unnamed sequence: the file name stays in the
    // title, and the star says that the contents differ from that file.
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf – lauf.LEDA *"));
}

void SequenceWindowTest::aBrokenFileNamesItsLineAndChangesNothing()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    const QString path = m_folder->filePath(QStringLiteral("kaputt.LEDA"));
    QVERIFY(writeFile(path, "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n500: 1 2 3\r\n"));
    m_answerer->chooseFile(path);
    // Answers are used in the order given: first the file dialog, then the message about the file.
    // The two dialogs counted below are these.
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(window.button(Action::Open));
    QCOMPARE(m_answerer->seen().size(), 2);
    QVERIFY2(m_answerer->seen().last().text.contains(QStringLiteral("Zeile 3: ")),
             qPrintable(m_answerer->seen().last().text));
    QCOMPARE(firstColumns(*window.document()), QList<int>{1});
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf *"));
}

void SequenceWindowTest::sequenceFileFromTheCommandLineOpensTheWindow()
{
    const QString path = m_folder->filePath(QStringLiteral("ohne-endung"));
    // The name has no extension and the lines end in LF alone, so the file can be known by its
    // first line. The literal is split after \xBC because the "c" that follows is a hex digit and
    // would be read as part of the escape.
    QVERIFY(writeFile(path, "Mustergenerator-Ablauf 1\nModus: Hin und zur\xC3\xBC"
                            "ck\n"
                            "200: 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"));
    auto form = createForm1(QFile::encodeName(path));
    form->show();
    auto *sequences = form->findChild<SequenceEditor *>();
    // Waits with the event loop running, as the window need not be open yet when the form is
    // shown.
    QTRY_VERIFY(sequences->existingWindow() && sequences->existingWindow()->isVisible());
    SequenceWindow &window = *sequences->existingWindow();
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf – ohne-endung"));
    QCOMPARE(window.document()->frame(0).timeMs, 200);
    QCOMPARE(window.document()->sequence().mode, PlayMode::BackAndForth);
    // The editor's list stays empty: a sequence is no pattern.
    QVERIFY(form->document().entries().isEmpty());
    // And the same file dropped on the editor.
    window.document()->undo();
    // Sent from m_form, not from the form made above: its sequence window does not exist yet, so
    // this also shows that a dropped sequence makes it.
    emit m_form->patternFileDropped(QFile::encodeName(path));
    QTRY_VERIFY(editor().existingWindow());
    QCOMPARE(editor().existingWindow()->document()->frameCount(), 1);
    QVERIFY(entries(*m_form).isEmpty());
}

void SequenceWindowTest::droppedPatternFilesAddFramesInNaturalOrder()
{
    SequenceWindow &window = openSequenceWindow();
    QList<QUrl> urls;
    // Listed out of order on purpose. Sorted as text, bild10 would come before bild2; in natural
    // order the numbers count, which gives 1, 2, 10.
    for (int n : {10, 2, 1}) {
        const QString path = m_folder->filePath(QStringLiteral("bild%1.LED").arg(n));
        // bildN holds N in column 1, as " N" in the pattern format.
        QVERIFY(writeFile(path, " " + QByteArray::number(n) + "\r\n 0\r\n"));
        urls << QUrl::fromLocalFile(path);
    }
    QMimeData files;
    files.setUrls(urls);
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &drop);
    // Waits because the frames need not be there as soon as the drop event returns. Each takes the
    // 500 ms shown in the time box.
    QTRY_COMPARE(firstColumns(*window.document()), (QList<int>{1, 2, 10}));
    QCOMPARE(window.document()->frame(0).timeMs, 500);
    // A file that cannot be read adds nothing.
    files.setUrls(
        {QUrl::fromLocalFile(m_folder->filePath(QStringLiteral("fehlt.LED"))), urls.first()});
    m_answerer->clickMessageBox(QMessageBox::Ok);
    QDragEnterEvent enterAgain(at, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enterAgain);
    QDropEvent failing(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &failing);
    // Waits until the message has been answered. Without it the count below could be checked
    // before the files were even tried, and would hold for no reason.
    QTRY_COMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(window.document()->frameCount(), 3);
}

void SequenceWindowTest::framesSavedAsPatternFiles()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    recordGridWith({2, 9});
    const QString name = m_folder->filePath(QStringLiteral("bild"));
    // Chosen with the extension here and without it further down. Both must lead to the same
    // names, with the number put before ".LED".
    m_answerer->chooseFile(name + QStringLiteral(".LED"));
    click(window.button(Action::SaveFrames));
    // A pattern file has one line for each of the 24 bytes: " 1" for LED 1, one " 0" and the 22
    // added by the lambda.
    QCOMPARE(
        contentOf(name + QStringLiteral("-001.LED")), QByteArray(" 1\r\n 0\r\n") + [] {
            QByteArray rest;
            for (int i = 0; i < 22; ++i)
                rest += " 0\r\n";
            return rest;
        }());
    // LED 2 is worth 2 in the first byte. LED 9 is the lowest bit of the second byte, so it stands
    // there as 1.
    QVERIFY(contentOf(name + QStringLiteral("-002.LED")).startsWith(" 2\r\n 1\r\n 0\r\n"));
    QVERIFY(!QFile::exists(name + QStringLiteral("-003.LED")));
    // Once more: one question for the files there, "Nein" writes none.
    recordGridWith({3});
    m_answerer->chooseFile(name);
    m_answerer->clickMessageBox(QMessageBox::No);
    click(window.button(Action::SaveFrames));
    QVERIFY(m_answerer->seen().last().text.startsWith(QStringLiteral("2 der 3 Dateien")));
    // The third file did not exist and stood in nobody's way, but "Nein" is meant for the whole
    // set, so it is not written either.
    QVERIFY(!QFile::exists(name + QStringLiteral("-003.LED")));
    // Numbers are filled up to three digits and grow beyond that where they must, so the last of
    // the largest sequence still has its full number.
    QCOMPARE(framePatternPaths(QStringLiteral("a"), 10000).last(), QStringLiteral("a-10000.LED"));
    QCOMPARE(framePatternPaths(QStringLiteral("a"), 5).first(), QStringLiteral("a-001.LED"));
}

void SequenceWindowTest::programLinesOnTheClipboard()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1, 10});
    recordGridWith({120});
    click(window.button(Action::CopyLines));
    const QString copied = QGuiApplication::clipboard()->text();
    // Lines end in CRLF and a blank line parts the frames, so splitting at a double CRLF gives one
    // piece for each frame.
    const QStringList frames = copied.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(frames.size(), 2);
    // LEDs 1 and 10 are 1 + 512 = 513 in column 1.
    QVERIFY(frames.at(0).startsWith(QStringLiteral("Leds(1) = 513\r\nLeds(2) = 0\r\n")));
    // Ten LEDs make a column, so LED 120 is the tenth of column 12, worth 512. Nothing follows it:
    // the last line has no line end.
    QVERIFY(frames.at(1).endsWith(QStringLiteral("Leds(12) = 512")));
    // Twelve columns give twelve lines, with 11 line ends between them.
    QCOMPARE(frames.at(0).count(QStringLiteral("\r\n")), 11);
}

// Lets the enum be a cell of the test table: QTest::addColumn() and QFETCH keep their values by
// metatype.
Q_DECLARE_METATYPE(SourceForm)

void SequenceWindowTest::sourceCodeSavedInTheFormOfTheNameOrTheType_data()
{
    // The filter is an index into sourceFilters(): 0 for the C header, 1 for the Arduino sketch, 2
    // for the MicroPython module. The rows with a typed ending choose another type on purpose, so
    // that following the filter would fail them.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter"); // of sourceFilters()
    QTest::addColumn<QString>("written");
    QTest::addColumn<SourceForm>("form");
    // A typed ending decides, whatever type is chosen.
    QTest::newRow(".h typed, sketch chosen")
        << "Herz groß.h" << 1 << "Herz groß.h" << SourceForm::CHeader;
    QTest::newRow(".ino typed, header chosen")
        << "herz.ino" << 0 << "herz.ino" << SourceForm::Arduino;
    QTest::newRow(".py typed, sketch chosen")
        << "herz.py" << 1 << "herz.py" << SourceForm::MicroPython;
    // Upper or lower case does not matter for telling the form, and the ending stays as it was
    // typed.
    QTest::newRow(".INO typed") << "herz.INO" << 2 << "herz.INO" << SourceForm::Arduino;
    // Otherwise the chosen type does, and its ending is appended.
    QTest::newRow("header chosen") << "herz" << 0 << "herz.h" << SourceForm::CHeader;
    QTest::newRow("sketch chosen") << "herz" << 1 << "herz.ino" << SourceForm::Arduino;
    QTest::newRow("module chosen") << "herz" << 2 << "herz.py" << SourceForm::MicroPython;
    // An ending that stands for no form counts as part of the name, so the chosen type's ending is
    // put behind it: herz.txt becomes herz.txt.py.
    QTest::newRow("another ending") << "herz.txt" << 2 << "herz.txt.py" << SourceForm::MicroPython;
}

void SequenceWindowTest::sourceCodeSavedInTheFormOfTheNameOrTheType()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(SourceForm, form);
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1, 10});
    recordGridWith({120});
    window.modeBox()->setCurrentIndex(2);
    const QString title = window.windowTitle();
    m_answerer->chooseFileOfType(m_folder->filePath(typed), sourceFilters().at(filter));
    click(window.button(Action::SaveSource));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    const SeenDialog &dialog = m_answerer->seen().last();
    QVERIFY(dialog.forSaving);
    QCOMPARE(dialog.nameFilters, (QStringList{QStringLiteral("C-Header (*.h)"),
                                              QStringLiteral("Arduino-Sketch (*.ino)"),
                                              QStringLiteral("MicroPython-Modul (*.py)")}));
    // The dialog opens with the header type chosen. The answerer then picks the row's own type, as
    // a user would.
    QCOMPARE(dialog.selectedNameFilter, dialog.nameFilters.first());
    const QString path = m_folder->filePath(written);
    // The expected text comes from the same function the program exports with. So this checks
    // which form and which name were chosen and that the bytes reach the file whole, not the
    // source text itself.
    QCOMPARE(contentOf(path),
             sourceCode(window.document()->sequence(), sourceIdentifier(path), form));
    // Exactly one file may be there. A second one under the name as typed, or a sequence file
    // written along the way, would show up here.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{written});
    // The sequence is no more saved than before, and no file of its own.
    QCOMPARE(window.windowTitle(), title);
    QVERIFY(window.document()->isModified());
    QVERIFY(window.document()->filePath().isEmpty());

    // The completed name is asked about before it is replaced: "Nein"
    // leaves it as it was.
    QVERIFY(writeFile(path, "alt"));
    m_answerer->chooseFileOfType(m_folder->filePath(typed), sourceFilters().at(filter));
    m_answerer->clickMessageBox(QMessageBox::No);
    click(window.button(Action::SaveSource));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(contentOf(path), QByteArray("alt"));
}

void SequenceWindowTest::sourceCodeThatCannotBeWrittenIsToldAndChangesNothing()
{
    SequenceWindow &window = openSequenceWindow();
    // No frames: nothing to write, told before any dialog.
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(window.button(Action::SaveSource));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(m_answerer->seen().last().text,
             QStringLiteral("Ein Ablauf ohne Bilder gibt keinen Quelltext."));

    recordGridWith({1});
    // Its folder goes once the name is chosen: the system's reason, under
    // root too.
    const QString gone = m_folder->filePath(QStringLiteral("weg"));
    QVERIFY(QDir().mkdir(gone));
    const QString path = gone + QStringLiteral("/herz.h");
    m_answerer->chooseFile(path, [gone] { QDir(gone).removeRecursively(); });
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(window.button(Action::SaveSource));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    const QString text = m_answerer->seen().last().text;
    QVERIFY2(text.startsWith(
                 QStringLiteral("Der Quelltext kann nicht als „%1“ gespeichert werden.").arg(path)),
             qPrintable(text));
    // The system's own text for a missing path, so the check needs a system that gives its
    // messages in English.
    QVERIFY2(text.contains(QStringLiteral("No such file or directory")), qPrintable(text));
    QVERIFY(!QFileInfo::exists(path));

    // A folder where the file would go is no regular file.
    const QString folder = m_folder->filePath(QStringLiteral("ordner.h"));
    // The name ends in .h, so nothing is appended and the path to write is the folder itself. It
    // is made once the name is chosen, so the dialog takes it for a new file.
    m_answerer->chooseFile(folder, [folder] { QDir().mkdir(folder); });
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(window.button(Action::SaveSource));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QVERIFY2(m_answerer->seen().last().text.contains(QStringLiteral("keine gewöhnliche Datei")),
             qPrintable(m_answerer->seen().last().text));
    QVERIFY(QFileInfo(folder).isDir());
}

// The row with Cancel and Cancel is left out because it cannot happen: once the pattern's question
// is cancelled, the sequence is not asked about.
void SequenceWindowTest::closingTheEditorAsksPatternThenSequence_data()
{
    QTest::addColumn<int>("patternAnswer");
    QTest::addColumn<int>("sequenceAnswer"); // 0: not asked
    QTest::addColumn<bool>("closes");
    QTest::newRow("Abbrechen at the pattern cancels both")
        << int(QMessageBox::Cancel) << 0 << false;
    QTest::newRow("Abbrechen at the sequence")
        << int(QMessageBox::Discard) << int(QMessageBox::Cancel) << false;
    QTest::newRow("Verwerfen both")
        << int(QMessageBox::Discard) << int(QMessageBox::Discard) << true;
}

void SequenceWindowTest::closingTheEditorAsksPatternThenSequence()
{
    QFETCH(int, patternAnswer);
    QFETCH(int, sequenceAnswer);
    QFETCH(bool, closes);
    SequenceWindow &window = openSequenceWindow();
    // One call makes two things unsaved: the grid it sets and the frame it records. Both questions
    // need that.
    recordGridWith({1});
    // Queued in the order the questions are expected. If the sequence were asked about first, it
    // would get the pattern's answer, and the texts checked below would be the wrong way round.
    m_answerer->clickMessageBox(patternAnswer);
    if (sequenceAnswer)
        m_answerer->clickMessageBox(sequenceAnswer);
    QCOMPARE(m_form->close(), closes);
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(m_answerer->seen().first().text,
             QStringLiteral("Das Muster ist nicht gespeichert. Soll es gespeichert werden?"));
    // On the row that cancels at the pattern, the last dialog seen is also the first, so there is
    // no second text to compare.
    if (sequenceAnswer)
        QCOMPARE(m_answerer->seen().last().text,
                 QStringLiteral("Der Ablauf ist nicht gespeichert. Soll er gespeichert werden?"));
    // The two windows stay or go together: an answer that stops the editor from closing keeps the
    // sequence window open too.
    QCOMPARE(m_form->isVisible(), !closes);
    QCOMPARE(window.isVisible(), !closes);
    if (closes)
        m_form->show();
}

void SequenceWindowTest::closingTheSequenceWindowAloneAsksAndKeepsTheEditor()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    m_answerer->clickMessageBox(QMessageBox::Cancel);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    m_answerer->clickMessageBox(QMessageBox::Discard);
    // Closing hides the window but does not destroy it, so the same reference is used again after
    // it is shown once more.
    QVERIFY(window.close());
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_answerer->seen().size(), 2);
    // Discarded: opened again, it holds a new sequence, and closes without a word.
    editor().showWindow();
    QCOMPARE(window.document()->frameCount(), 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf"));
    // No answer is prepared. A new sequence has nothing to lose, and a question here would be
    // reported by cleanup().
    QVERIFY(window.close());
}

// A check that fails in here leaves this helper alone; the calling test goes on and fails at its
// own checks.
void SequenceWindowTest::openFrames(SequenceWindow &window, int frameCount)
{
    Sequence sequence;
    for (int k = 0; k < frameCount; ++k) {
        SequenceFrame frame;
        // Byte 2 carries on where byte 0 ends, leaving out byte 1, the high byte of column 1.
        // Frame 9999 holds 15 in byte 0 and 39 in byte 2, as 39 * 256 + 15 = 9999, so no two
        // frames are alike up to the limit.
        frame.bytes[0] = std::uint8_t(k % 256);
        frame.bytes[2] = std::uint8_t(k / 256);
        sequence.frames << frame;
    }
    const QString path = m_folder->filePath(QStringLiteral("frames-%1.LEDA").arg(frameCount));
    // A save that worked tests as false, hence the "!".
    QVERIFY(!SequenceFile::save(path, sequence));
    QVERIFY(openSequenceFrom(window, QFile::encodeName(path)));
    QCOMPARE(window.document()->frameCount(), frameCount);
}

// Recording, duplicating and dropping files: what would take the sequence
// beyond 10,000 frames is refused as a whole with a message naming the
// limit, and nothing changes; what reaches the limit exactly is taken.
void SequenceWindowTest::noWayOfAddingGoesBeyondTheLimit_data()
{
    QTest::addColumn<Action>("way"); // Action::SaveFrames stands for dropping files
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("count"); // frames selected to duplicate, files dropped
    QTest::addColumn<bool>("refused");
    const int most = FrameLimit::MostFrames;
    QTest::newRow("Aufnehmen at the limit") << Action::Record << most << 1 << true;
    QTest::newRow("Aufnehmen up to the limit") << Action::Record << most - 1 << 1 << false;
    QTest::newRow("Duplizieren all at the limit") << Action::Duplicate << most << most << true;
    // 9,999 frames and two copies would make 10,001. One copy would still fit, but the request is
    // refused as a whole rather than filled up to the limit.
    QTest::newRow("Duplizieren two where one fits") << Action::Duplicate << most - 1 << 2 << true;
    QTest::newRow("Duplizieren one up to the limit") << Action::Duplicate << most - 1 << 1 << false;
    QTest::newRow("dropping one at the limit") << Action::SaveFrames << most << 1 << true;
    QTest::newRow("dropping two where one fits") << Action::SaveFrames << most - 1 << 2 << true;
    QTest::newRow("dropping one up to the limit") << Action::SaveFrames << most - 1 << 1 << false;
}

void SequenceWindowTest::noWayOfAddingGoesBeyondTheLimit()
{
    QFETCH(Action, way);
    QFETCH(int, present);
    QFETCH(int, count);
    QFETCH(bool, refused);
    SequenceWindow &window = openSequenceWindow();
    openFrames(window, present);
    if (way == Action::Duplicate) {
        // Selecting everything through the strip stands for count == present. The other rows need
        // just the first frame or the first two.
        if (count == present)
            window.strip()->selectAll();
        else
            window.selectRows(count == 1 ? QList<int>{0} : QList<int>{0, 1});
    }
    // A copy, since the document goes on changing. It is compared after the attempt to show that
    // no frame, time or mode was touched.
    const Sequence before = window.document()->sequence();
    const QList<int> selectedBefore = window.selectedRows();
    const int stepsBefore = window.document()->stepCount();
    if (refused)
        m_answerer->clickMessageBox(QMessageBox::Ok);

    if (way == Action::SaveFrames) {
        QList<QByteArray> names;
        for (int i = 0; i < count; ++i) {
            const QString path = m_folder->filePath(QStringLiteral("bild%1.LED").arg(i));
            QVERIFY(writeFile(path, " 1\r\n 0\r\n"));
            names << QFile::encodeName(path);
        }
        // Handed straight to the function instead of being sent as drop events, so the answer has
        // been used up when the next check runs.
        addDroppedFiles(window, names);
    } else {
        window.strip()->setFocus();
        // The shortcut is read from the action, so this table keeps working if a key is changed.
        QTest::keySequence(&window, window.action(way)->shortcut());
    }

    QCOMPARE(m_answerer->pendingAnswers(), 0);
    if (!refused) {
        QCOMPARE(window.document()->frameCount(), FrameLimit::MostFrames);
        // Reaching exactly 10,000 is allowed, is one step whichever way was taken, and opens no
        // dialog.
        QCOMPARE(window.document()->stepCount(), stepsBefore + 1);
        QVERIFY(m_answerer->seen().isEmpty());
        return;
    }
    QCOMPARE(m_answerer->seen().size(), 1);
    const SeenDialog &box = m_answerer->seen().first();
    // Action::SaveFrames merely marks the dropping rows, so its caption would be wrong here;
    // dropping has a title of its own.
    QCOMPARE(box.title, way == Action::SaveFrames ? QStringLiteral("Bilder hinzufügen")
                                                  : window.action(way)->text());
    QVERIFY2(box.text.contains(QStringLiteral("höchstens 10.000 Bilder")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("bleibt, wie er war")), qPrintable(box.text));
    QVERIFY(window.document()->sequence() == before);
    QCOMPARE(window.document()->stepCount(), stepsBefore);
    QCOMPARE(window.selectedRows(), selectedBefore);
    // The sequence came from a file and nothing was changed, so it must still count as saved.
    QVERIFY(!window.document()->isModified());
}

// The way: 10,000 frames, all selected, Ctrl+D, Ctrl+S: the file
// written opens again with the same 10,000 frames.
void SequenceWindowTest::aSequenceAtTheLimitSavesAndOpensAgain()
{
    SequenceWindow &window = openSequenceWindow();
    openFrames(window, FrameLimit::MostFrames - 1);
    // Opening selects no frame, so this one goes to the end, as number 10,000. It has LEDs in the
    // first and last column, unlike the frames before it.
    recordGridWith({1, 10, 120});
    QCOMPARE(window.document()->frameCount(), FrameLimit::MostFrames);
    const Sequence atTheLimit = window.document()->sequence();
    window.strip()->selectAll();
    window.strip()->setFocus();
    // Ctrl+D on 10,000 selected frames is refused with this box. The file saved afterwards must
    // hold the sequence as it was before the attempt.
    m_answerer->clickMessageBox(QMessageBox::Ok);
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_D));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    const QString path = m_folder->filePath(QStringLiteral("voll.LEDA"));
    m_answerer->chooseFile(path);
    // The message box has closed: the window is active again for its keys.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    // The largest sequence must fit the largest file the program reads, or it could be saved but
    // not opened again.
    QVERIFY(QFileInfo(path).size() <= SequenceFile::LargestFile);

    // Takes away the first frame so that opening has something to restore; otherwise the
    // comparison below would hold without any reading.
    window.document()->remove({0});
    m_answerer->chooseFile(path);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QVERIFY(window.document()->sequence() == atTheLimit);
    QCOMPARE(window.windowTitle(), QStringLiteral("Ablauf – voll.LEDA"));
    // The refusal, the save dialog and the open dialog. Opening over the unsaved removal asks
    // nothing, as it is a step that can be undone.
    QCOMPARE(m_answerer->seen().size(), 3);
}

// A file named ".LEDA", or whose first line begins with the sequence's
// mark, is a sequence wherever it is chosen, and is refused naming its
// line; the editor's pattern and the sequence stay as they were. "Muster
// laden" reads it as a pattern all the same.
void SequenceWindowTest::nearlySequencesAreRefusedWhereverTheyAreChosen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray rest =
        "Modus: Einmal\r\n500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    const QString leda = QStringLiteral("f.LEDA");
    QTest::newRow("another version") << leda << "Mustergenerator-Ablauf 2\r\n" + rest;
    QTest::newRow("a blank after the header") << leda << "Mustergenerator-Ablauf 1 \r\n" + rest;
    // replace() changes the array it is called on, so it works on a copy and the later rows keep
    // their CRLF.
    QTest::newRow("CR alone as line end")
        << leda
        << QByteArray("Mustergenerator-Ablauf 1\r") + QByteArray(rest).replace("\r\n", "\r");
    QTest::newRow("two byte-order marks")
        << leda << "\xEF\xBB\xBF\xEF\xBB\xBFMustergenerator-Ablauf 1\r\n" + rest;
    // The length is given because a literal taken as a C string would end at the NUL: 24
    // characters of header, then NUL, CR and LF make 27.
    QTest::newRow("NUL after the header")
        << leda << QByteArray("Mustergenerator-Ablauf 1\0\r\n", 27) + rest;
    QTest::newRow("UTF-16") << leda << [&] {
        const QString text =
            QStringLiteral("Mustergenerator-Ablauf 1\r\n") + QString::fromLatin1(rest);
        // The byte-order mark FF FE says low byte first, which fits utf16() on a little-endian
        // machine. Each unit takes two bytes, hence size() * 2.
        return QByteArray("\xFF\xFE")
               + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }();
    QTest::newRow("empty") << leda << QByteArray();
    // The contents would do as a pattern. The extension alone makes it a sequence, in lower case
    // too.
    QTest::newRow("lower case name") << QStringLiteral("f.leda") << QByteArray(" 1\r\n 2\r\n");
    QTest::newRow("another version named .LED")
        << QStringLiteral("f.LED") << "Mustergenerator-Ablauf 2\r\n" + rest;
    QTest::newRow("CR alone, no extension")
        << QStringLiteral("f") << QByteArray("Mustergenerator-Ablauf 1\rModus: Einmal\r");
}

void SequenceWindowTest::nearlySequencesAreRefusedWhereverTheyAreChosen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const OwnSettings settings;
    const QString path = m_folder->filePath(name);
    QVERIFY(writeFile(path, bytes));
    const QByteArray nativeName = QFile::encodeName(path);
    // Waits until the prepared answer has been used and then looks at the newest dialog. The
    // parameter tells in the failure message which way in was being tried, as the lambda serves
    // four of them.
    const auto checkRefused = [this](const char *where) {
        QTRY_COMPARE(m_answerer->pendingAnswers(), 0);
        const SeenDialog &box = m_answerer->seen().last();
        QVERIFY2(box.title == QStringLiteral("Ablauf öffnen")
                     && box.text.contains(QStringLiteral("Zeile 1: ")),
                 qPrintable(QString::fromLatin1(where) + QStringLiteral(": ") + box.text));
    };

    // Named on the command line.
    {
        // Prepared before the form is made, since the file named at the start may be opened, and
        // refused, from then on.
        m_answerer->clickMessageBox(QMessageBox::Ok);
        auto form = createForm1(nativeName);
        form->show();
        checkRefused("command line");
        QVERIFY(entries(*form).isEmpty());
        QVERIFY(ledsOn(*form).isEmpty());
        auto *sequences = form->findChild<SequenceEditor *>();
        // The window is there although the file was refused, but it holds no frame, and the
        // editor's grid and list are empty as well.
        QVERIFY(sequences->existingWindow());
        QCOMPARE(sequences->existingWindow()->document()->frameCount(), 0);
    }
    // Dropped on Form1, dropped on "Ablauf", chosen among the files used last.
    SequenceWindow &window = openSequenceWindow();
    // Recording lights LED 4 and the click adds LED 5, so the grid differs from the recorded
    // frame. The check for 4 and 5 after the refusals shows that none of them touched it.
    recordGridWith({4});
    clickLeds(*m_form, {5});
    const Sequence sequenceBefore = window.document()->sequence();
    m_answerer->clickMessageBox(QMessageBox::Ok);
    emit m_form->patternFileDropped(nativeName);
    checkRefused("dropped on Form1");
    m_answerer->clickMessageBox(QMessageBox::Ok);
    addDroppedFiles(window, {nativeName});
    checkRefused("dropped on Ablauf");
    RecentFiles::remember(nativeName);
    auto *recent = m_form->findChild<RecentFilesMenu *>();
    QVERIFY(recent);
    // The menu fills itself when it is about to open. The signal is sent by hand, so the entry can
    // be triggered without showing the menu.
    emit recent->aboutToShow();
    QCOMPARE(recent->actions().size(), 1);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    recent->actions().first()->trigger();
    checkRefused("Zuletzt verwendet");
    QVERIFY(window.document()->sequence() == sequenceBefore);
    QVERIFY(entries(*m_form).isEmpty());
    QCOMPARE(ledsOn(*m_form), (QList<int>{4, 5}));

    // "Muster laden" reads any file as a pattern, as ever.
    QVERIFY(loadPatternFrom(*m_form, path));
    // Compared with the pattern reader's own result for the same bytes, whatever that makes of
    // them: what matters is that this way does not look for a sequence.
    QCOMPARE(m_form->document().entries().toStringList(), PatternFile::entriesFromBytes(bytes));
    // One refusal for each of the four ways in: command line, two drops and the menu. Loading as a
    // pattern has added no dialog.
    QCOMPARE(m_answerer->seen().size(), 4);
}

void SequenceWindowTest::aSequenceAmongDroppedPatternsAddsNothing()
{
    SequenceWindow &window = openSequenceWindow();
    recordGridWith({1});
    const QString pattern = m_folder->filePath(QStringLiteral("bild.LED"));
    const QString sequence = m_folder->filePath(QStringLiteral("lauf.leda"));
    QVERIFY(writeFile(pattern, " 1\r\n 0\r\n"));
    // Contents of a plain pattern under a sequence's name. The name decides, the whole drop is
    // refused with that file named, and the good pattern beside it is not added either.
    QVERIFY(writeFile(sequence, " 2\r\n 0\r\n"));
    m_answerer->clickMessageBox(QMessageBox::Ok);
    addDroppedFiles(window, {QFile::encodeName(pattern), QFile::encodeName(sequence)});
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QVERIFY2(m_answerer->seen().last().text.contains(QStringLiteral("lauf.leda")),
             qPrintable(m_answerer->seen().last().text));
    QCOMPARE(window.document()->frameCount(), 1);
}

// After opening no frame is selected: the first click on frame 1 shows it,
// a click on it while it is the only one selected shows it again, and
// "Aufnehmen" appends at the end.
void SequenceWindowTest::openingSelectsNoFrameSoTheFirstClickShowsOne()
{
    SequenceWindow &window = openSequenceWindow();
    clickLeds(*m_form, {5});
    openFrames(window, 3);
    QVERIFY(window.selectedRows().isEmpty());
    QVERIFY(!window.strip()->selectionModel()->hasSelection());
    // Opening leaves the grid alone as well: LED 5, lit before, still shows until a frame is
    // clicked.
    QCOMPARE(ledsOn(*m_form), QList<int>{5});
    const QPoint first = window.strip()->visualRect(window.model()->index(0)).center();
    // Frame 1 holds 0 in every byte; frame 2 holds LED 1.
    QTest::mouseClick(window.strip()->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(window.selectedRows(), QList<int>{0});
    QVERIFY(ledsOn(*m_form).isEmpty());
    clickLeds(*m_form, {7});
    // The selection does not change with this click, so a window that waited for a change of
    // selection would leave LED 7 lit. The click itself has to show the frame.
    QTest::mouseClick(window.strip()->viewport(), Qt::LeftButton, {}, first);
    QVERIFY(ledsOn(*m_form).isEmpty());
    // Ctrl-click takes it out of the selection and shows nothing.
    clickLeds(*m_form, {7});
    QTest::mouseClick(window.strip()->viewport(), Qt::LeftButton, Qt::ControlModifier, first);
    QVERIFY(window.selectedRows().isEmpty());
    QCOMPARE(ledsOn(*m_form), QList<int>{7});

    openFrames(window, 3);
    QVERIFY(window.selectedRows().isEmpty());
    click(window.button(Action::Record));
    QCOMPARE(window.document()->frameCount(), 4);
    // With nothing selected the new frame goes behind the three opened ones, into row 3, and
    // becomes the selection.
    QCOMPARE(window.selectedRows(), QList<int>{3});
    QCOMPARE(patternOf(window.document()->frame(3)), m_form->ledStates());
}

void SequenceWindowTest::framesDialogNamesItsFieldAndAsksAboutFirstAndLast()
{
    SequenceWindow &window = openSequenceWindow();
    for (int led : {1, 2, 3})
        recordGridWith({led});
    const QString name = m_folder->filePath(QStringLiteral("bild"));
    // Just the middle file of three exists. The question must still name the first and the last of
    // the set, and count the one that is there.
    QVERIFY(writeFile(name + QStringLiteral("-002.LED"), " 9\r\n"));
    m_answerer->chooseFile(name);
    m_answerer->clickMessageBox(QMessageBox::No);
    click(window.button(Action::SaveFrames));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    const SeenDialog dialog = m_answerer->seen().at(0);
    QCOMPARE(dialog.title, QStringLiteral("Einzelbilder speichern"));
    QCOMPARE(dialog.fileNameLabel, QStringLiteral("Namensanfang:"));
    QCOMPARE(window.button(Action::SaveFrames)->text(),
             QStringLiteral("Einzelbilder als .LED speichern"));
    const QString question = m_answerer->seen().at(1).text;
    QCOMPARE(question, QStringLiteral("1 der 3 Dateien „%1-001.LED“ bis „%1-003.LED“ gibt es "
                                      "schon. Sollen sie ersetzt werden?")
                           .arg(name));
    QCOMPARE(contentOf(name + QStringLiteral("-002.LED")), QByteArray(" 9\r\n"));
    QVERIFY(!QFile::exists(name + QStringLiteral("-001.LED")));
    // The sequence's own save dialog keeps Qt's texts.
    m_answerer->cancelFileDialog();
    click(window.button(Action::Save));
    QVERIFY(m_answerer->seen().last().fileNameLabel != QStringLiteral("Namensanfang:"));
    QVERIFY(m_answerer->seen().last().title != QStringLiteral("Einzelbilder speichern"));
    // One frame: the one file is named.
    QCOMPARE(replaceFramesQuestion(1, framePatternPaths(QStringLiteral("a"), 1)),
             QStringLiteral("Die Datei „a-001.LED“ gibt es schon. Soll sie ersetzt werden?"));
}

// A file that bears the name's beginning itself is never written by the
// frames' save: nothing is asked about it.
void SequenceWindowTest::framesSaveAsksNothingAboutTheNameChosen_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("typed alone") << QStringLiteral("bild");
    QTest::newRow("typed with .LED") << QStringLiteral("bild.LED");
}

void SequenceWindowTest::framesSaveAsksNothingAboutTheNameChosen()
{
    QFETCH(QString, chosen);
    const QString existing = QStringLiteral("bild");
    SequenceWindow &window = openSequenceWindow();
    for (int led : {4, 5})
        recordGridWith({led});
    // The file has exactly the name typed, without number or extension. The frames go to
    // bild-001.LED and bild-002.LED, so it is in nobody's way and must keep its contents.
    QVERIFY(writeFile(m_folder->filePath(existing), "alt"));
    m_answerer->chooseFile(m_folder->filePath(chosen));
    // No message box is prepared. A question about replacing "bild" would be a second dialog,
    // which the count below rules out.
    click(window.button(Action::SaveFrames));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
    QCOMPARE(m_answerer->seen().size(), 1); // the file dialog alone
    QCOMPARE(contentOf(m_folder->filePath(existing)), QByteArray("alt"));
    for (const QString &name : {QStringLiteral("bild-001.LED"), QStringLiteral("bild-002.LED")})
        QVERIFY2(QFile::exists(m_folder->filePath(name)), qPrintable(name));
}

// Supplies main() with an application object and runs the private slots in the order of their
// declaration. The moc file is included below because a class with Q_OBJECT that is defined in a
// .cpp file needs its generated code in the same unit.
QTEST_MAIN(SequenceWindowTest)
#include "tst_sequence_window.moc"
