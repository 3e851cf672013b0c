// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/sequence_model.h"

#include "editor/sequence_document.h"
#include "window/frame_picture.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

// Presents a sequence document to Qt's views as a flat list. The model keeps no copy of the
// frames: counts and contents are fetched from the document at each call, so the document's
// signals must reach the views in time. Its two reset signals become the beginning and end of a
// model reset, and a change within the frames is announced for the whole range of rows. For a
// drag, mimeData() writes row numbers and rowsOf() reads them back, so both must agree on the
// format.
SequenceModel::SequenceModel(const SequenceDocument &document, QObject *parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    connect(&document, &SequenceDocument::framesAboutToBeReset, this,
            [this] { beginResetModel(); });
    connect(&document, &SequenceDocument::framesReset, this, [this] { endResetModel(); });
    connect(&document, &SequenceDocument::framesChanged, this, [this] {
        // An empty sequence has no last row: index(-1) would be invalid, so nothing is announced.
        if (frameCount() > 0)
            emit dataChanged(index(0), index(frameCount() - 1));
    });
}

int SequenceModel::frameCount() const
{
    return m_document.frameCount();
}

const SequenceFrame &SequenceModel::frame(int row) const
{
    return m_document.frame(row);
}

int SequenceModel::rowCount(const QModelIndex &parent) const
{
    // Frames hang below the invisible root alone; a valid parent is itself a frame and has no
    // children.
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
        // Rows count from 0, the display from 1: row 0 with 100 ms reads "1" above "100 ms".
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
    // The rows keep the order of `indexes`, which need not be ascending.
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        rows << index.row();
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << rows;
    // The caller takes ownership, as Qt's drag code expects.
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
