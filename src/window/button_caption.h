#pragma once

class QColor;
class QPainter;
class QPushButton;
class QRect;
class QTextOption;

// The hand-painted buttons of the window (the LEDs and the wrapping push
// buttons) finish alike: the caption in the button's text colour, greyed
// while the button is disabled, and over it the focus mark while the
// button has the keyboard focus.
namespace ButtonCaption {

void paint(QPainter &painter, const QPushButton &button, const QRect &captionArea,
           const QTextOption &layout, const QRect &focusArea, const QColor &focusColour);

} // namespace ButtonCaption
