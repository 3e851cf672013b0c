// A yardstick between the bare window and the program: the program
// window's controls, of the same kinds, in the same numbers and places,
// as Qt makes them: Qt's default font and style, no captions beyond the
// LEDs' numbers, nothing painted by the program, no port library. Started
// and ended like form1_once. What this one costs beyond the bare window,
// any program pays that shows these controls as Qt's own.

#include "pattern/led_numbering.h"
#include "quit_after_first_paint.h"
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

    auto *list = new QListView(&window);
    list->setModel(new QStringListModel(&window));
    list->setGeometry(List1.toPixels());
    auto *programLines = new QPlainTextEdit(&window);
    programLines->setGeometry(Text3.toPixels());
    programLines->hide();
    for (const Twips &where : {Text1, Text2})
        (new QLineEdit(&window))->setGeometry(where.toPixels());
    for (const Twips &where :
         {Command1, Command2, Command3, Command4, Command5, Command6, Command7, Check121})
        (new QPushButton(&window))->setGeometry(where.toPixels());
    for (const Twips &where : {Label1, Label2, Label3})
        (new QLabel(&window))->setGeometry(where.toPixels());
    for (int led = 1; led <= Leds::Count; ++led) {
        auto *toggle = new QPushButton(QString::number(led), &window);
        toggle->setCheckable(true);
        toggle->setGeometry(ledToggle(Leds::columnOf(led), Leds::rowOf(led)).toPixels());
    }

    new QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
