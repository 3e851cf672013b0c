// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/bounded_entry_delegate.h"

BoundedEntryDelegate::BoundedEntryDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QString BoundedEntryDelegate::shownText(const QString &text)
{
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
