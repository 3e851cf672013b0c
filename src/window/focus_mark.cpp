// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/focus_mark.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

// Chooses black or white for the focus mark and draws its frame. linear() undoes the sRGB encoding
// of a channel, luminance() weighs the three channels, and contrastRatio() compares two colours by
// the result. paint() uses none of this and takes its colour from the caller.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

} // namespace

namespace FocusMark {

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Larger over smaller makes the order of the arguments irrelevant, and the 0.05 keeps the
    // divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor colourAgainst(const QColor &face)
{
    return contrastRatio(Qt::black, face) >= contrastRatio(Qt::white, face) ? QColor(Qt::black)
                                                                            : QColor(Qt::white);
}

void paint(QPainter &painter, const QRect &area, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    // Four filled bars rather than a wide pen: a pen's width would spread
    // across the rectangle's edge differently on each style.
    const int w = 2;
    painter.fillRect(QRect(area.left(), area.top(), area.width(), w), colour);
    // bottom() is the last row inside the area: with rows 0 to 19 the bar starts at 18 and fills
    // 18 and 19.
    painter.fillRect(QRect(area.left(), area.bottom() - w + 1, area.width(), w), colour);
    painter.fillRect(QRect(area.left(), area.top(), w, area.height()), colour);
    painter.fillRect(QRect(area.right() - w + 1, area.top(), w, area.height()), colour);
    painter.restore();
}

} // namespace FocusMark
