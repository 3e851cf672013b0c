/*
 * Turns a change of the window into one undo step: a snapshot is taken before and after the
 * change, and the pair is pushed onto the undo stack when the two differ. Each beginStep() needs
 * its finishStep(). The depth counter lets only the outermost pair take snapshots, so steps nested
 * inside it merge into one.
 */
#include "pattern_history.h"

#include "pattern_change.h"

#include <QUndoStack>

namespace {

// Qt strings and lists share their data when copied, so taking over an equal older value frees the
// fresh duplicate.
void shareUnchangedTexts(PatternSnapshot &fresh, const PatternSnapshot &older)
{
    if (fresh.entries == older.entries)
        fresh.entries = older.entries;
    if (fresh.programLines == older.programLines)
        fresh.programLines = older.programLines;
}

} // namespace

PatternHistory::PatternHistory(Form1 *form)
    : QObject(form)
    , m_form(form)
    , m_stack(new QUndoStack(this))
{
    setObjectName(QStringLiteral("PatternHistory"));
}

PatternHistory *PatternHistory::of(const Form1 &form)
{
    return form.findChild<PatternHistory *>(QString(), Qt::FindDirectChildrenOnly);
}

bool PatternHistory::record(const QString &text, const std::function<void()> &change)
{
    beginStep();
    change();
    return finishStep(text);
}

void PatternHistory::beginStep()
{
    if (m_depth++ == 0) {
        m_before = takeSnapshot(*m_form);
        shareUnchangedTexts(*m_before, m_last);
    }
}

bool PatternHistory::finishStep(const QString &text)
{
    if (m_depth == 0 || --m_depth > 0 || !m_before)
        return false;
    PatternSnapshot before = std::move(*m_before);
    m_before.reset();
    PatternSnapshot after = takeSnapshot(*m_form);
    if (after == before)
        return false;
    shareUnchangedTexts(after, before);
    m_last = after;
    // The stack takes ownership of the command, and push() calls its redo() at once, while the
    // window already holds `after`.
    m_stack->push(new PatternChange(*m_form, text, std::move(before), std::move(after)));
    return true;
}

bool loadAsOneStep(Form1 &form, const std::function<void()> &load)
{
    PatternHistory *history = PatternHistory::of(form);
    if (!history) {
        load();
        return false;
    }
    return history->record(QStringLiteral("Muster laden"), load);
}
