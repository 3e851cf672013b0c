#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("mustergenerator");

// The status for arguments the program does not take.
constexpr int UsageError = 2;

CommandLine usageError(const QString &problem)
{
    CommandLine commandLine;
    commandLine.exits = true;
    commandLine.exitCode = UsageError;
    commandLine.error = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                            .arg(ProgramName, problem);
    return commandLine;
}

CommandLine printed(const QString &text)
{
    CommandLine commandLine;
    commandLine.exits = true;
    commandLine.output = text;
    return commandLine;
}

void write(std::FILE *stream, const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws on/off patterns for the 120-LED board, saves and loads .LED files\n"
                       "and sends the pattern's 24 bytes to the board's controller."));
    // Our own help option rather than addHelpOption(): that one offers
    // --help-all for Qt's options, which this program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A pattern file (.LED) to load once the window is open."),
                                 QStringLiteral("[file]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know our name.
        QString text = parser.helpText();
        text.replace(QLatin1String("<executable_name>"), ProgramName);
        return printed(text);
    }
    if (parser.isSet(version))
        return printed(ProgramName + QLatin1Char(' ') + QStringLiteral(MUSTER_VERSION "\n"));

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QStringLiteral("only one pattern file can be opened at a time."));
    CommandLine commandLine;
    // Absolute, as the open dialog hands it over: Label2 shows the whole path.
    if (!files.isEmpty() && !files.first().isEmpty())
        commandLine.patternFile = QFileInfo(files.first()).absoluteFilePath();
    return commandLine;
}

QStringList commandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

int finishCommandLine(const CommandLine &commandLine)
{
    write(stdout, commandLine.output);
    write(stderr, commandLine.error);
    return commandLine.exitCode;
}
