// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence.h"

#include <QAbstractListModel>
#include <QUndoStack>

// The sequence the window "Ablauf" edits, one row per frame, with its own
// undo history: every change is one step, and undo and redo bring back the
// frames, the mode and which frames were selected.
class SequenceModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The frames a drag in the strip carries: their rows, for a move.
    static constexpr const char *RowsMimeType = "application/x-mustergenerator-frame-rows";

    explicit SequenceModel(QObject *parent = nullptr);

    const Sequence &sequence() const { return m_sequence; }
    const SequenceFrame &frame(int row) const { return m_sequence.frames.at(row); }
    int frameCount() const { return int(m_sequence.frames.size()); }
    QUndoStack *undoStack() { return &m_undoStack; }

    // Whether the sequence differs from the one last saved or opened (at
    // the start: no frame at all). Contents count, not the steps.
    bool isModified() const { return m_sequence != m_saved; }
    void markSaved();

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
    // Consecutive time changes of the same rows are one step.
    void setTimes(const QList<int> &selected, int timeMs);
    void setMode(const QList<int> &selected, PlayMode mode);
    // An opened file, as one step that selects no frame; it is then the
    // saved state.
    void open(const QList<int> &selected, const Sequence &sequence);

    // Sets the rows without a step: for the undo history.
    void show(const Sequence &sequence, const QList<int> &selected);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    // The rows a drag of frames carries; empty for any other drag.
    static QList<int> rowsOf(const QMimeData *data);

    static QString accessibleName(int row, const SequenceFrame &frame);

signals:
    // Undo, redo or a change want these rows selected.
    void selectionWanted(const QList<int> &rows);
    void modeChanged(PlayMode mode);
    // The sequence or its saved state changed: the title may change.
    void modifiedChanged();
    // A change that would take the sequence beyond FrameLimit::MostFrames
    // was refused as a whole: `step` is its name, `message` says why.
    void addingRefused(const QString &step, const QString &message);

private:
    // Whether `adding` frames fit; emits addingRefused() when they do not.
    bool hasRoomFor(const QString &step, qsizetype adding);
    void change(const QString &name, const Sequence &after, const QList<int> &selectedBefore,
                const QList<int> &selectedAfter, int mergeId = -1);

    Sequence m_sequence;
    Sequence m_saved;
    QUndoStack m_undoStack;
};
