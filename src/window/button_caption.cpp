// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/button_caption.h"

#include "window/focus_mark.h"

#include <QPainter>
#include <QPushButton>
#include <QTextOption>

#include <algorithm>
#include <cmath>

// Draws a button's caption in one of two ways, then the focus mark over it. A single line goes
// straight to the painter; a wrapped caption goes through drawWrapped(), which calls layOut() only
// when the kept layout no longer fits. The layout is made with the painter's font, so that font
// has to be set before the call.
void ButtonCaption::paint(QPainter &painter, const QPushButton &button, const QRect &area,
                          const QRect &focusArea, const QColor &focusColour)
{
    painter.setPen(button.palette().color(
        button.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    if (m_lines == Lines::One) {
        QTextOption oneLine(Qt::AlignCenter);
        oneLine.setWrapMode(QTextOption::NoWrap);
        painter.drawText(area, button.text(), oneLine);
    } else {
        drawWrapped(painter, button.text(), area);
    }
    if (button.hasFocus())
        FocusMark::paint(painter, focusArea, focusColour);
}

void ButtonCaption::drawWrapped(QPainter &painter, const QString &text, const QRect &area)
{
    // Only the size of the area counts: the lines are placed relative to the block, so a button
    // that has merely moved keeps its layout.
    if (!m_laidOut || m_laidOutFor != QSizeF(area.size()) || m_layout.text() != text
        || m_layout.font() != painter.font())
        layOut(text, painter.font(), area.size());

    const QRectF box(area);
    const qreal top = box.y() + (box.height() - m_height) / 2;
    const QRectF bounds(box.x() + (box.width() - m_width) / 2, top, m_width, m_height);
    const bool clipped = !box.contains(bounds);
    if (clipped) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // draw() adds the line's own position, set in layOut(), so the same top serves every line.
        line.draw(&painter, QPointF(box.x() + (box.width() - line.horizontalAdvance()) / 2, top));
    }
    if (clipped)
        painter.restore();
}

void ButtonCaption::layOut(const QString &text, const QFont &font, const QSizeF &area)
{
    // Each line is centred when drawn, so the layout itself aligns left.
    QTextOption wrapping(Qt::AlignLeft);
    wrapping.setWrapMode(QTextOption::WordWrap);
    m_layout.setText(text);
    m_layout.setFont(font);
    m_layout.setTextOption(wrapping);
    m_layout.setCacheEnabled(true);

    const qreal leading = QFontMetricsF(font).leading();
    m_height = -leading;
    m_width = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(area.width());
        // Lines stand on whole pixels; lines below the area are not made.
        m_height = std::ceil(m_height + leading);
        line.setPosition(QPointF(0, m_height));
        m_height += line.ascent() + line.descent();
        m_width = std::max(m_width, line.naturalTextWidth());
        // The line that reaches the bottom is still kept, so a caption that is too tall overshoots
        // the area and is clipped when drawn.
        if (m_height >= area.height())
            break;
    }
    m_layout.endLayout();
    m_laidOutFor = area;
    m_laidOut = true;
}
