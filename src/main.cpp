#include "create_form1.h"
#include "form1.h"
#include "program_start.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareProgram();

    const auto form = createForm1();
    form->show();
    return QApplication::exec();
}
