/*
 * Switches the form between two stored snapshots, touching just the parts found to differ.
 */
#include "pattern_change.h"

#include <utility>

// m_changed is computed from m_before and m_after, so it must stay declared after them.
PatternChange::PatternChange(Form1 &form, const QString &text, PatternSnapshot before,
                             PatternSnapshot after)
    : QUndoCommand(text)
    , m_form(form)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_changed(partsThatDiffer(m_before, m_after))
{
}

void PatternChange::undo()
{
    restoreSnapshot(m_form, m_before, m_changed);
    m_done = false;
}

void PatternChange::redo()
{
    if (!m_done)
        restoreSnapshot(m_form, m_after, m_changed);
    m_done = true;
}
