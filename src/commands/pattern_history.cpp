// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/pattern_history.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace {

// Typing into Text3 between two other steps is a step of its own.
const QString TypingStepName = QStringLiteral("Programmzeilen bearbeiten");

// A new snapshot holds the texts that have not changed since `older` in the
// same memory, so that a long history keeps each byte list once.
void shareUnchangedTexts(PatternSnapshot &fresh, const PatternSnapshot &older)
{
    if (fresh.entries == older.entries)
        fresh.entries = older.entries;
    if (fresh.programLines == older.programLines)
        fresh.programLines = older.programLines;
    if (fresh.lastFile == older.lastFile)
        fresh.lastFile = older.lastFile;
}

} // namespace

PatternHistory::PatternHistory(Form1 *form, qsizetype memoryBound)
    : QObject(form)
    , m_form(form)
    , m_memoryBound(memoryBound)
{
    State start;
    start.snapshot = takeSnapshot(*form);
    m_states.push_back(std::move(start));
    recount(0);
    connect(form->programLinesBox(), &QPlainTextEdit::textChanged, this,
            &PatternHistory::typedIntoProgramLines);
}

QString PatternHistory::undoText() const
{
    if (m_openStep)
        return *m_openStep;
    return m_current > 0 ? m_states[m_current].stepName : QString();
}

QString PatternHistory::redoText() const
{
    return canRedo() ? m_states[m_current + 1].stepName : QString();
}

qsizetype PatternHistory::heldBytes() const
{
    // The current state's texts are the window's own as well.
    const PatternSnapshot &shown = m_states[m_current].snapshot;
    const qsizetype onScreen = m_states[m_current].entriesBytes + heapBytes(shown.programLines)
                               + heapBytes(shown.lastFile);
    return m_bytes - onScreen;
}

bool PatternHistory::record(const QString &name, const std::function<void()> &change)
{
    beginStep(name);
    change();
    return finishStep();
}

bool PatternHistory::recordJoining(const QString &name, const std::function<void()> &change)
{
    const bool joins = m_joinable && !m_openStep && m_current > 0 && !canRedo()
                       && m_states[m_current].stepName == name;
    if (!joins) {
        const bool recorded = record(name, change);
        m_joinable = recorded;
        return recorded;
    }
    change();
    PatternSnapshot now = takeSnapshot(*m_form);
    if (now.sameContents(m_states[m_current - 1].snapshot)) {
        // Shown back to where the browsing began.
        m_bytes -= m_states.back().bytes;
        m_states.pop_back();
        --m_current;
        m_joinable = false;
    } else {
        replaceCurrent(std::move(now));
    }
    emit changed();
    return true;
}

void PatternHistory::beginStep(const QString &name)
{
    endOpenStep();
    m_typing = false;
    m_joinable = false;
    // Whatever changed since the last step without being one (nothing the
    // user can do) belongs to the state this step's undo returns to.
    PatternSnapshot now = takeSnapshot(*m_form);
    if (!now.sameContents(m_states[m_current].snapshot))
        replaceCurrent(std::move(now));
    m_openStep = name;
    m_openStepLinesShown = m_form->programLinesToggle()->isChecked();
    emit changed();
}

bool PatternHistory::finishStep()
{
    if (!m_openStep)
        return false;
    const QString name = *std::exchange(m_openStep, std::nullopt);
    PatternSnapshot after = takeSnapshot(*m_form);
    if (after.sameContents(m_states[m_current].snapshot)
        && after.programLinesShown == m_openStepLinesShown) {
        emit changed();
        return false;
    }
    push(name, std::move(after), m_openStepLinesShown);
    emit changed();
    return true;
}

void PatternHistory::endOpenStep()
{
    if (!m_openStep)
        return;
    finishStep();
    emit openStepEnded();
}

void PatternHistory::undo()
{
    endOpenStep();
    m_typing = false;
    m_joinable = false;
    if (m_current == 0)
        return;
    const State &undone = m_states[m_current];
    --m_current;
    const bool linesShownChanged = undone.linesShownBefore != undone.snapshot.programLinesShown;
    restore(m_states[m_current].snapshot,
            linesShownChanged ? std::optional<bool>(undone.linesShownBefore) : std::nullopt);
    emit changed();
}

void PatternHistory::redo()
{
    endOpenStep();
    m_typing = false;
    m_joinable = false;
    if (!canRedo())
        return;
    ++m_current;
    const State &redone = m_states[m_current];
    const bool linesShownChanged = redone.linesShownBefore != redone.snapshot.programLinesShown;
    restore(redone.snapshot, linesShownChanged
                                 ? std::optional<bool>(redone.snapshot.programLinesShown)
                                 : std::nullopt);
    emit changed();
}

void PatternHistory::restore(const PatternSnapshot &snapshot, std::optional<bool> linesShown)
{
    m_restoring = true;
    restoreSnapshot(*m_form, snapshot);
    // Only a step that showed or hid the lines itself (the clear) shows or
    // hides them again; otherwise the toggle stays as the user left it.
    // Through the toggle's own handler, which shows or hides Text3.
    if (linesShown)
        m_form->programLinesToggle()->setChecked(*linesShown);
    m_restoring = false;
}

void PatternHistory::typedIntoProgramLines()
{
    // The lines that a step or the history itself writes are no typing.
    if (m_restoring || m_openStep)
        return;
    PatternSnapshot now = takeSnapshot(*m_form);
    const bool continuesTyping = m_typing && m_current > 0 && !canRedo();
    if (!continuesTyping) {
        if (now.sameContents(m_states[m_current].snapshot))
            return;
        const bool linesShown = now.programLinesShown;
        push(TypingStepName, std::move(now), linesShown);
        m_typing = true;
        m_joinable = false;
    } else if (now.sameContents(m_states[m_current - 1].snapshot)) {
        // Typed back to where the typing began (the box's own undo, say).
        m_bytes -= m_states.back().bytes;
        m_states.pop_back();
        --m_current;
        m_typing = false;
    } else {
        replaceCurrent(std::move(now));
    }
    emit changed();
}

void PatternHistory::push(const QString &name, PatternSnapshot after, bool linesShownBefore)
{
    // A new step drops the steps that were undone.
    while (canRedo()) {
        m_bytes -= m_states.back().bytes;
        m_states.pop_back();
    }
    State state;
    state.stepName = name;
    state.snapshot = std::move(after);
    state.linesShownBefore = linesShownBefore;
    m_states.push_back(std::move(state));
    ++m_current;
    recount(m_current);
    keepWithinBound(m_states[m_current].bytes);
}

void PatternHistory::replaceCurrent(PatternSnapshot now)
{
    State &current = m_states[m_current];
    now.programLinesShown = current.snapshot.programLinesShown;
    current.snapshot = std::move(now);
    recount(m_current);
    if (canRedo())
        recount(m_current + 1);
}

void PatternHistory::keepWithinBound(qsizetype newStepBytes)
{
    if (newStepBytes > m_memoryBound) {
        // One step larger than the bound: no step before it is kept.
        while (m_current > 0)
            dropOldest();
        return;
    }
    while (m_current > 0 && heldBytes() > m_memoryBound)
        dropOldest();
}

void PatternHistory::dropOldest()
{
    m_bytes -= m_states.front().bytes;
    m_states.pop_front();
    --m_current;
    m_states.front().stepName.clear();
    recount(0);
}

void PatternHistory::recount(std::size_t index)
{
    State &state = m_states[index];
    PatternSnapshot &snapshot = state.snapshot;
    const State *before = index > 0 ? &m_states[index - 1] : nullptr;
    if (before)
        shareUnchangedTexts(snapshot, before->snapshot);
    const bool sameEntries = before && snapshot.entries.isSharedWith(before->snapshot.entries);
    state.entriesBytes = sameEntries ? before->entriesBytes : heapBytes(snapshot.entries);

    qsizetype bytes = qsizetype(sizeof(State));
    if (!sameEntries)
        bytes += state.entriesBytes;
    if (!before || !snapshot.programLines.isSharedWith(before->snapshot.programLines))
        bytes += heapBytes(snapshot.programLines);
    if (!before || !snapshot.lastFile.isSharedWith(before->snapshot.lastFile))
        bytes += heapBytes(snapshot.lastFile);
    m_bytes += bytes - state.bytes;
    state.bytes = bytes;
}
