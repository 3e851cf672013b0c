// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/byte_list_model.h"

#include "editor/pattern_document.h"
#include "window/bounded_entry_delegate.h"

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
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
        return QVariant();
    const QByteArrayView entry = m_document.entries().bytesAt(index.row());
    // The list shows the beginning of an entry only (BoundedEntryDelegate);
    // a screen reader and an edit get the whole of it.
    if (role == Qt::DisplayRole && entry.size() > BoundedEntryDelegate::ShownCharacters)
        return QString::fromLatin1(entry.first(BoundedEntryDelegate::ShownCharacters + 1));
    return QString::fromLatin1(entry);
}
