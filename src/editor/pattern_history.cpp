// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/pattern_history.h"

#include "editor/pattern_document.h"

#include <utility>

namespace {

// Typing into the program lines between two other steps is a step of its own.
const QString TypingStepName = QStringLiteral("Programmzeilen bearbeiten");

} // namespace

PatternHistory::PatternHistory(PatternDocument &document, qsizetype memoryBound, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_steps(
          Step{takeSnapshot(document), false, 0}, memoryBound,
          [](Step &step, const Step *before) {
              // A new snapshot holds the texts that have not changed since
              // the one before in the same memory, so that a long history
              // keeps each byte list once.
              PatternSnapshot &snapshot = step.snapshot;
              if (before) {
                  const PatternSnapshot &older = before->snapshot;
                  if (snapshot.entries == older.entries)
                      snapshot.entries = older.entries;
                  if (snapshot.programLines == older.programLines)
                      snapshot.programLines = older.programLines;
                  if (snapshot.lastFile == older.lastFile)
                      snapshot.lastFile = older.lastFile;
              }
              const bool sameEntries =
                  before && snapshot.entries.isSharedWith(before->snapshot.entries);
              step.entriesBytes = sameEntries ? before->entriesBytes : snapshot.entries.heapBytes();
              qsizetype bytes = sameEntries ? 0 : step.entriesBytes;
              if (!before || !snapshot.programLines.isSharedWith(before->snapshot.programLines))
                  bytes += heapBytes(snapshot.programLines);
              if (!before || !snapshot.lastFile.isSharedWith(before->snapshot.lastFile))
                  bytes += heapBytes(snapshot.lastFile);
              return bytes;
          },
          [](const Step &shown) {
              // The texts of the state shown are the document's own as well.
              return shown.entriesBytes + heapBytes(shown.snapshot.programLines)
                     + heapBytes(shown.snapshot.lastFile);
          })
{
    connect(&document, &PatternDocument::programLinesChanged, this,
            &PatternHistory::typedIntoProgramLines);
}

QString PatternHistory::undoText() const
{
    if (m_openStep)
        return *m_openStep;
    return m_steps.undoName();
}

bool PatternHistory::record(const QString &name, const std::function<void()> &change)
{
    beginStep(name);
    change();
    return finishStep();
}

bool PatternHistory::recordJoining(const QString &name, const std::function<void()> &change)
{
    const bool joins =
        m_joinable && !m_openStep && m_steps.canUndo() && !canRedo() && m_steps.undoName() == name;
    if (!joins) {
        const bool recorded = record(name, change);
        m_joinable = recorded;
        return recorded;
    }
    change();
    PatternSnapshot now = takeSnapshot(m_document);
    if (now.sameContents(m_steps.beforeCurrent().snapshot)) {
        // Shown back to where the browsing began.
        m_steps.dropCurrent();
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
    PatternSnapshot now = takeSnapshot(m_document);
    if (!now.sameContents(m_steps.current().snapshot))
        replaceCurrent(std::move(now));
    m_openStep = name;
    m_openStepLinesShown = m_document.programLinesShown();
    emit changed();
}

bool PatternHistory::finishStep()
{
    if (!m_openStep)
        return false;
    const QString name = *std::exchange(m_openStep, std::nullopt);
    PatternSnapshot after = takeSnapshot(m_document);
    if (after.sameContents(m_steps.current().snapshot)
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
    if (!m_steps.canUndo())
        return;
    const Step undone = m_steps.current();
    const bool linesShownChanged = undone.linesShownBefore != undone.snapshot.programLinesShown;
    restore(m_steps.undo().snapshot,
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
    const Step &redone = m_steps.redo();
    const bool linesShownChanged = redone.linesShownBefore != redone.snapshot.programLinesShown;
    restore(redone.snapshot, linesShownChanged
                                 ? std::optional<bool>(redone.snapshot.programLinesShown)
                                 : std::nullopt);
    emit changed();
}

void PatternHistory::restore(const PatternSnapshot &snapshot, std::optional<bool> linesShown)
{
    m_restoring = true;
    restoreSnapshot(m_document, snapshot);
    // Only a step that showed or hid the lines itself (the clear) shows or
    // hides them again; otherwise they stay as the user left them.
    if (linesShown)
        m_document.setProgramLinesShown(*linesShown);
    m_restoring = false;
}

void PatternHistory::typedIntoProgramLines()
{
    // The lines that a step or the history itself writes are no typing.
    if (m_restoring || m_openStep)
        return;
    PatternSnapshot now = takeSnapshot(m_document);
    const bool continuesTyping = m_typing && m_steps.canUndo() && !canRedo();
    if (!continuesTyping) {
        if (now.sameContents(m_steps.current().snapshot))
            return;
        const bool linesShown = now.programLinesShown;
        push(TypingStepName, std::move(now), linesShown);
        m_typing = true;
        m_joinable = false;
    } else if (now.sameContents(m_steps.beforeCurrent().snapshot)) {
        // Typed back to where the typing began (the box's own undo, say).
        m_steps.dropCurrent();
        m_typing = false;
    } else {
        replaceCurrent(std::move(now));
    }
    emit changed();
}

void PatternHistory::push(const QString &name, PatternSnapshot after, bool linesShownBefore)
{
    m_steps.push(name, Step{std::move(after), linesShownBefore, 0});
}

void PatternHistory::replaceCurrent(PatternSnapshot now)
{
    Step step = m_steps.current();
    now.programLinesShown = step.snapshot.programLinesShown;
    step.snapshot = std::move(now);
    m_steps.replaceCurrent(std::move(step));
}
