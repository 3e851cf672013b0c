// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/sequence_model.h"

#include "sequence/frame_limit.h"
#include "window/frame_picture.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QUndoCommand>

#include <algorithm>

namespace {

// Time changes of the same frames one after the other join one step.
constexpr int TimeStepId = 1;

class SequenceStep : public QUndoCommand
{
public:
    SequenceStep(SequenceModel &model, const QString &name, Sequence before, Sequence after,
                 QList<int> selectedBefore, QList<int> selectedAfter, int mergeId)
        : QUndoCommand(name)
        , m_model(model)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_selectedBefore(std::move(selectedBefore))
        , m_selectedAfter(std::move(selectedAfter))
        , m_mergeId(mergeId)
    {
    }

    void undo() override { m_model.show(m_before, m_selectedBefore); }
    void redo() override { m_model.show(m_after, m_selectedAfter); }
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const SequenceStep *>(other);
        if (next->m_selectedBefore != m_selectedAfter)
            return false;
        m_after = next->m_after;
        m_selectedAfter = next->m_selectedAfter;
        // Set back to where it began: no step at all.
        if (m_after == m_before)
            setObsolete(true);
        return true;
    }

private:
    SequenceModel &m_model;
    Sequence m_before;
    Sequence m_after;
    QList<int> m_selectedBefore;
    QList<int> m_selectedAfter;
    int m_mergeId;
};

QList<int> sortedRows(QList<int> rows, int count)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [count](int row) { return row < 0 || row >= count; }),
               rows.end());
    return rows;
}

QList<int> rowRange(int first, qsizetype count)
{
    QList<int> rows;
    for (int i = 0; i < count; ++i)
        rows << first + i;
    return rows;
}

} // namespace

SequenceModel::SequenceModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SequenceModel::markSaved()
{
    m_saved = m_sequence;
    emit modifiedChanged();
}

bool SequenceModel::hasRoomFor(const QString &step, qsizetype adding)
{
    const std::optional<QString> why = FrameLimit::refusal(frameCount(), adding);
    if (why)
        emit addingRefused(step, *why);
    return !why;
}

void SequenceModel::change(const QString &name, const Sequence &after,
                           const QList<int> &selectedBefore, const QList<int> &selectedAfter,
                           int mergeId)
{
    if (after == m_sequence)
        return;
    m_undoStack.push(new SequenceStep(*this, name, m_sequence, after, selectedBefore,
                                      selectedAfter, mergeId));
}

void SequenceModel::show(const Sequence &sequence, const QList<int> &selected)
{
    const bool modeChangedNow = sequence.mode != m_sequence.mode;
    if (sequence.frames.size() == m_sequence.frames.size()) {
        // Same rows: only their contents change, and the view keeps its place.
        m_sequence = sequence;
        if (!m_sequence.frames.isEmpty())
            emit dataChanged(index(0), index(frameCount() - 1));
    } else {
        beginResetModel();
        m_sequence = sequence;
        endResetModel();
    }
    if (modeChangedNow)
        emit modeChanged(m_sequence.mode);
    emit modifiedChanged();
    emit selectionWanted(selected);
}

QList<int> SequenceModel::insertFrame(const QList<int> &selected, const SequenceFrame &frame)
{
    const QString step = QStringLiteral("Aufnehmen");
    if (!hasRoomFor(step, 1))
        return selected;
    const QList<int> rows = sortedRows(selected, frameCount());
    const int at = rows.isEmpty() ? frameCount() : rows.last() + 1;
    Sequence after = m_sequence;
    after.frames.insert(at, frame);
    change(step, after, selected, {at});
    return {at};
}

QList<int> SequenceModel::replaceFrames(const QList<int> &selected, const SequenceFrame &frame)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    Sequence after = m_sequence;
    for (int row : rows) {
        // The frame keeps its time; only its picture is the grid's.
        after.frames[row].bytes = frame.bytes;
    }
    change(QStringLiteral("Ersetzen"), after, selected, rows);
    return rows;
}

QList<int> SequenceModel::duplicate(const QList<int> &selected)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    const QString step = QStringLiteral("Duplizieren");
    if (rows.isEmpty() || !hasRoomFor(step, rows.size()))
        return selected;
    // The copies follow the last selected frame, in their order.
    Sequence after = m_sequence;
    const int at = rows.last() + 1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        after.frames.insert(at + int(i), m_sequence.frames.at(rows.at(i)));
    const QList<int> copies = rowRange(at, rows.size());
    change(step, after, selected, copies);
    return copies;
}

QList<int> SequenceModel::remove(const QList<int> &selected)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    if (rows.isEmpty())
        return selected;
    Sequence after = m_sequence;
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        after.frames.removeAt(rows.at(i));
    // The frame after the first removed one is selected, or the last.
    QList<int> next;
    if (!after.frames.isEmpty())
        next << std::min(rows.first(), int(after.frames.size()) - 1);
    change(QStringLiteral("Löschen"), after, selected, next);
    return next;
}

QList<int> SequenceModel::moveBy(const QList<int> &selected, int by)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    if (rows.isEmpty() || (by < 0 && rows.first() == 0)
        || (by > 0 && rows.last() == frameCount() - 1))
        return selected;
    Sequence after = m_sequence;
    QList<int> moved;
    if (by < 0) {
        for (int row : rows) {
            after.frames.move(row, row - 1);
            moved << row - 1;
        }
    } else {
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            after.frames.move(rows.at(i), rows.at(i) + 1);
            moved.prepend(rows.at(i) + 1);
        }
    }
    change(by < 0 ? QStringLiteral("Nach links") : QStringLiteral("Nach rechts"), after,
           selected, moved);
    return moved;
}

QList<int> SequenceModel::moveTo(const QList<int> &selected, int targetRow)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    if (rows.isEmpty())
        return selected;
    targetRow = std::clamp(targetRow, 0, frameCount());
    QList<SequenceFrame> moving;
    Sequence after = m_sequence;
    int insertAt = targetRow;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        moving.prepend(after.frames.takeAt(rows.at(i)));
        if (rows.at(i) < targetRow)
            --insertAt;
    }
    for (qsizetype i = 0; i < moving.size(); ++i)
        after.frames.insert(insertAt + int(i), moving.at(i));
    const QList<int> moved = rowRange(insertAt, moving.size());
    change(QStringLiteral("Verschieben"), after, selected, moved);
    return moved;
}

QList<int> SequenceModel::appendFrames(const QList<int> &selected, const QList<SequenceFrame> &frames)
{
    const QString step = QStringLiteral("Bilder hinzufügen");
    if (frames.isEmpty() || !hasRoomFor(step, frames.size()))
        return selected;
    Sequence after = m_sequence;
    after.frames << frames;
    const QList<int> added = rowRange(frameCount(), frames.size());
    change(step, after, selected, added);
    return added;
}

void SequenceModel::setTimes(const QList<int> &selected, int timeMs)
{
    const QList<int> rows = sortedRows(selected, frameCount());
    Sequence after = m_sequence;
    for (int row : rows)
        after.frames[row].timeMs = timeMs;
    change(QStringLiteral("Zeit ändern"), after, selected, selected, TimeStepId);
}

void SequenceModel::setMode(const QList<int> &selected, PlayMode mode)
{
    Sequence after = m_sequence;
    after.mode = mode;
    change(QStringLiteral("Modus ändern"), after, selected, selected);
}

void SequenceModel::open(const QList<int> &selected, const Sequence &sequence)
{
    // No frame is selected: the first click on one shows it in the grid,
    // and "Aufnehmen" appends at the end.
    change(QStringLiteral("Öffnen"), sequence, selected, {});
    markSaved();
}

int SequenceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : frameCount();
}

QString SequenceModel::accessibleName(int row, const SequenceFrame &frame)
{
    return QStringLiteral("Bild %1, %2 ms").arg(row + 1).arg(frame.timeMs);
}

QVariant SequenceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= frameCount())
        return {};
    const SequenceFrame &shown = frame(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("%1\n%2 ms").arg(index.row() + 1).arg(shown.timeMs);
    case Qt::DecorationRole:
        return framePicture(shown);
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return accessibleName(index.row(), shown);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter | Qt::AlignTop);
    default:
        return {};
    }
}

Qt::ItemFlags SequenceModel::flags(const QModelIndex &index) const
{
    // Frames are dragged; the strip takes the drop between them.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
           | Qt::ItemNeverHasChildren;
}

QStringList SequenceModel::mimeTypes() const
{
    return {QLatin1String(RowsMimeType)};
}

QMimeData *SequenceModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        rows << index.row();
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << rows;
    auto *data = new QMimeData;
    data->setData(QLatin1String(RowsMimeType), encoded);
    return data;
}

QList<int> SequenceModel::rowsOf(const QMimeData *data)
{
    QList<int> rows;
    if (!data || !data->hasFormat(QLatin1String(RowsMimeType)))
        return rows;
    QDataStream stream(data->data(QLatin1String(RowsMimeType)));
    stream >> rows;
    return rows;
}
