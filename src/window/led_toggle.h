// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"

#include <QPushButton>

class QMouseEvent;

// One LED of the grid: a red toggle button captioned with the LED's number,
// raised while off and pressed in, with a dark inner shade, while on, so
// that on and off differ at a glance. Painted by hand: a hundred and twenty
// style sheets would cost more start-up time than the whole rest of the
// window.
//
// Pressing the mouse on an LED switches it at once; moving on with the
// button held paints every further LED of the grid under the pointer with
// that new state, until the button is released. A press and release on the
// one LED is an ordinary click. A popup or another window taking the mouse
// ends the stroke where it stands. The arrow keys move the focus to the
// neighbouring LED as the board stands, and stop at its edges.
class LedToggle : public QPushButton
{
    Q_OBJECT

public:
    LedToggle(int ledNumber, QWidget *parent = nullptr);

    static QColor faceColour() { return QColor(255, 0, 0); }

    int ledNumber() const { return m_ledNumber; }
    int column() const { return Leds::columnOf(m_ledNumber); }
    int row() const { return Leds::rowOf(m_ledNumber); }

    // The name of the step in the undo history that a click, a stroke or
    // the Space key on the LEDs makes.
    static QString editStepName() { return QStringLiteral("LEDs schalten"); }

    // Ends a stroke under way as if the button had been released there:
    // for when something else takes the mouse (a popup, another window),
    // so that the release never comes here.
    void endStroke();

    // An outline around the LED, drawn over its bevel: the LEDs of the byte
    // list entry under the pointer while the bits are shown. Off unless set.
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }
    static QColor outlineColour() { return QColor(255, 255, 0); }
    // The same for every LED among `grid`'s children.
    static void endStrokesIn(const QWidget &grid);

signals:
    // Around every change that the user makes to the LEDs from this toggle:
    // a click, a stroke of the mouse over several LEDs, or the Space key.
    void editStarted();
    void editFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void nextCheckState() override;

private:
    LedToggle *ledAt(QPoint pointInThis) const;
    LedToggle *neighbour(int columnStep, int rowStep) const;
    void paintAlong(QPoint from, QPoint to);

    int m_ledNumber;
    // The stroke under way, while the mouse button is held.
    bool m_stroking = false;
    bool m_strokeState = false;
    bool m_strokeLeftThis = false;
    QPoint m_lastPoint;
    bool m_outlined = false;
};
