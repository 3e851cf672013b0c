// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/led_toggle.h"

#include "window/button_caption.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Two-pixel bevel: `topLeft` on the upper and left edges, `bottomRight` on
// the others. Filled as one-pixel rectangles: the 120 toggles paint at
// start, and filling takes a fraction of the time of stroking lines.
void drawBevel(QPainter &painter, const QRect &outline, const QColor &topLeft,
               const QColor &bottomRight)
{
    for (int inset = 0; inset < 2; ++inset) {
        const QRect edge = outline.adjusted(inset, inset, -inset, -inset);
        painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), topLeft);
        painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), topLeft);
        painter.fillRect(QRect(edge.left() + 1, edge.bottom(), edge.width() - 1, 1), bottomRight);
        painter.fillRect(QRect(edge.right(), edge.top() + 1, 1, edge.height() - 1), bottomRight);
    }
}

} // namespace

LedToggle::LedToggle(int ledNumber, QWidget *parent)
    : QPushButton(QString::number(ledNumber), parent)
    , m_ledNumber(ledNumber)
{
    setAccessibleDescription(QStringLiteral("Spalte %1, Reihe %2").arg(column()).arg(row()));
    setCheckable(true);
    setAutoDefault(false);
    // LEDs 1 to 20 have black captions, the others the system's colour.
    if (ledNumber <= 20) {
        QPalette captions = palette();
        captions.setColor(QPalette::ButtonText, Qt::black);
        setPalette(captions);
    }
}

void LedToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outline = rect().adjusted(0, 0, -1, -1);
    const bool pressedIn = isChecked() || isDown();

    painter.fillRect(rect(), faceColour());
    QRect caption = rect();
    if (pressedIn) {
        // A shadow falls from the upper left into the pressed-in face.
        QLinearGradient shade(rect().topLeft(), rect().bottomRight());
        shade.setColorAt(0.0, QColor(110, 0, 0));
        shade.setColorAt(0.45, faceColour());
        painter.fillRect(rect(), shade);
        drawBevel(painter, outline, QColor(90, 0, 0), QColor(255, 150, 150));
        caption.translate(1, 1);
    } else {
        drawBevel(painter, outline, QColor(255, 150, 150), QColor(140, 0, 0));
    }

    // White marks the focus: it stands out against the red face and
    // against the dark shade of a pressed-in one alike; black would vanish
    // in the shade.
    ButtonCaption(ButtonCaption::Lines::One)
        .paint(painter, *this, caption, rect().adjusted(2, 2, -2, -2), Qt::white);

    // Yellow stands out against the red face and its dark shade alike.
    if (m_outlined)
        drawBevel(painter, outline, outlineColour(), outlineColour());
}

void LedToggle::setOutlined(bool outlined)
{
    if (m_outlined == outlined)
        return;
    m_outlined = outlined;
    update();
}

void LedToggle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        QPushButton::mousePressEvent(event);
        return;
    }
    // The button's own handling would switch the LED only on release; a
    // stroke switches it at once and takes the rest of the gesture over.
    emit editStarted();
    m_stroking = true;
    m_strokeLeftThis = false;
    m_lastPoint = event->position().toPoint();
    setDown(true);
    emit pressed();
    setChecked(!isChecked());
    m_strokeState = isChecked();
    event->accept();
}

void LedToggle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_stroking) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    // The press grabbed the mouse, so every move of the stroke comes here,
    // wherever the pointer is.
    const QPoint point = event->position().toPoint();
    paintAlong(m_lastPoint, point);
    m_lastPoint = point;
    setDown(hitButton(point));
    event->accept();
}

void LedToggle::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_stroking || event->button() != Qt::LeftButton) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    paintAlong(m_lastPoint, point);
    m_stroking = false;
    setDown(false);
    emit released();
    // Pressed and released on this LED alone: a click, as it always was.
    if (!m_strokeLeftThis && hitButton(point))
        emit clicked(isChecked());
    emit editFinished();
    event->accept();
}

void LedToggle::endStroke()
{
    if (!m_stroking)
        return;
    m_stroking = false;
    setDown(false);
    emit released();
    emit editFinished();
}

void LedToggle::endStrokesIn(const QWidget &grid)
{
    const QList<LedToggle *> leds = grid.findChildren<LedToggle *>(Qt::FindDirectChildrenOnly);
    for (LedToggle *led : leds)
        led->endStroke();
}

void LedToggle::focusOutEvent(QFocusEvent *event)
{
    // A popup (the grid menu) or another window now has the mouse grab.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        endStroke();
    QPushButton::focusOutEvent(event);
}

void LedToggle::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        endStroke();
    QPushButton::changeEvent(event);
}

void LedToggle::paintAlong(QPoint from, QPoint to)
{
    // A quick move skips LEDs between two mouse events; every LED on the
    // line between them is painted. A step of a few pixels is smaller than
    // the gap between two LEDs.
    const QPoint delta = to - from;
    const int steps = std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / 3);
    for (int i = 1; i <= steps; ++i) {
        LedToggle *led = ledAt(from + delta * i / steps);
        if (!led)
            continue;
        if (led != this)
            m_strokeLeftThis = true;
        if (led->isChecked() != m_strokeState)
            led->setChecked(m_strokeState);
    }
}

LedToggle *LedToggle::ledAt(QPoint pointInThis) const
{
    QWidget *grid = parentWidget();
    if (!grid)
        return nullptr;
    return qobject_cast<LedToggle *>(grid->childAt(mapToParent(pointInThis)));
}

LedToggle *LedToggle::neighbour(int columnStep, int rowStep) const
{
    const int toColumn = column() + columnStep;
    const int toRow = row() + rowStep;
    if (toColumn < 1 || toColumn > Leds::ColumnCount || toRow < 1 || toRow > Leds::RowCount
        || !parentWidget())
        return nullptr;
    const int number = Leds::number(toColumn, toRow);
    for (QObject *sibling : parentWidget()->children()) {
        auto *led = qobject_cast<LedToggle *>(sibling);
        if (led && led->ledNumber() == number)
            return led;
    }
    return nullptr;
}

void LedToggle::keyPressEvent(QKeyEvent *event)
{
    // The plain arrows walk the board; with a modifier they are left to
    // the window's shortcuts.
    if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    int columnStep = 0;
    int rowStep = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        columnStep = -1;
        break;
    case Qt::Key_Right:
        columnStep = 1;
        break;
    case Qt::Key_Up:
        rowStep = -1;
        break;
    case Qt::Key_Down:
        rowStep = 1;
        break;
    default:
        QPushButton::keyPressEvent(event);
        return;
    }
    if (LedToggle *led = neighbour(columnStep, rowStep))
        led->setFocus(Qt::OtherFocusReason);
    event->accept(); // at an edge the focus stays where it is
}

void LedToggle::nextCheckState()
{
    // The Space key and click() switch the LED through here; a mouse press
    // switches it in mousePressEvent.
    emit editStarted();
    QPushButton::nextCheckState();
    emit editFinished();
}
