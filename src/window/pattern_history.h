#pragma once

#include "pattern_snapshot.h"

#include <QObject>

#include <functional>
#include <optional>

class QUndoStack;

// The window's undo history, without a limit within a run. Every change of
// the pattern that the user makes (a click or stroke on the LEDs, the
// take-over, the clear, a load, a grid tool) is one step; undo and redo set
// the LEDs, the byte list and the program lines back and forth. It belongs
// to its window and lives as long as the window.
class PatternHistory : public QObject
{
    Q_OBJECT

public:
    explicit PatternHistory(Form1 *form);

    // The history of `form`, or null when it has none.
    static PatternHistory *of(const Form1 &form);

    QUndoStack *undoStack() const { return m_stack; }

    // Runs `change` as one step named `text`: the window before and after
    // it make the step, which is recorded only when the window changed.
    // Returns whether it was. A step run inside another becomes part of it.
    bool record(const QString &text, const std::function<void()> &change);

    // The same in two halves, for a change that spans several events (a
    // stroke of the mouse over the LEDs).
    void beginStep();
    bool finishStep(const QString &text);

private:
    Form1 *m_form;
    QUndoStack *m_stack;
    std::optional<PatternSnapshot> m_before;
    // The window as the last step left it; a new snapshot shares the texts
    // that have not changed since with it, so that a long history holds
    // each byte list and each set of program lines once.
    PatternSnapshot m_last;
    int m_depth = 0;
};

// Loads a pattern into `form` by `load` (the load command, or any other way
// of bringing a file into the window) as one step of its history; without a
// history it just loads. Returns whether a step was recorded.
bool loadAsOneStep(Form1 &form, const std::function<void()> &load);
