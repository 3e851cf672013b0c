// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/port_status_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

QString elidePortStatus(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // In "COM USB0 geöffnet." the name starts at 4 and the last blank is at 8, which gives "COM ",
    // "USB0" and " geöffnet.". Without a blank, indexOf() returns -1 and nameStart is 0; with a
    // single one, stateStart lies before nameStart. Both cases go to the plain elision.
    const qsizetype nameStart = text.indexOf(u' ') + 1;
    const qsizetype stateStart = text.lastIndexOf(u' ');
    if (nameStart <= 0 || stateStart < nameStart)
        return metrics.elidedText(text, Qt::ElideMiddle, width);
    const QString start = text.left(nameStart);
    const QString state = text.mid(stateStart);
    const int room = width - metrics.horizontalAdvance(start) - metrics.horizontalAdvance(state);
    QString name =
        metrics.elidedText(text.mid(nameStart, stateStart - nameStart), Qt::ElideMiddle, room);
    // Too narrow even for the ellipsis: it stands all the same, and the
    // state still shows.
    if (name.isEmpty())
        name = QString(QChar(0x2026));
    return start + name + state;
}

PortStatusLabel::PortStatusLabel(QWidget *parent)
    : QLabel(parent)
{
    // A port name is shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
}

QRect PortStatusLabel::textRect() const
{
    const int inset = margin();
    return contentsRect().adjusted(inset, inset, -inset, -inset);
}

QString PortStatusLabel::shownText() const
{
    return elidePortStatus(text(), fontMetrics(), textRect().width());
}

// Shortening through setText() would change text(), so the short form is only drawn. As QLabel's
// own painting is skipped then, the frame has to be drawn here too.
void PortStatusLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // visualAlignment() swaps left and right in a right-to-left layout, which drawItemText() does
    // not do by itself.
    style()->drawItemText(&painter, textRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}
