// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_led.h"

#include <QPainter>

namespace {

// The light's width at the hinted size: sizeHint() adds 4 pixels and paintEvent() takes 4 off
// again.
constexpr int Diameter = 22;
const QColor LitColour(230, 20, 20);
const QColor DarkColour(70, 30, 30);

} // namespace

BoardLed::BoardLed(int column, int row, QWidget *parent)
    : QAbstractButton(parent)
{
    // The checked state is the lit state; a button that is not checkable would ignore
    // setChecked().
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    // Only the line switches it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Spalte %1, Reihe %2").arg(column).arg(row));
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

QSize BoardLed::sizeHint() const
{
    return {Diameter + 4, Diameter + 4};
}

void BoardLed::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(isChecked() ? LitColour : DarkColour);
    // The shorter side sets the circle's size, so it stays round: 40 by 26 gives 22, drawn from x
    // 9, y 2.
    const int side = qMin(width(), height()) - 4;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}
