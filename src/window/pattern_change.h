#pragma once

#include "pattern_snapshot.h"

#include <QUndoCommand>

// One step of the window's undo history: the window's pattern before and
// after a command, a click or a stroke. The change has already happened
// when the step is pushed; undo and redo set the parts of the window that
// the step changed to either side.
class PatternChange : public QUndoCommand
{
public:
    PatternChange(Form1 &form, const QString &text, PatternSnapshot before,
                  PatternSnapshot after);

    void undo() override;
    void redo() override;

private:
    Form1 &m_form;
    PatternSnapshot m_before;
    PatternSnapshot m_after;
    SnapshotParts m_changed;
    bool m_done = true; // QUndoStack::push() calls redo() at once
};
