// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/byte_list_model.h"

#include "editor/pattern_document.h"

ByteListModel::ByteListModel(const PatternDocument &document, QObject *parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    // Any change of the entries is a new list as far as the view goes, as
    // it was when the list was set as a whole.
    connect(&document, &PatternDocument::entriesChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int ByteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_document.entries().size());
}

QVariant ByteListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return m_document.entries().at(index.row());
}
