// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "commands/pattern_snapshot.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>

// The window's undo history. Every change of the pattern that the user
// makes (a click or stroke on the LEDs, the take-over, the clear, a load, a
// grid tool, typing in the program lines) is one step; undo and redo set the
// LEDs, the byte list, the program lines and Label2 back and forth exactly
// as they stood. It belongs to its window and lives as long as the window.
//
// It keeps the window's state after each step in a row, the oldest first,
// and at most `memoryBound` bytes of texts besides those the window shows:
// the oldest steps go first, and a step larger than the bound on its own
// leaves no step before it. (QUndoStack limits only the count of its
// commands, and only while it is empty, so it cannot do this.)
class PatternHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype DefaultMemoryBound = qsizetype(64) * 1024 * 1024;

    explicit PatternHistory(Form1 *form, qsizetype memoryBound = DefaultMemoryBound);

    // Runs `change` as one step named `name`: the window before and after
    // it make the step, which is recorded only when the window changed.
    // Returns whether it was.
    bool record(const QString &name, const std::function<void()> &change);

    // As record(), but a step of the same name right after one made by
    // recordJoining() joins it: browsing the frames of a sequence is one
    // step, however many frames are shown. Any other step, undo or redo
    // in between ends the joining. A joined step that brings the window
    // back to where it began is no step at all.
    bool recordJoining(const QString &name, const std::function<void()> &change);

    // The same in two halves, for a change that spans several events (a
    // stroke of the mouse over the LEDs). Beginning a step, recording one,
    // undo and redo all end a step still open first, so that the history
    // never stays inside one.
    void beginStep(const QString &name);
    bool finishStep();

    // A step still open (a stroke under way) can be undone too: undo ends
    // it first.
    bool canUndo() const { return m_current > 0 || m_openStep; }
    bool canRedo() const { return m_current + 1 < m_states.size(); }
    // The names of the steps that undo and redo would take back or do again;
    // empty when there is none.
    QString undoText() const;
    QString redoText() const;
    int undoCount() const { return int(m_current); }
    int redoCount() const { return int(m_states.size() - 1 - m_current); }

    // About how many bytes of texts the history keeps besides those the
    // window shows now.
    qsizetype heldBytes() const;
    qsizetype memoryBound() const { return m_memoryBound; }

    void undo();
    void redo();

signals:
    // What undo and redo would do has changed.
    void changed();
    // The history ended a step still open on its own; whoever began it (the
    // LED under a stroke) stops adding to it.
    void openStepEnded();

private:
    struct State
    {
        QString stepName; // of the step that led here; empty for the oldest
        PatternSnapshot snapshot;
        bool linesShownBefore = false; // Check121 when the step began
        qsizetype entriesBytes = 0;
        qsizetype bytes = 0; // what this state adds to the one before it
    };

    void typedIntoProgramLines();
    void push(const QString &name, PatternSnapshot after, bool linesShownBefore);
    void replaceCurrent(PatternSnapshot now);
    void keepWithinBound(qsizetype newStepBytes);
    void dropOldest();
    void recount(std::size_t index);
    void restore(const PatternSnapshot &snapshot, std::optional<bool> linesShown);
    void endOpenStep();

    Form1 *m_form;
    qsizetype m_memoryBound;
    std::deque<State> m_states;
    std::size_t m_current = 0; // the state the window shows
    qsizetype m_bytes = 0;     // the sum of every state's bytes

    std::optional<QString> m_openStep;
    bool m_openStepLinesShown = false;
    // The newest step is typing still going on, and more typing joins it.
    bool m_typing = false;
    bool m_restoring = false;
    // The newest step was made by recordJoining() and nothing came since.
    bool m_joinable = false;
};
