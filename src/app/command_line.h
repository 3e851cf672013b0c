// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send_request.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The forms of the source code (export/source_code.h).
enum class SourceForm;

// `--export FORM FILE…`: the inputs as --send takes them (its port and
// settling unused), and the form of the source code.
struct ExportRequest
{
    SourceForm form{};
    SendRequest inputs;
};

// What the program's arguments ask for. It is decided before the
// QApplication is made, so that --help, --version and wrong arguments
// need no display.
struct CommandLine
{
    // True when the program prints `output` and `error` and ends with
    // `exitCode` instead of opening its window.
    bool exits = false;
    int exitCode = 0;
    QString output; // for stdout
    QString error;  // for stderr

    // The pattern file to load once the window is shown, made absolute;
    // empty for none. It is kept as the file system spells it, byte for
    // byte: a name that is no valid UTF-8 would not survive a QString.
    QByteArray patternFile;

    // --send PORT FILE… (or --text TEXT): the files or the text go to the
    // port, and no window opens. --output FILE … makes the same frames
    // into a sequence file instead.
    std::optional<SendRequest> send;
    // --export FORM FILE…: what --send would send, as source code on stdout.
    std::optional<ExportRequest> exportCode;
    // --port NAME: the port box's text at start instead of "3".
    std::optional<QString> portName;

    // --virtual-board: runs a virtual board instead of the editor, shown in
    // its window or, with --print, as text on stdout.
    bool virtualBoard = false;
    bool printFrames = false;
};

// The status for arguments the program does not take.
constexpr int UsageError = 2;
// The lines on stderr for such arguments: the problem, and where the help is.
QString usageErrorText(const QString &problem);

// `arguments` as main() receives them, the program's own name first.
CommandLine parseCommandLine(const QList<QByteArray> &arguments);
// The same for arguments that are text: each is encoded as the file system
// encodes names.
CommandLine parseCommandLine(const QStringList &arguments);

// argv as a list, each argument's bytes as they stand.
QList<QByteArray> commandLineArguments(int argc, char *argv[]);

// Writes the texts of an exiting command line and returns its exit code.
// Output that cannot be written (a full disk, a closed pipe) is an error:
// one line on stderr and status 1.
int finishCommandLine(const CommandLine &commandLine);
