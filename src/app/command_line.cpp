// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <optional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString ProgramName = QStringLiteral("mustergenerator");

// The status for arguments the program does not take.
constexpr int UsageError = 2;
// The status when the help or the version could not be written.
constexpr int WriteError = 1;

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

// Returns 0 when all of `text` reached the stream, else the error.
int write(std::FILE *stream, const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // A full disk shows only when the buffer is flushed.
    if (std::fflush(stream) != 0 || written != static_cast<size_t>(bytes.size()))
        return errno != 0 ? errno : EIO;
    return 0;
}

// The options whose value is the next argument when not given after '='.
const QList<QByteArray> OptionsWithValue = {"--port", "--send", "--settle", "--interval"};

// The arguments that are no options, as their bytes stand: everything
// after "--", and every argument but "-…" and an option's value before it
// ("-" alone is a name, as for the parser).
QList<QByteArray> positionalBytes(const QList<QByteArray> &arguments)
{
    QList<QByteArray> positional;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && OptionsWithValue.contains(argument)) {
            ++i; // its value
            continue;
        }
        if (!optionsEnded && argument.startsWith('-') && argument.size() > 1)
            continue;
        positional.append(argument);
    }
    return positional;
}

QByteArray currentFolder()
{
#ifndef Q_OS_WIN
    // The folder's own bytes: QDir::currentPath() decodes them.
    QByteArray folder(4096, Qt::Uninitialized);
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return QFile::encodeName(QDir::currentPath());
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qstrlen(folder.constData()));
    return folder;
#else
    return QFile::encodeName(QDir::currentPath());
#endif
}

// Absolute, with "." and ".." resolved, as the open dialog hands a name
// over (Label2 shows the whole path). Latin-1 carries every byte through
// QDir::cleanPath unchanged, which looks at '/' and '.' alone.
QByteArray absoluteName(const QByteArray &name)
{
    const QByteArray absolute = QDir::isAbsolutePath(QString::fromLatin1(name))
        ? name
        : currentFolder() + '/' + name;
    return QDir::cleanPath(QString::fromLatin1(absolute)).toLatin1();
}

// A whole number of milliseconds, at least `least`.
std::optional<int> milliseconds(const QString &text, int least)
{
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    if (!isNumber || value < least || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

struct SendOptions
{
    QCommandLineOption send, settle, interval;
};

// --send PORT FILE…, its files and its timing.
CommandLine sendRequest(const QCommandLineParser &parser, const QList<QByteArray> &rawArguments,
                        const SendOptions &options)
{
    SendRequest request;
    request.port = parser.value(options.send);
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(QStringLiteral("--send needs at least one file to send."));
    const QList<QByteArray> names = positionalBytes(rawArguments);
    if (names.size() == files.size()) {
        request.files = names;
    } else {
        for (const QString &file : files)
            request.files.append(QFile::encodeName(file));
    }
    if (parser.isSet(options.interval)) {
        const auto value = milliseconds(parser.value(options.interval), SendRequest::ShortestIntervalMs);
        if (!value)
            return usageError(QStringLiteral("--interval takes a whole number of milliseconds, "
                                             "at least %1.")
                                  .arg(SendRequest::ShortestIntervalMs));
        request.intervalMs = *value;
    }
    if (parser.isSet(options.settle)) {
        const auto value = milliseconds(parser.value(options.settle), 0);
        if (!value)
            return usageError(QStringLiteral("--settle takes a whole number of milliseconds."));
        request.settleMs = *value;
    }
    request.loop = parser.isSet(QStringLiteral("loop"));
    CommandLine commandLine;
    commandLine.send = request;
    return commandLine;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QList<QByteArray> encoded;
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));
    return parseCommandLine(encoded);
}

CommandLine parseCommandLine(const QList<QByteArray> &rawArguments)
{
    // The parser reads text; the file's name is taken from the bytes.
    QStringList arguments;
    for (const QByteArray &argument : rawArguments)
        arguments.append(QFile::decodeName(argument));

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
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Starts with NAME in the port box instead of 3: a number n for "
                       "the n-th serial port, USB0 or ACM0, or a device path."),
        QStringLiteral("NAME"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(port);
    // Sending from the command line.
    const QCommandLineOption send(
        QStringLiteral("send"),
        QStringLiteral("Sends the files to the board on PORT (as the port box takes it: "
                       "3, USB0, a path) and exits; no window opens."),
        QStringLiteral("PORT"));
    const QCommandLineOption settle(
        QStringLiteral("settle"),
        QStringLiteral("With --send: waits MS milliseconds after opening the port "
                       "(default 0), for boards that restart when DTR rises."),
        QStringLiteral("MS"));
    const QCommandLineOption interval(
        QStringLiteral("interval"),
        QStringLiteral("With --send: each pattern stands MS milliseconds, from the start "
                       "of its frame to the start of the next (default 1000, at least 80)."),
        QStringLiteral("MS"));
    const QCommandLineOption loop(
        QStringLiteral("loop"),
        QStringLiteral("With --send: sends the files again and again until Ctrl+C "
                       "or SIGTERM."));
    parser.addOptions({send, settle, interval, loop});
    const QCommandLineOption virtualBoard(
        QStringLiteral("virtual-board"),
        QStringLiteral("Runs a virtual board instead of the editor: a pseudo-terminal that "
                       "shows the patterns sent to it in the window \"Virtuelle Platine\". "
                       "Prints the path to open as its port (the editor's list of ports "
                       "offers it too) and runs until its window is closed, Ctrl+C or "
                       "SIGTERM."));
    const QCommandLineOption print(
        QStringLiteral("print"),
        QStringLiteral("With --virtual-board: no window and no display needed; each "
                       "pattern received is printed as 10 lines of 12 '#' (on) and '.' "
                       "(off), then an empty line."));
    parser.addOption(virtualBoard);
    parser.addOption(print);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A pattern file (.LED) to load once the window is open, "
                                                "or a sequence file (.LEDA) to open in the window "
                                                "\"Ablauf\"; with --send, the files to send (a "
                                                "sequence with its own times, once through)."),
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
    if (parser.isSet(print) && !parser.isSet(virtualBoard))
        return usageError(QStringLiteral("--print without --virtual-board."));
    // Sending from the command line.
    if (!parser.isSet(send)) {
        for (const QCommandLineOption &option : {loop, interval, settle}) {
            if (parser.isSet(option))
                return usageError(QStringLiteral("--%1 needs --send.").arg(option.names().first()));
        }
    }
    // Each mode has its one port: --send its value, the virtual board its
    // own line; the port box's start text belongs to the window.
    if (parser.isSet(send) && parser.isSet(virtualBoard))
        return usageError(QStringLiteral("--send and --virtual-board cannot be used together."));
    if (parser.isSet(port) && parser.isSet(send))
        return usageError(QStringLiteral("--port cannot be used with --send."));
    if (parser.isSet(port) && parser.isSet(virtualBoard))
        return usageError(QStringLiteral("--port cannot be used with --virtual-board."));
    // The virtual board.
    if (parser.isSet(virtualBoard)) {
        if (!files.isEmpty())
            return usageError(QStringLiteral("--virtual-board opens no pattern file."));
        CommandLine commandLine;
        commandLine.virtualBoard = true;
        commandLine.printFrames = parser.isSet(print);
        return commandLine;
    }
    if (parser.isSet(send))
        return sendRequest(parser, rawArguments, {send, settle, interval});
    if (files.size() > 1)
        return usageError(QStringLiteral("only one pattern file can be opened at a time."));
    CommandLine commandLine;
    const QList<QByteArray> names = positionalBytes(rawArguments);
    const QByteArray name = names.size() == files.size() && !names.isEmpty()
        ? names.first()
        : files.isEmpty() ? QByteArray() : QFile::encodeName(files.first());
    if (!name.isEmpty())
        commandLine.patternFile = absoluteName(name);
    if (parser.isSet(port))
        commandLine.portName = parser.value(port);
    return commandLine;
}

QList<QByteArray> commandLineArguments(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

int finishCommandLine(const CommandLine &commandLine)
{
    const int outputError = write(stdout, commandLine.output);
    if (outputError != 0) {
        write(stderr, QStringLiteral("%1: cannot write the output: %2\n")
                          .arg(ProgramName, qt_error_string(outputError)));
        return WriteError;
    }
    write(stderr, commandLine.error);
    return commandLine.exitCode;
}
