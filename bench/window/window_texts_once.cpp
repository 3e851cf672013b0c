// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A yardstick between the bare window and the program: one plain widget of
// the program window's size that paints the window's texts, in the
// window's fonts and places, and nothing else: no controls, no port
// library. Started and ended like form1_once. Whatever the window costs
// beyond this one is the cost of its controls; what this one costs beyond
// the bare window, any program that shows these texts pays.

#include "app/program_start.h"
#include "pattern/led_numbering.h"
#include "quit_after_first_paint.h"
#include "window/form1_controls.h"
#include "window/form1_layout.h"
#include "window/window_font.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

// Where each kind of control puts its text.
int alignmentOf(Form1Controls::Kind kind)
{
    switch (kind) {
    case Form1Controls::Kind::PushButton:
    case Form1Controls::Kind::Toggle:
        return Qt::AlignCenter | Qt::TextWordWrap;
    case Form1Controls::Kind::LineEdit:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Form1Controls::Kind::List:
    case Form1Controls::Kind::TextBox:
    case Form1Controls::Kind::Label:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

class WindowTexts : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace Form1Layout;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));

        const Form1Controls::Font ledFont = Form1Controls::WindowFont;
        painter.setFont(windowFont(ledFont.pointSize, ledFont.bold));
        for (int led = 1; led <= Leds::Count; ++led)
            painter.drawText(ledToggle(Leds::columnOf(led), Leds::rowOf(led)).toPixels(),
                             Qt::AlignCenter, QString::number(led));

        for (const Form1Controls::Control &control : Form1Controls::All) {
            if (control.text.isEmpty())
                continue;
            painter.setFont(windowFont(control.font.pointSize, control.font.bold));
            painter.drawText(control.place.toPixels(), alignmentOf(control.kind),
                             control.text.toString());
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareProgram();
    registerFontSubstitutes();

    WindowTexts window;
    window.resize(Form1Layout::ClientWidth / Form1Layout::TwipsPerPixel,
                  Form1Layout::ClientHeight / Form1Layout::TwipsPerPixel);
    new QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
