#pragma once

#include <QPushButton>

// One LED of the grid: a red toggle button captioned with the LED's number,
// raised while off and pressed in, with a dark inner shade, while on, so
// that on and off differ at a glance. Painted by hand: a hundred and twenty
// style sheets would cost more start-up time than the whole rest of the
// window.
class LedToggle : public QPushButton
{
    Q_OBJECT

public:
    LedToggle(int ledNumber, QWidget *parent = nullptr);

    static QColor faceColour() { return QColor(255, 0, 0); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
