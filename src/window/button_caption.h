// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSizeF>
#include <QTextLayout>

class QColor;
class QPainter;
class QPushButton;
class QRect;

// How the window's hand-painted buttons (the LEDs and the wrapping push
// buttons) finish: the caption centred in its area in the button's text
// colour, greyed while the button is disabled, and over it the focus mark
// while the button has the keyboard focus.
//
// A wrapped caption is laid out once and drawn from that layout until the
// text, the font or the size of its area changes; it is drawn pixel for
// pixel as QPainter::drawText() draws it (lines on whole pixels, each
// centred by its own width, the block centred in the area and clipped to
// it when it does not fit). A caption of one line, an LED's number, is
// laid out afresh each time: that is cheap, and a hundred and twenty kept
// layouts would cost more memory than they save time.
class ButtonCaption
{
public:
    enum class Lines { One, Wrapped };

    explicit ButtonCaption(Lines lines)
        : m_lines(lines)
    {}

    void paint(QPainter &painter, const QPushButton &button, const QRect &area,
               const QRect &focusArea, const QColor &focusColour);

private:
    void drawWrapped(QPainter &painter, const QString &text, const QRect &area);
    void layOut(const QString &text, const QFont &font, const QSizeF &area);

    Lines m_lines;
    QTextLayout m_layout;
    QSizeF m_laidOutFor;
    bool m_laidOut = false;
    qreal m_height = 0; // of the lines laid out
    qreal m_width = 0;  // of the widest of them
};
