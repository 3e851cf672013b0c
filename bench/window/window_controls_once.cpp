// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A yardstick between the bare window and the program: the program
// window's controls, of the same kinds, in the same numbers and places,
// as Qt makes them: Qt's default font and style, no captions beyond the
// LEDs' numbers, nothing painted by the program, no port library. Started
// and ended like form1_once. What this one costs beyond the bare window,
// any program pays that shows these controls as Qt's own.

#include "pattern/led_numbering.h"
#include "quit_after_first_paint.h"
#include "window/form1_controls.h"
#include "window/form1_layout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QWidget>

int main(int argc, char *argv[])
{
    using namespace Form1Layout;
    QApplication app(argc, argv);

    QWidget window;
    window.resize(ClientWidth / TwipsPerPixel, ClientHeight / TwipsPerPixel);

    for (const Form1Controls::Control &control : Form1Controls::All) {
        QWidget *widget = nullptr;
        switch (control.kind) {
        case Form1Controls::Kind::List: {
            auto *list = new QListView(&window);
            list->setModel(new QStringListModel(&window));
            widget = list;
            break;
        }
        case Form1Controls::Kind::TextBox:
            widget = new QPlainTextEdit(&window);
            widget->hide();
            break;
        case Form1Controls::Kind::LineEdit:
            widget = new QLineEdit(&window);
            break;
        case Form1Controls::Kind::PushButton:
        case Form1Controls::Kind::Toggle:
            widget = new QPushButton(&window);
            break;
        case Form1Controls::Kind::Label:
            widget = new QLabel(&window);
            break;
        }
        widget->setGeometry(control.place.toPixels());
    }
    for (int led = 1; led <= Leds::Count; ++led) {
        auto *toggle = new QPushButton(QString::number(led), &window);
        toggle->setCheckable(true);
        toggle->setGeometry(ledToggle(Leds::columnOf(led), Leds::rowOf(led)).toPixels());
    }

    new QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
