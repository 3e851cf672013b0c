// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence.h"

#include <QAbstractListModel>

class SequenceDocument;

// The frames of a sequence document as the strip shows them, one row per
// frame: its number and time, its picture, its name for screen readers.
// It reads the document and changes nothing; a drag of frames carries their
// rows, and the strip hands the move to the document.
class SequenceModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The frames a drag in the strip carries: their rows, for a move.
    static constexpr const char *RowsMimeType = "application/x-mustergenerator-frame-rows";

    explicit SequenceModel(const SequenceDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    // The rows a drag of frames carries; empty for any other drag.
    static QList<int> rowsOf(const QMimeData *data);

    static QString accessibleName(int row, const SequenceFrame &frame);

private:
    int frameCount() const;
    const SequenceFrame &frame(int row) const;

    const SequenceDocument &m_document;
};
