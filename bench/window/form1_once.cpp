// Starts the program as main() does, lets its window paint, and exits.

#include "create_form1.h"
#include "form1.h"
#include "program_start.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareProgram();

    const auto form = createForm1();
    form->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
