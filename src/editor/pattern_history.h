// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/bounded_history.h"
#include "editor/pattern_snapshot.h"

#include <QObject>

#include <functional>
#include <optional>

class PatternDocument;

// The undo history of a pattern document. Every change of the pattern that
// the user makes (a click or stroke on the LEDs, the take-over, the clear, a
// load, a grid tool, typing in the program lines) is one step; undo and redo
// set the grid, the byte list, the program lines and Label2's text back and
// forth exactly as they stood. It keeps at most `memoryBound` bytes of texts
// besides those the document holds (BoundedHistory).
class PatternHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype DefaultMemoryBound = qsizetype(64) * 1024 * 1024;

    explicit PatternHistory(PatternDocument &document, qsizetype memoryBound = DefaultMemoryBound,
                            QObject *parent = nullptr);

    // Runs `change` as one step named `name`: the document before and after
    // it make the step, which is recorded only when the document changed.
    // Returns whether it was.
    bool record(const QString &name, const std::function<void()> &change);

    // As record(), but a step of the same name right after one made by
    // recordJoining() joins it: browsing the frames of a sequence is one
    // step, however many frames are shown. Any other step, undo or redo
    // in between ends the joining. A joined step that brings the document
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
    bool canUndo() const { return m_steps.canUndo() || m_openStep; }
    bool canRedo() const { return m_steps.canRedo(); }
    // The names of the steps that undo and redo would take back or do again;
    // empty when there is none.
    QString undoText() const;
    QString redoText() const { return m_steps.redoName(); }
    int undoCount() const { return m_steps.undoCount(); }
    int redoCount() const { return m_steps.redoCount(); }

    // About how many bytes of texts the history keeps besides those the
    // document holds now.
    qsizetype heldBytes() const { return m_steps.heldBytes(); }
    qsizetype memoryBound() const { return m_steps.memoryBound(); }

    void undo();
    void redo();

signals:
    // What undo and redo would do has changed.
    void changed();
    // The history ended a step still open on its own; whoever began it (the
    // LED under a stroke) stops adding to it.
    void openStepEnded();

private:
    struct Step
    {
        PatternSnapshot snapshot;
        bool linesShownBefore = false; // Check121 when the step began
        qsizetype entriesBytes = 0;
    };

    void typedIntoProgramLines();
    void push(const QString &name, PatternSnapshot after, bool linesShownBefore);
    void replaceCurrent(PatternSnapshot now);
    void restore(const PatternSnapshot &snapshot, std::optional<bool> linesShown);
    void endOpenStep();

    PatternDocument &m_document;
    BoundedHistory<Step> m_steps;

    std::optional<QString> m_openStep;
    bool m_openStepLinesShown = false;
    // The newest step is typing still going on, and more typing joins it.
    bool m_typing = false;
    bool m_restoring = false;
    // The newest step was made by recordJoining() and nothing came since.
    bool m_joinable = false;
};
