// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <utility>

// The undo history of a document, as snapshots: the document's state after
// each step in a row, the oldest first, with the name of the step that led
// to it. It counts the bytes each snapshot adds to the one before it (parts
// left unchanged are shared, not copied) and keeps at most `memoryBound`
// bytes besides what the document holds now: the oldest steps go first,
// and a step larger than the bound on its own leaves no step before it.
// (QUndoStack limits only the count of its commands, and only while it is
// empty, so it cannot do this.)
//
// It knows nothing of the document: `measure` tells what a snapshot adds
// to the one before it (none for the oldest), sharing with it whatever is
// unchanged; `shown` what of a snapshot the document itself holds while
// it shows it. The history that owns this engine sets the document from the
// snapshots that undo() and redo() return.
template<typename Snapshot> class BoundedHistory
{
public:
    using Measure = std::function<qsizetype(Snapshot &snapshot, const Snapshot *before)>;
    using Shown = std::function<qsizetype(const Snapshot &snapshot)>;

    BoundedHistory(Snapshot start, qsizetype memoryBound, Measure measure, Shown shown)
        : m_memoryBound(memoryBound)
        , m_measure(std::move(measure))
        , m_shown(std::move(shown))
    {
        m_states.push_back(State{QString(), std::move(start), 0});
        recount(0);
    }

    bool canUndo() const { return m_current > 0; }
    bool canRedo() const { return m_current + 1 < m_states.size(); }
    // The names of the steps undo and redo would take back or do again.
    QString undoName() const { return canUndo() ? m_states[m_current].name : QString(); }
    QString redoName() const { return canRedo() ? m_states[m_current + 1].name : QString(); }
    int undoCount() const { return int(m_current); }
    int redoCount() const { return int(m_states.size() - 1 - m_current); }

    // The snapshot the document shows, and the one undo goes back to.
    const Snapshot &current() const { return m_states[m_current].snapshot; }
    const Snapshot &beforeCurrent() const { return m_states[m_current - 1].snapshot; }

    // The bytes kept besides those the document holds now.
    qsizetype heldBytes() const { return m_bytes - m_shown(current()); }
    qsizetype memoryBound() const { return m_memoryBound; }

    // A new step `name` that led to `after`; the steps undone before it go.
    void push(const QString &name, Snapshot after)
    {
        discardRedo();
        m_states.push_back(State{name, std::move(after), 0});
        ++m_current;
        recount(m_current);
        keepWithinBound(m_states[m_current].bytes);
    }

    // The steps undone go, as a new step would drop them.
    void discardRedo()
    {
        while (canRedo()) {
            m_bytes -= m_states.back().bytes;
            m_states.pop_back();
        }
    }

    // The newest step goes on (browsing, typing): its snapshot is replaced.
    void replaceCurrent(Snapshot now)
    {
        m_states[m_current].snapshot = std::move(now);
        recount(m_current);
        if (canRedo())
            recount(m_current + 1);
    }

    // The newest step came back to where it began: it is no step at all.
    void dropCurrent()
    {
        Q_ASSERT(m_current > 0 && !canRedo());
        m_bytes -= m_states.back().bytes;
        m_states.pop_back();
        --m_current;
    }

    // Undo and redo; each returns the snapshot the document is to show
    // and the name of the step taken back or done again.
    const Snapshot &undo()
    {
        Q_ASSERT(canUndo());
        --m_current;
        return current();
    }
    const Snapshot &redo()
    {
        Q_ASSERT(canRedo());
        ++m_current;
        return current();
    }
    // The snapshot of the step that undo() just took back.
    const Snapshot &undone() const { return m_states[m_current + 1].snapshot; }

private:
    struct State
    {
        QString name; // of the step that led here; empty for the oldest
        Snapshot snapshot;
        qsizetype bytes = 0; // what this state adds to the one before it
    };

    void keepWithinBound(qsizetype newStepBytes)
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

    void dropOldest()
    {
        m_bytes -= m_states.front().bytes;
        m_states.pop_front();
        --m_current;
        m_states.front().name.clear();
        recount(0);
    }

    void recount(std::size_t index)
    {
        State &state = m_states[index];
        const qsizetype bytes =
            qsizetype(sizeof(State))
            + m_measure(state.snapshot, index > 0 ? &m_states[index - 1].snapshot : nullptr);
        m_bytes += bytes - state.bytes;
        state.bytes = bytes;
    }

    qsizetype m_memoryBound;
    Measure m_measure;
    Shown m_shown;
    std::deque<State> m_states;
    std::size_t m_current = 0; // the state the document shows
    qsizetype m_bytes = 0;     // the sum of every state's bytes
};
