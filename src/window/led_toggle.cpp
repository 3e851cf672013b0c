#include "led_toggle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionFocusRect>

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
{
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

    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(caption, Qt::AlignCenter, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
