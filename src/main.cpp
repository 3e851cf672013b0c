#include "command_line.h"
#include "create_form1.h"
#include "form1.h"
#include "program_start.h"
#include "qt_arguments.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // --help, --version and wrong arguments are answered before the
    // application object exists: they need no display.
    const CommandLine commandLine = parseCommandLine(commandLineArguments(argc, argv));
    if (commandLine.exits)
        return finishCommandLine(commandLine);

    // Declared before the application object, so that it outlives it.
    QtArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    prepareProgram();

    const auto form = createForm1(commandLine.patternFile);
    form->show();
    return QApplication::exec();
}
