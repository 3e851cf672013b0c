#include "command_line.h"
#include "create_form1.h"
#include "form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // --help, --version and wrong arguments are answered before the
    // application object exists: they need no display.
    const CommandLine commandLine = parseCommandLine(commandLineArguments(argc, argv));
    if (commandLine.exits)
        return finishCommandLine(commandLine);

    QApplication app(argc, argv);
    // Also the title of message boxes. No display name is set: Qt would
    // append it to the window's caption, which reads "Form1" alone.
    QApplication::setApplicationName(QStringLiteral("Mustergenerator"));
    QApplication::setDesktopFileName(QStringLiteral("mustergenerator"));

    // The window speaks German; Qt's own file dialogs and buttons should too,
    // where the German translations are installed.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_de"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    const auto form = createForm1();
    form->show();
    if (!commandLine.patternFile.isEmpty())
        openPatternFile(*form, commandLine.patternFile);
    return QApplication::exec();
}
