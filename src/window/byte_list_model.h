// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>

class PatternDocument;

// The rows of List1: the entries of the document's byte list, read from the
// document itself, one row per entry, nothing copied. Read only: the list
// changes through the document's operations.
class ByteListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ByteListModel(const PatternDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const PatternDocument &m_document;
};
