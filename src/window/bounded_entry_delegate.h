// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStyledItemDelegate>

// Draws the entries of List1 showing only their beginning. An entry loaded
// from a file can be millions of characters long, and laying out such a text
// takes seconds and gigabytes on every repaint; the list's data keep the
// whole entry, so that saving and transmitting read it unchanged.
class BoundedEntryDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // More than the list box ever shows of a line; a longer entry is cut
    // here and ends in "…".
    static constexpr int ShownCharacters = 256;

    explicit BoundedEntryDelegate(QObject *parent = nullptr);

    // The beginning of `text` as the list shows it.
    static QString shownText(const QString &text);

    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // A frame around one row, drawn over the entry as it is (its selection
    // and focus included): the entry of the LED under the pointer or with
    // the focus while the bits are shown. -1, no row, unless set.
    void setMarkedRow(int row) { m_markedRow = row; }
    int markedRow() const { return m_markedRow; }
    static QColor markColour() { return QColor(0, 0, 192); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int m_markedRow = -1;
};
