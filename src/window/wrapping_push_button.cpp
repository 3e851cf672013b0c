// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/wrapping_push_button.h"

#include "window/button_caption.h"
#include "window/focus_mark.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

WrappingPushButton::WrappingPushButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
    , m_caption(std::make_unique<ButtonCaption>(ButtonCaption::Lines::Wrapped))
{}

WrappingPushButton::~WrappingPushButton() = default;

void WrappingPushButton::paintPressedIn(QPainter &painter) const
{
    // Many styles draw a checked button only a shade darker than a raised
    // one; a toggle that stays pressed must be told apart at a glance.
    const QRect face = rect().adjusted(1, 1, -2, -2);
    painter.fillRect(face, QColor(0, 0, 0, 45));
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.drawLine(face.topLeft(), face.topRight());
    painter.drawLine(face.topLeft(), face.bottomLeft());
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
    painter.drawLine(face.bottomLeft(), face.bottomRight());
    painter.drawLine(face.topRight(), face.bottomRight());
}

void WrappingPushButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear(); // the style would draw it on one line
    painter.drawControl(QStyle::CE_PushButton, option);
    if (isChecked())
        paintPressedIn(painter);

    // A pressed button shows its caption shifted, like the bevel.
    QRect textArea = rect().adjusted(3, 2, -3, -2);
    if (isDown() || isChecked())
        textArea.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));

    m_caption->paint(painter, *this, textArea, rect().adjusted(3, 3, -3, -3),
                     FocusMark::colourAgainst(palette().color(QPalette::Button)));
}

void WrappingPushButton::keyPressEvent(QKeyEvent *event)
{
    // The window is no dialog and its buttons are no default buttons, so Qt
    // would let Return pass by; here it presses the focused button.
    const bool plain =
        (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
