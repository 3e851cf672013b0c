// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole editor against a plain model of it. Seeded random runs of
// clicks, strokes, strokes cut short by the grid menu, grid tools,
// take-overs, clears, loads, typing into the program lines, undo and redo,
// each done on the real window as a user does it; after every action the
// grid, the byte list, the program lines and Label2 must be what the model
// says, and the undo and redo actions enabled as it says. Each run ends by
// undoing back to the start and redoing to its end, checked at every step.
//
// A failure names its seed and action. Replay it alone with
//   MUSTER_MODEL_SEED=<seed> MUSTER_MODEL_ACTIONS=<count> tst_editor_model

#include "editor/pattern_history.h"
#include "form1_fixture.h"
#include "modal_answerer.h"

#include "pattern/byte_list.h"
#include "pattern/program_lines.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#ifndef MUSTER_MODEL_ACTIONS
// Used when the build defines no count of its own. At run time the environment variable of the
// same name takes precedence over either.
#define MUSTER_MODEL_ACTIONS 1000
#endif

using namespace Form1Fixture;

namespace {

using Grid = Pattern;

// What the user sees of the pattern.
struct Shown
{
    // Indexed by LED number minus one. The braces switch every LED off in a fresh value.
    Grid grid{};
    QStringList entries;
    QString lines;
    QString lastFile;

    // The model uses this to decide whether an action changed anything, and compare() to judge the
    // window. A field added to Shown must be compared here too, or a difference in it goes
    // unnoticed.
    friend bool operator==(const Shown &a, const Shown &b)
    {
        return a.grid == b.grid && a.entries == b.entries && a.lines == b.lines
               && a.lastFile == b.lastFile;
    }
};

Shown shownBy(const Form1 &form)
{
    return {form.ledStates(), entries(form), form.programLines(), form.lastFileLabel()->text()};
}

// Shortens the state for a failure message: lit LEDs by their numbers from 1, the first four
// entries, and the last 40 characters of the lines, where typing is appended.
QString describe(const Shown &s)
{
    QStringList on;
    for (int led = 1; led <= Leds::Count; ++led)
        if (s.grid[std::size_t(led - 1)])
            on << QString::number(led);
    return QStringLiteral("LEDs {%1}, %2 entries (%3), lines \"%4\", Label2 \"%5\"")
        .arg(on.join(u','))
        .arg(s.entries.size())
        .arg(s.entries.mid(0, 4).join(u'|'))
        .arg(s.lines.right(40))
        .arg(s.lastFile);
}

// The history as a user expects it: a row of states, one for each step
// that changed something; typing in a row is one step.
class EditorModel
{
public:
    // The start state stays at index 0, so the list is never empty and now() has something to
    // return.
    explicit EditorModel(Shown start) { m_states << std::move(start); }

    const Shown &now() const { return m_states[m_current]; }
    bool canUndo() const { return m_current > 0; }
    bool canRedo() const { return m_current + 1 < m_states.size(); }
    qsizetype stepsDone() const { return m_current; }
    // With four states and m_current at 1, one step can be undone and 4 - 1 - 1 = 2 redone.
    qsizetype stepsToRedo() const { return m_states.size() - 1 - m_current; }

    // A step that only hides the program lines (a clear of an empty
    // pattern) is a step too: its undo shows them again.
    void step(const Shown &after, bool hidesLines = false)
    {
        // Comes before the comparison, so even an action that changes nothing ends a run of
        // typing, and the next typed text becomes a new step.
        m_typing = false;
        // Returning here leaves the undone states in place: switching all LEDs off on a dark grid
        // does not cost the user the redo.
        if (after == now() && !hidesLines)
            return;
        push(after);
    }
    // Typing after typing replaces the newest state instead of adding one: from states A, B,
    // typing to C gives A, B, C, and typing on to D gives A, B, D. The first text of a run is
    // pushed without a comparison, so callers must pass a state that really changed.
    void type(const Shown &after)
    {
        if (m_typing && canUndo() && !canRedo()) {
            // The text is back to what it was before the run, so the step disappears, and later
            // typing starts a new one.
            if (after == m_states[m_current - 1]) {
                m_states.removeLast();
                --m_current;
                m_typing = false;
            } else {
                m_states[m_current] = after;
            }
            return;
        }
        push(after);
        m_typing = true;
    }
    // Undo and redo that have nothing to do are no action at all.
    void undo()
    {
        if (!canUndo())
            return;
        // Typing after an undo must add a step, not overwrite the state the undo went back to.
        m_typing = false;
        --m_current;
    }
    void redo()
    {
        // Leaves m_typing as it is: type, a redo with nothing to redo, then type again still makes
        // one step.
        if (!canRedo())
            return;
        m_typing = false;
        ++m_current;
    }

private:
    void push(const Shown &after)
    {
        // Drops the undone states before a new one is added. With five states and m_current at 2,
        // three are kept, the new one becomes the fourth, and m_current moves to 3.
        m_states.resize(m_current + 1);
        m_states << after;
        ++m_current;
    }

    QList<Shown> m_states;
    qsizetype m_current = 0;
    // True while the current state is the newest one and came from typing, so that more typing may
    // be merged into it.
    bool m_typing = false;
};

// The grid tools, written out plainly by column and row.
bool at(const Grid &grid, int column, int row)
{
    // Places outside the grid count as dark. This is how a shift brings in dark LEDs at the edge:
    // shiftLeft asks for the column right of the last one and gets false.
    if (column < 1 || column > Leds::ColumnCount || row < 1 || row > Leds::RowCount)
        return false;
    return grid[std::size_t(Leds::number(column, row) - 1)];
}

// Reads the old grid and writes a new one, so a shift never picks up an LED it has already moved.
template<class Rule> Grid remade(const Grid &grid, Rule rule)
{
    Grid result{};
    for (int column = 1; column <= Leds::ColumnCount; ++column)
        for (int row = 1; row <= Leds::RowCount; ++row)
            result[std::size_t(Leds::number(column, row) - 1)] = rule(grid, column, row);
    return result;
}

// The action is the object name by which act() finds the QAction in the window. The rule gives the
// new state of one LED from the old grid.
struct Tool
{
    const char *action;
    bool (*rule)(const Grid &, int column, int row);
};

// Rules ask where an LED's new state comes from, so they look against the movement: shiftLeft
// reads column c + 1. In the mirrors, 13 - c pairs column 1 with 12 and 11 - r pairs row 1 with
// 10, which fits a grid of 12 columns and 10 rows.
const Tool Tools[] = {
    {"invertPattern", [](const Grid &g, int c, int r) { return !at(g, c, r); }},
    {"shiftLeft", [](const Grid &g, int c, int r) { return at(g, c + 1, r); }},
    {"shiftRight", [](const Grid &g, int c, int r) { return at(g, c - 1, r); }},
    {"shiftUp", [](const Grid &g, int c, int r) { return at(g, c, r + 1); }},
    {"shiftDown", [](const Grid &g, int c, int r) { return at(g, c, r - 1); }},
    {"mirrorLeftRight", [](const Grid &g, int c, int r) { return at(g, 13 - c, r); }},
    {"mirrorTopBottom", [](const Grid &g, int c, int r) { return at(g, c, 11 - r); }},
    {"allOn", [](const Grid &, int, int) { return true; }},
    {"allOff", [](const Grid &, int, int) { return false; }},
};

// Three pattern files of different lengths.
const QList<QStringList> FileEntries = {
    QStringList(24, QStringLiteral(" 5")),
    QStringList{QStringLiteral(" 255"), QStringLiteral(" 3"), QStringLiteral(" 1")},
    QStringList(30, QStringLiteral(" 170")),
};

// A variable that is unset or not a whole number gives the fallback.
int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

// Each action is done on the window and predicted in the EditorModel; compare() then holds the two
// against each other. An action that changes one of them must change the other before act()
// returns.
class EditorModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before the first window is made, so that whatever it looks up under HOME lies in the
        // temporary directory.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        for (int i = 0; i < FileEntries.size(); ++i) {
            const QString path = m_home.filePath(QStringLiteral("muster%1.LED").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Entries are written with CRLF line ends. The QFile closes at the end of each pass,
            // so the data is on disk before a run loads it.
            file.write(FileEntries[i].join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
            m_files << path;
        }
    }

    void randomRuns_data()
    {
        QTest::addColumn<quint32>("seed");
        // The fallback -1 means no replay; seed 0 can still be replayed.
        const int replay = environmentNumber("MUSTER_MODEL_SEED", -1);
        if (replay >= 0) {
            QTest::addRow("seed %d", replay) << quint32(replay);
            return;
        }
        for (quint32 seed : {1u, 2u, 3u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomRuns()
    {
        QFETCH(quint32, seed);
        const int actions = environmentNumber("MUSTER_MODEL_ACTIONS", MUSTER_MODEL_ACTIONS);
        // All choices are drawn from this one generator, which makes a run repeatable. Adding,
        // removing or reordering a pick() changes what every recorded seed does from there on.
        m_random.seed(seed);
        m_form = shownForm1();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // The actions and the history belong to this run's window, so they are looked up anew for
        // each one.
        m_undo = m_form->findChild<QAction *>(QStringLiteral("undo"));
        m_redo = m_form->findChild<QAction *>(QStringLiteral("redo"));
        // Only to count its steps; the test acts through the window alone.
        m_history = m_form->findChild<PatternHistory *>();
        QVERIFY(m_undo && m_redo && m_history);
        EditorModel model(shownBy(*m_form));

        for (int i = 0; i < actions; ++i) {
            const QString done = act(model);
            const QString mismatch = compare(model);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("seed %1, action %2 (%3): %4")
                                                        .arg(seed)
                                                        .arg(i)
                                                        .arg(done, mismatch)));
        }

        // Back to the start and forward to the newest step, one at a time.
        const qsizetype steps = model.stepsDone();
        // A run may end with steps still undone. With 7 done and 2 to redo, the loops undo 7 and
        // then redo all 9. Both counts are taken now because undoing changes them.
        const qsizetype allSteps = steps + model.stepsToRedo();
        for (qsizetype i = 0; i < steps; ++i) {
            undoKey();
            model.undo();
            const QString mismatch = compare(model);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("seed %1, undo %2 of %3: %4")
                                                        .arg(seed)
                                                        .arg(i + 1)
                                                        .arg(steps)
                                                        .arg(mismatch)));
        }
        QVERIFY(!m_undo->isEnabled());
        for (qsizetype i = 0; i < allSteps; ++i) {
            // Alternates the two redo keys, so both are tried in a run with at least two steps.
            redoKey(i % 2 == 0);
            model.redo();
            const QString mismatch = compare(model);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("seed %1, redo %2 of %3: %4")
                                                        .arg(seed)
                                                        .arg(i + 1)
                                                        .arg(allSteps)
                                                        .arg(mismatch)));
        }
        QVERIFY(!m_redo->isEnabled());
        m_form.reset();
    }

private:
    // Returns an empty string when window and model agree. The lines are checked first because a
    // long text needs the place of its first difference; describe() would show just its end.
    QString compare(const EditorModel &model) const
    {
        const Shown seen = shownBy(*m_form);
        if (seen.lines != model.now().lines) {
            qsizetype at = 0;
            while (at < seen.lines.size() && at < model.now().lines.size()
                   && seen.lines[at] == model.now().lines[at])
                ++at;
            return QStringLiteral("lines differ from character %1: window \"%2\", model \"%3\"")
                .arg(at)
                .arg(seen.lines.mid(at, 40), model.now().lines.mid(at, 40));
        }
        if (!(seen == model.now()))
            return QStringLiteral("window %1, model %2").arg(describe(seen), describe(model.now()));
        // The counts catch a surplus or lost step whose state looks the same, which the comparison
        // of visible states cannot see.
        if (m_history->undoCount() != model.stepsDone()
            || m_history->redoCount() != model.stepsToRedo())
            return QStringLiteral("%1 steps to undo and %2 to redo, model %3 and %4")
                .arg(m_history->undoCount())
                .arg(m_history->redoCount())
                .arg(model.stepsDone())
                .arg(model.stepsToRedo());
        if (m_undo->isEnabled() != model.canUndo() || m_redo->isEnabled() != model.canRedo())
            return QStringLiteral("undo/redo enabled %1/%2, model %3/%4")
                .arg(m_undo->isEnabled())
                .arg(m_redo->isEnabled())
                .arg(model.canUndo())
                .arg(model.canRedo());
        return QString();
    }

    // Gives 0 to bound - 1, so the bound must be above zero.
    int pick(int bound) { return int(m_random.bounded(bound)); }
    int anyLed() { return pick(Leds::Count) + 1; }
    // Geometry is relative to the LED's parent, while stroke() uses the point as a window
    // position; the two agree as long as the LEDs sit directly in the window.
    QPoint centre(int led) const { return m_form->led(led)->geometry().center(); }

    // One random action on the window and the model; returns what it was.
    QString act(EditorModel &model)
    {
        // The limits below add up to shares of 100: 20 clicks, 14 strokes, 10 tools, 8 take-overs,
        // 3 clears, 5 loads, 12 typings, 14 undos and 14 redos. A new action has to take its share
        // from the others.
        const int roll = pick(100);
        Shown expected = model.now();
        if (roll < 20) {
            const int led = anyLed();
            click(m_form->led(led));
            expected.grid[std::size_t(led - 1)] = !expected.grid[std::size_t(led - 1)];
            model.step(expected);
            return QStringLiteral("click LED %1").arg(led);
        }
        // Rolls 20 to 26 give a cut stroke and 27 to 33 a whole one.
        if (roll < 34)
            return stroke(model, roll < 27);
        if (roll < 44) {
            const Tool &tool = Tools[pick(int(std::size(Tools)))];
            // By its key where it has one, from the focused LED, or as the
            // menu entry does.
            auto *action = m_form->findChild<QAction *>(QLatin1String(tool.action));
            if (!action->shortcut().isEmpty() && pick(2) == 0) {
                m_form->led(anyLed())->setFocus();
                const QKeyCombination key = action->shortcut()[0];
                QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            } else {
                action->trigger();
            }
            expected.grid = remade(expected.grid, tool.rule);
            model.step(expected);
            return QLatin1String(tool.action);
        }
        if (roll < 52) {
            click(m_form->command(Form1::Command::TakeOver));
            // The grid stays as it is. A second take-over of the same grid therefore gives an
            // equal state and adds no step.
            expected.entries = byteListEntries(expected.grid);
            expected.lines = programLines(expected.grid);
            model.step(expected);
            return QStringLiteral("take-over");
        }
        if (roll < 55) {
            // Must be read before the click, since clearing switches the toggle off. The model
            // needs it to count a clear that does no more than hide the lines.
            const bool linesShown = m_form->programLinesToggle()->isChecked();
            click(m_form->command(Form1::Command::Clear));
            // The expected lines are left alone: clearing hides their text but keeps it.
            expected.entries.clear();
            expected.grid = Grid{};
            model.step(expected, linesShown);
            return QStringLiteral("clear");
        }
        if (roll < 60) {
            const int file = pick(int(m_files.size()));
            if (pick(4) == 0) {
                ModalAnswerer answerer;
                // The answer is prepared before the click that opens the dialog.
                answerer.chooseFile(m_files[file]);
                click(m_form->command(Form1::Command::Load));
                m_form->activateWindow();
                if (!QTest::qWaitForWindowActive(m_form.get()))
                    return QStringLiteral("load by the dialog: the window did not come back");
            } else {
                emit m_form->patternFileDropped(QFile::encodeName(m_files[file]));
            }
            // A load replaces all four parts, with the grid worked out from the entries and the
            // lines from the grid. Loading the same file twice in a row adds no step.
            expected.entries = FileEntries[file];
            expected.grid = patternFromEntries(expected.entries);
            expected.lines = programLines(expected.grid);
            expected.lastFile = QDir::toNativeSeparators(m_files[file]);
            model.step(expected);
            return QStringLiteral("load %1").arg(file);
        }
        if (roll < 72) {
            // Showing the box is not told to the model: visibility is no part of Shown, and the
            // toggle is no step.
            if (!m_form->programLinesToggle()->isChecked())
                click(m_form->programLinesToggle());
            QPlainTextEdit *box = m_form->programLinesBox();
            box->setFocus();
            // The model appends the typed text, so the cursor must be at the end whatever was done
            // before.
            box->moveCursor(QTextCursor::End);
            const QString typed = QStringLiteral(" '%1").arg(pick(100));
            QTest::keyClicks(box, typed);
            expected.lines += typed;
            model.type(expected);
            return QStringLiteral("type \"%1\"").arg(typed);
        }
        if (roll < 86) {
            undoKey();
            model.undo();
            return QStringLiteral("undo");
        }
        redoKey(pick(2) == 0);
        model.redo();
        return QStringLiteral("redo");
    }

    // A stroke along neighbouring LEDs; a cut one is ended by the grid
    // menu opening under the held button, and what follows paints nothing.
    QString stroke(EditorModel &model, bool cutShort)
    {
        Shown expected = model.now();
        int column = pick(Leds::ColumnCount) + 1;
        int row = pick(Leds::RowCount) + 1;
        int led = Leds::number(column, row);
        QWindow *window = m_form->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, centre(led));
        // The first LED flips and sets the state for the whole stroke: starting on a lit LED
        // switches off every LED passed, and those already dark stay dark. As the first LED does
        // change, a stroke is a step.
        const bool state = !expected.grid[std::size_t(led - 1)];
        expected.grid[std::size_t(led - 1)] = state;
        QStringList path{QString::number(led)};
        const auto moveOn = [&](bool paints) {
            const bool alongColumns = pick(2) == 0;
            const int by = pick(2) == 0 ? -1 : 1;
            // At the edge the move stays on the same LED: column 1 with by = -1 is held at 1.
            // Painting it again with the same state changes nothing.
            if (alongColumns)
                column = qBound(1, column + by, Leds::ColumnCount);
            else
                row = qBound(1, row + by, Leds::RowCount);
            led = Leds::number(column, row);
            QTest::mouseMove(window, centre(led));
            if (paints)
                expected.grid[std::size_t(led - 1)] = state;
            path << QString::number(led);
        };
        const int moves = pick(5) + 1;
        for (int i = 0; i < moves; ++i)
            moveOn(true);
        if (cutShort) {
            QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, centre(led));
            // On a timeout the model gets no step, and the returned text names the cause if the
            // comparison then fails.
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
                return QStringLiteral("cut stroke: the grid menu did not open");
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
                return QStringLiteral("cut stroke: the grid menu did not close");
            path << QStringLiteral("menu");
            // The left button is still held here, so this move checks that the closed menu has
            // ended the painting.
            moveOn(false);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre(led));
        model.step(expected);
        return QStringLiteral("%1 %2").arg(
            cutShort ? QStringLiteral("cut stroke") : QStringLiteral("stroke"), path.join(u'>'));
    }

    // The keys on the grid, not in a text box.
    void undoKey()
    {
        m_form->led(1)->setFocus();
        QTest::keyClick(m_form->led(1), Qt::Key_Z, Qt::ControlModifier);
    }
    void redoKey(bool ctrlY)
    {
        m_form->led(1)->setFocus();
        if (ctrlY)
            QTest::keyClick(m_form->led(1), Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(m_form->led(1), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    QTemporaryDir m_home;
    QStringList m_files;
    QRandomGenerator m_random;
    std::unique_ptr<Form1> m_form;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    const PatternHistory *m_history = nullptr;
};

// The test class is declared in this source file, so its moc output has to be included below it.
QTEST_MAIN(EditorModelTest)
#include "tst_editor_model.moc"
