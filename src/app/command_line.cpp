// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "app/command_line_options.h"
#include "app/standard_streams.h"
#include "files/file_failure_text.h"
#include "files/system_message.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

const QString ProgramName = QStringLiteral("mustergenerator");

// The status when the help or the version could not be written.
constexpr int WriteError = 1;

// The width --help is wrapped to, and the indent of the options' texts.
constexpr qsizetype HelpWidth = 79;
constexpr qsizetype HelpIndent = 24;

CommandLine usageError(const QString &problem)
{
    CommandLine commandLine;
    commandLine.exits = true;
    commandLine.exitCode = UsageError;
    commandLine.error = usageErrorText(problem);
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
    // A stream closed at the start is open on /dev/null by now: what is
    // written there never arrives.
    if (StandardStreams::wasClosed(::fileno(stream)))
        return EBADF;
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    const size_t written =
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // A full disk shows only when the buffer is flushed.
    if (std::fflush(stream) != 0 || written != static_cast<size_t>(bytes.size()))
        return errno != 0 ? errno : EIO;
    return 0;
}

QByteArray currentFolder()
{
    // The folder's own bytes: QDir::currentPath() decodes them.
    QByteArray folder(4096, Qt::Uninitialized);
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return QFile::encodeName(QDir::currentPath());
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qstrlen(folder.constData()));
    return folder;
}

// Absolute, with "." and ".." resolved, as the open dialog hands a name
// over (Label2 shows the whole path). Latin-1 carries every byte through
// QDir::cleanPath unchanged, which looks at '/' and '.' alone.
QByteArray absoluteName(const QByteArray &name)
{
    const QByteArray absolute =
        QDir::isAbsolutePath(QString::fromLatin1(name)) ? name : currentFolder() + '/' + name;
    return QDir::cleanPath(QString::fromLatin1(absolute)).toLatin1();
}

constexpr std::size_t OptionCount = std::size_t(Option::Print) + 1;

// What the arguments gave: each option's value (the last one given
// counts; a switch's value is empty), as its bytes stand, and the files
// as their bytes stand.
struct Given
{
    std::array<std::optional<QByteArray>, OptionCount> values;
    QList<QByteArray> files;

    bool has(Option option) const { return values[std::size_t(option)].has_value(); }
    // The value decoded as file names are.
    QString value(Option option) const { return QFile::decodeName(bytes(option)); }
    QByteArray bytes(Option option) const
    {
        return values[std::size_t(option)].value_or(QByteArray());
    }
    void set(Option option, const QByteArray &value) { values[std::size_t(option)] = value; }
};

QString dashed(const OptionRow &row)
{
    return QStringLiteral("--") + row.name;
}

const OptionRow *longOption(const QString &name)
{
    for (const OptionRow &row : optionTable()) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

const OptionRow *shortOption(QChar name)
{
    for (const OptionRow &row : optionTable()) {
        if (row.shortName != '\0' && QLatin1Char(row.shortName) == name)
            return &row;
    }
    return nullptr;
}

// Reads the arguments into `given`; the usage error, or an empty text.
// "--" ends the options, "-" alone is a file, "--name=value" and
// "--name value" give a value, "-hv" stands for "-h -v".
QString readArguments(const QList<QByteArray> &arguments, Given &given)
{
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith('-') || argument.size() == 1) {
            given.files.append(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const QString text = QFile::decodeName(argument);
        if (argument.startsWith("--")) {
            const qsizetype equals = argument.indexOf('=');
            const QString name = QFile::decodeName(argument.mid(2, equals < 0 ? -1 : equals - 2));
            const OptionRow *row = longOption(name);
            if (row == nullptr)
                return QStringLiteral("Unbekannte Option „--%1“.")
                    .arg(FileFailureText::shownName(name));
            if (row->valueName.isEmpty()) {
                if (equals >= 0)
                    return QStringLiteral("„%1“ nimmt keinen Wert.").arg(dashed(*row));
                given.set(row->option, QByteArray());
            } else if (equals >= 0) {
                given.set(row->option, argument.mid(equals + 1));
            } else if (i + 1 < arguments.size()) {
                given.set(row->option, arguments.at(++i));
            } else {
                return QStringLiteral("Nach „%1“ fehlt der Wert %2.")
                    .arg(dashed(*row), row->valueName);
            }
            continue;
        }
        // One or more short options in one argument; one that takes a
        // value takes the rest of the argument or the next one.
        for (qsizetype at = 1; at < text.size(); ++at) {
            const OptionRow *row = shortOption(text.at(at));
            if (row == nullptr)
                return QStringLiteral("Unbekannte Option „-%1“.")
                    .arg(FileFailureText::shownName(QString(text.at(at))));
            if (row->valueName.isEmpty()) {
                given.set(row->option, QByteArray());
                continue;
            }
            if (at + 1 < text.size())
                given.set(row->option, QFile::encodeName(text.mid(at + 1)));
            else if (i + 1 < arguments.size())
                given.set(row->option, arguments.at(++i));
            else
                return QStringLiteral("Nach „-%1“ fehlt der Wert %2.")
                    .arg(QLatin1Char(row->shortName))
                    .arg(row->valueName);
            break;
        }
    }
    return QString();
}

QString joinedOr(const std::vector<Option> &options)
{
    QStringList names;
    for (Option option : options)
        names << dashed(optionRow(option));
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + last;
}

// The one place that decides which options go together: what each needs
// and excludes, the one mode at most, its number of files (none beside an
// option that stands in their place), and the options' values. The usage
// error, or an empty text. Whether a picture stands among the files is
// seen only in their contents; the send mode checks that.
QString checkCombination(const Given &given)
{
    const std::vector<OptionRow> &table = optionTable();
    for (const OptionRow &row : table) {
        if (!given.has(row.option) || row.needsOneOf.empty())
            continue;
        const bool needed = std::any_of(row.needsOneOf.begin(), row.needsOneOf.end(),
                                        [&given](Option other) { return given.has(other); });
        if (!needed)
            return QStringLiteral("%1 geht nur zusammen mit %2.")
                .arg(dashed(row), joinedOr(row.needsOneOf));
    }
    for (const OptionRow &row : table) {
        if (!given.has(row.option))
            continue;
        for (Option other : row.excludes) {
            if (given.has(other))
                return QStringLiteral("%1 und %2 gehen nicht zusammen.")
                    .arg(dashed(row), dashed(optionRow(other)));
        }
    }
    const OptionRow *mode = nullptr;
    for (const OptionRow &row : table) {
        if (!row.files || !given.has(row.option))
            continue;
        if (mode != nullptr)
            return QStringLiteral("%1 und %2 gehen nicht zusammen.")
                .arg(dashed(*mode), dashed(row));
        mode = &row;
    }
    const qsizetype count = given.files.size();
    const auto insteadOfFiles =
        std::find_if(table.begin(), table.end(), [&given](const OptionRow &row) {
            return row.insteadOfFiles && given.has(row.option);
        });
    if (insteadOfFiles != table.end()) {
        if (count > 0)
            return QStringLiteral("%1 steht statt der Dateien; beides zusammen geht nicht.")
                .arg(dashed(*insteadOfFiles));
    } else {
        const FileCount *files = mode != nullptr ? &*mode->files : &windowFiles();
        // "-" is stdin only for the mode that reads it; any other mode
        // that takes files refuses it rather than look for a file "-".
        const bool takesFiles = files->most != 0;
        if (mode != nullptr && !mode->standardInput && takesFiles
            && given.files.contains(StandardInputName)) {
            const auto reader = std::find_if(table.begin(), table.end(), [](const OptionRow &row) {
                return row.standardInput.has_value();
            });
            return QStringLiteral("%1 und „%2“ gehen nicht zusammen: nur %3 liest von der "
                                  "Standardeingabe. Eine Datei namens %2 wird als ./%2 angegeben.")
                .arg(dashed(*mode), QLatin1String(StandardInputName), dashed(*reader));
        }
        if (mode != nullptr && mode->standardInput && given.files.contains(StandardInputName)) {
            if (count > 1)
                return mode->standardInput->withFiles;
            for (Option other : mode->standardInput->excludes) {
                if (given.has(other))
                    return QStringLiteral("%1 und „%2“ gehen nicht zusammen.")
                        .arg(dashed(optionRow(other)), QLatin1String(StandardInputName));
            }
        }
        if (count < files->least)
            return files->tooFew;
        if (files->most >= 0 && count > files->most)
            return files->tooMany;
    }
    for (const OptionRow &row : table) {
        if (!given.has(row.option))
            continue;
        const QString problem = row.checkValue   ? row.checkValue(given.value(row.option))
                                : row.checkBytes ? row.checkBytes(given.bytes(row.option))
                                                 : QString();
        if (!problem.isEmpty())
            return problem;
    }
    // A sequence file's frames stand at most 60,000 ms, and so do the
    // source code's, kept in 16 bits.
    for (Option mode : {Option::Output, Option::Export}) {
        if (given.has(mode) && given.has(Option::Interval)
            && !wholeNumberOf(given.value(Option::Interval), SendRequest::ShortestIntervalMs,
                              SequenceFrame::LongestTime))
            return QStringLiteral("Mit %1 nimmt --interval höchstens %2 Millisekunden: so lange "
                                  "steht ein Bild im Ablauf höchstens.")
                .arg(dashed(optionRow(mode)))
                .arg(SequenceFrame::LongestTime);
    }
    return QString();
}

// `text` broken into lines of at most `width` characters, at blanks; a
// word longer than that stands on a line of its own.
QStringList wrapped(const QString &text, qsizetype width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        line += line.isEmpty() ? word : QLatin1Char(' ') + word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// One entry of the help: its names in the left column and its text
// wrapped beside them, or below them when the names are wider.
QString helpEntry(const QString &names, const QString &text)
{
    QString entry = QStringLiteral("  ") + names;
    const QStringList lines = wrapped(text, HelpWidth - HelpIndent);
    const QString indent(HelpIndent, QLatin1Char(' '));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0 && entry.size() < HelpIndent - 1)
            entry += QString(HelpIndent - entry.size(), QLatin1Char(' ')) + lines.at(i);
        else
            entry += QLatin1Char('\n') + indent + lines.at(i);
    }
    return entry + QLatin1Char('\n');
}

QString helpText()
{
    QString text = helpIntroduction() + QStringLiteral("\nOptionen:\n");
    for (const OptionRow &row : optionTable()) {
        QString names = dashed(row);
        if (row.shortName != '\0')
            names = QStringLiteral("-%1, ").arg(QLatin1Char(row.shortName)) + names;
        if (!row.valueName.isEmpty())
            names += QStringLiteral(" <%1>").arg(row.valueName);
        text += helpEntry(names, row.help);
    }
    text += QStringLiteral("\nArgumente:\n") + helpEntry(QStringLiteral("Datei"), helpFiles());
    return text;
}

} // namespace

QString usageErrorText(const QString &problem)
{
    return QStringLiteral("%1: %2\n„%1 --help“ zeigt alle Optionen.\n").arg(ProgramName, problem);
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QList<QByteArray> encoded;
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));
    return parseCommandLine(encoded);
}

CommandLine parseCommandLine(const QList<QByteArray> &arguments)
{
    Given given;
    const QString readingProblem = readArguments(arguments, given);
    if (!readingProblem.isEmpty())
        return usageError(readingProblem);
    if (given.has(Option::Help))
        return printed(helpText());
    if (given.has(Option::Version))
        return printed(ProgramName + QLatin1Char(' ') + QStringLiteral(MUSTER_VERSION "\n"));
    const QString problem = checkCombination(given);
    if (!problem.isEmpty())
        return usageError(problem);

    CommandLine commandLine;
    if (given.has(Option::VirtualBoard)) {
        commandLine.virtualBoard = true;
        commandLine.printFrames = given.has(Option::Print);
        return commandLine;
    }
    // --export takes its inputs as --send and --output take theirs.
    if (given.has(Option::Send) || given.has(Option::Output) || given.has(Option::Export)) {
        SendRequest request;
        if (given.has(Option::Send))
            request.port = given.value(Option::Send);
        if (given.has(Option::Output))
            request.output = given.bytes(Option::Output);
        request.fromStandardInput = given.files == QList<QByteArray>{StandardInputName};
        if (!request.fromStandardInput)
            request.files = given.files;
        if (given.has(Option::Text))
            request.text = QString::fromUtf8(given.bytes(Option::Text));
        const QString textMode = given.value(Option::TextMode);
        if (textMode == QLatin1String("letters"))
            request.textMode = TextFrames::Mode::Letters;
        else if (textMode == QLatin1String("still"))
            request.textMode = TextFrames::Mode::Still;
        if (given.has(Option::Interval))
            request.givenIntervalMs = *millisecondsOf(given.value(Option::Interval), 0);
        if (given.has(Option::Settle))
            request.settleMs = *millisecondsOf(given.value(Option::Settle), 0);
        request.loop = given.has(Option::Loop);
        const QString fit = given.value(Option::Fit);
        if (fit == QLatin1String("fill"))
            request.pictures.fit = PictureFit::Fill;
        else if (fit == QLatin1String("stretch"))
            request.pictures.fit = PictureFit::Stretch;
        if (given.has(Option::Threshold)
            && given.value(Option::Threshold) != QLatin1String("auto")) {
            request.pictures.automatic = false;
            request.pictures.threshold = *millisecondsOf(given.value(Option::Threshold), 0);
        }
        request.pictures.invert = given.has(Option::Invert);
        request.pictures.dither = given.has(Option::Dither);
        request.pictures.stillTimeMs = request.intervalMs();
        for (const OptionRow &row : optionTable()) {
            if (row.onlyWithPicture && given.has(row.option))
                request.pictureOptions << dashed(row);
        }
        if (given.has(Option::Export))
            commandLine.exportCode =
                ExportRequest{*exportFormNamed(given.value(Option::Export)), request};
        else
            commandLine.send = request;
        return commandLine;
    }
    if (!given.files.isEmpty() && !given.files.first().isEmpty())
        commandLine.patternFile = absoluteName(given.files.first());
    if (given.has(Option::Port))
        commandLine.portName = given.value(Option::Port);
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
        write(stderr, QStringLiteral("%1: %2\n").arg(ProgramName, outputFailedText(outputError)));
        return WriteError;
    }
    write(stderr, commandLine.error);
    return commandLine.exitCode;
}
