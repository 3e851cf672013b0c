#include "pattern_change.h"

#include <utility>

PatternChange::PatternChange(Form1 &form, const QString &text, PatternSnapshot before,
                             PatternSnapshot after)
    : QUndoCommand(text)
    , m_form(form)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_togglesProgramLines(m_before.programLinesShown != m_after.programLinesShown)
{
}

void PatternChange::undo()
{
    restoreSnapshot(m_form, m_before, m_togglesProgramLines);
    m_done = false;
}

void PatternChange::redo()
{
    if (!m_done)
        restoreSnapshot(m_form, m_after, m_togglesProgramLines);
    m_done = true;
}
