#pragma once

#include <QString>
#include <QStringList>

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

    // The pattern file to load once the window is shown; empty for none.
    QString patternFile;
};

// `arguments` as main() receives them, the program's own name first.
CommandLine parseCommandLine(const QStringList &arguments);

// argv as a list; names are decoded as the file system encodes them.
QStringList commandLineArguments(int argc, char *argv[]);

// Writes the texts of an exiting command line and returns its exit code.
int finishCommandLine(const CommandLine &commandLine);
