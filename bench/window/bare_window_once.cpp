// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A bare Qt window with one button, started and ended like form1_once, as
// the yardstick for the program's start-up cost.

#include "quit_after_first_paint.h"

#include <QApplication>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("OK"));
    new QuitAfterFirstPaint(button);
    button.show();
    return QApplication::exec();
}
