// Starts the program as main() does, lets its window paint once, and exits.

#include "create_form1.h"
#include "form1.h"
#include "program_start.h"
#include "quit_after_first_paint.h"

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
