// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

class QPainter;
class QRect;

// The mark that a focused LED or button wears: a solid frame two pixels
// wide, drawn in a colour that stands out against the button's face, so
// that the keyboard's place can be seen at a glance.
namespace FocusMark {

// The contrast ratio of two colours, from 1 (alike) to 21 (black on
// white), from their relative luminance as screen-reader guidelines
// define it.
double contrastRatio(const QColor &a, const QColor &b);

// Black or white, whichever stands out more against `face`.
QColor colourAgainst(const QColor &face);

// The frame, just inside `area`.
void paint(QPainter &painter, const QRect &area, const QColor &colour);

} // namespace FocusMark
