// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/bounded_history.h"
#include "sequence/sequence.h"

#include <QObject>
#include <QString>

// The sequence the window "Ablauf" shows: the frames with their times, the
// mode, the file it was last saved to or opened from, and whether it is
// saved, with its own undo history. Which frames are selected is the
// view's: each change is given the rows selected before it and returns the
// rows to select after it, and undo and redo ask for the rows of their
// step to be selected again (selectionWanted()).
//
// The history keeps snapshots of the sequence (BoundedHistory): at most
// `memoryBound` bytes besides the sequence shown, the oldest steps first.
// Consecutive time changes of the same frames are one step.
class SequenceDocument : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype DefaultMemoryBound = qsizetype(64) * 1024 * 1024;

    explicit SequenceDocument(qsizetype memoryBound = DefaultMemoryBound,
                              QObject *parent = nullptr);

    const Sequence &sequence() const { return m_sequence; }
    const SequenceFrame &frame(int row) const { return m_sequence.frames.at(row); }
    int frameCount() const { return int(m_sequence.frames.size()); }

    // Whether the sequence differs from the one last saved or opened (at
    // the start: no frame at all). Contents count, not the steps.
    bool isModified() const { return m_sequence != m_saved; }
    void markSaved();

    // The file the sequence was last saved to or opened from; empty for a
    // new sequence.
    const QString &filePath() const { return m_filePath; }
    void setFilePath(const QString &path);

    // The changes; each is one step of the undo history named as its
    // button. `selected` are the rows selected before it; each returns
    // the rows to select after it. Those that add frames refuse as a whole
    // what would go beyond FrameLimit::MostFrames: no step, addingRefused().
    QList<int> insertFrame(const QList<int> &selected, const SequenceFrame &frame);
    QList<int> replaceFrames(const QList<int> &selected, const SequenceFrame &frame);
    QList<int> duplicate(const QList<int> &selected);
    QList<int> remove(const QList<int> &selected);
    // By -1 (left) or +1 (right); rows at the edge stay where they are.
    QList<int> moveBy(const QList<int> &selected, int by);
    // Moves the rows to stand before `targetRow` (the row count for the end).
    QList<int> moveTo(const QList<int> &selected, int targetRow);
    QList<int> appendFrames(const QList<int> &selected, const QList<SequenceFrame> &frames);
    // After the last selected frame (at the end when none is), as one step
    // named `stepName`: the frames of a text or a picture.
    QList<int> insertFrames(const QList<int> &selected, const QList<SequenceFrame> &frames,
                            const QString &stepName);
    // Consecutive time changes of the same rows are one step.
    void setTimes(const QList<int> &selected, int timeMs);
    void setMode(const QList<int> &selected, PlayMode mode);
    // An opened file, as one step that selects no frame; it is then the
    // saved state.
    void open(const QList<int> &selected, const Sequence &sequence);

    // A new sequence, without a history, saved, in no file: for a window
    // whose changes were discarded.
    void startAfresh();

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // The name of the step that undo would take back; empty when none.
    QString undoName() const { return m_history.undoName(); }
    // The steps kept, undone ones included.
    int stepCount() const { return m_history.undoCount() + m_history.redoCount(); }
    qsizetype heldBytes() const { return m_history.heldBytes(); }
    void undo();
    void redo();

signals:
    // The frames are about to change and have changed: their count (a
    // reset for a view) or only their contents.
    void framesAboutToBeReset();
    void framesReset();
    void framesChanged();
    void modeChanged(PlayMode mode);
    // The sequence, its saved state or its file changed: the title may.
    void modifiedChanged();
    // Undo, redo or a change want these rows selected.
    void selectionWanted(const QList<int> &rows);
    // A change that would take the sequence beyond FrameLimit::MostFrames
    // was refused as a whole: `step` is its name, `message` says why.
    void addingRefused(const QString &step, const QString &message);
    // What undo and redo can do changed.
    void historyChanged();

private:
    struct Step
    {
        Sequence sequence; // after the step
        QList<int> selectedBefore;
        QList<int> selectedAfter;
        int mergeId = -1; // steps of the same id one after the other join
    };

    bool hasRoomFor(const QString &step, qsizetype adding);
    void change(const QString &name, const Sequence &after, const QList<int> &selectedBefore,
                const QList<int> &selectedAfter, int mergeId = -1);
    // Sets the sequence without a step: for the history.
    void show(const Sequence &sequence, const QList<int> &selected);
    static BoundedHistory<Step> freshHistory(qsizetype memoryBound);

    Sequence m_sequence;
    Sequence m_saved;
    QString m_filePath;
    qsizetype m_memoryBound;
    BoundedHistory<Step> m_history;
};
