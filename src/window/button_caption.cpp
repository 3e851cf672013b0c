#include "button_caption.h"

#include "focus_mark.h"

#include <QPainter>
#include <QPushButton>
#include <QTextOption>

namespace ButtonCaption {

void paint(QPainter &painter, const QPushButton &button, const QRect &captionArea,
           const QTextOption &layout, const QRect &focusArea, const QColor &focusColour)
{
    painter.setPen(button.palette().color(button.isEnabled() ? QPalette::Active
                                                             : QPalette::Disabled,
                                          QPalette::ButtonText));
    painter.drawText(captionArea, button.text(), layout);
    if (button.hasFocus())
        FocusMark::paint(painter, focusArea, focusColour);
}

} // namespace ButtonCaption
