// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts the program as main() does, lets its window paint once, and exits.

#include "app/create_form1.h"
#include "app/program_start.h"
#include "quit_after_first_paint.h"
#include "window/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareProgram();

    const auto form = createForm1();
    new QuitAfterFirstPaint(*form);
    form->show();
    return QApplication::exec();
}
