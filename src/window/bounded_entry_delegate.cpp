// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/bounded_entry_delegate.h"

#include <QPainter>

// Cuts an entry's text before the base class lays it out, and frames the marked row over the
// finished entry. The base class takes its text through displayText(), which has shownText() do
// the cutting.
BoundedEntryDelegate::BoundedEntryDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

QString BoundedEntryDelegate::shownText(const QString &text)
{
    // ByteListModel hands over up to 257 characters, one more than is shown, so that a longer
    // entry is noticed here and gets its "…".
    if (text.size() <= ShownCharacters)
        return text;
    return text.left(ShownCharacters) + QChar(0x2026);
}

QString BoundedEntryDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Cut before the base class looks at the text: it scans all of it.
    if (value.typeId() == QMetaType::QString)
        return QStyledItemDelegate::displayText(shownText(value.toString()), locale);
    return QStyledItemDelegate::displayText(value, locale);
}

void BoundedEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index.row() != m_markedRow)
        return;
    painter->save();
    painter->setPen(QPen(markColour(), 2));
    painter->setBrush(Qt::NoBrush);
    // The pen reaches one pixel to either side of its line; moved in by one, the frame stays
    // inside the row.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}
