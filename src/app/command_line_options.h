// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The forms of the source code (export/source_code.h).
enum class SourceForm;

// Every option the program takes, one row each: its names, its value, the
// help's line, the options it needs and those it excludes, and for a
// mode (an option that runs the program without its window) how many
// files it takes. A new option is a new enumerator and a new row; how
// the rows combine is decided in one place, checkCombination().
enum class Option {
    Help,
    Version,
    Port,
    Send,
    Output,
    Settle,
    Interval,
    Loop,
    Text,
    TextMode,
    Fit,
    Threshold,
    Invert,
    Dither,
    Export,
    VirtualBoard,
    Print, // the last: the count of options follows from it
};

// How many files (the arguments that are no options) a mode takes.
struct FileCount
{
    int least = 0;
    int most = -1;   // -1: no bound
    QString tooFew;  // the usage error when fewer are given
    QString tooMany; // the usage error when more are given
};

struct OptionRow
{
    Option option = Option::Help;
    char shortName = '\0'; // '\0': only the long name
    QString name;          // the long name, without "--"
    QString valueName;     // empty: a switch, which takes no value
    QString help;          // one line of --help, wrapped there
    // Only together with one of these options (any one will do); a usage
    // error without all of them. Empty: needs none.
    std::vector<Option> needsOneOf;
    // A usage error when given together with any of these.
    std::vector<Option> excludes;
    // A mode: the program does this instead of opening its window, and
    // takes this many files.
    std::optional<FileCount> files;
    // For a mode that takes "-" in place of its files (the frames from
    // stdin): the options that do not go with "-", and the usage error for
    // "-" among further files.
    struct StandardInput
    {
        std::vector<Option> excludes;
        QString withFiles;
    };
    std::optional<StandardInput> standardInput;
    // For an option with a value: the usage error for a value it does
    // not take, or an empty text for a good one.
    QString (*checkValue)(const QString &value) = nullptr;
    // The same for a value taken as the argument's own bytes (a text read
    // as UTF-8 whatever the locale says).
    QString (*checkBytes)(const QByteArray &value) = nullptr;
    // A value the option takes, for the table's own test.
    QString example;
    // The option stands in place of the files: the mode then takes none,
    // and a file beside it is a usage error.
    bool insteadOfFiles = false;
    // The option says how pictures become frames: a usage error when no
    // picture stands among the files. Only the files' contents tell, so
    // it is checked once they are looked at, before anything is opened.
    bool onlyWithPicture = false;
};

// The rows in the order --help lists them.
const std::vector<OptionRow> &optionTable();
const OptionRow &optionRow(Option option);

// The file argument that stands for stdin, in a mode with standardInput.
inline constexpr char StandardInputName[] = "-";

// How many files the window takes (when no mode is given).
const FileCount &windowFiles();

// The lines of --help before the options: how the program is called and
// what it does.
QString helpIntroduction();
// The help's line for the files.
QString helpFiles();

// The form `--export` names: "c", "arduino" or "micropython".
std::optional<SourceForm> exportFormNamed(const QString &name);

// A whole number of milliseconds as the options take it: ASCII digits
// only, no blank, no sign, no leading zero ("0" itself is a number), at
// least `least` and at most INT_MAX.
std::optional<int> millisecondsOf(const QString &text, int least);

// A whole number as the options take it, the same digits rule, from
// `least` to `most`.
std::optional<int> wholeNumberOf(const QString &text, int least, int most);

// Where the first byte stands (from 0) at which no well-formed UTF-8
// character begins (a stray continuation byte, an overlong form, a
// surrogate, a character beyond U+10FFFF, a character cut short); -1 when
// `bytes` are UTF-8 throughout.
qsizetype firstNonUtf8Byte(const QByteArray &bytes);
