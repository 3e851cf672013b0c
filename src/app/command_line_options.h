// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
    Settle,
    Interval,
    Loop,
    Export,
    VirtualBoard,
    Print,
};

// How many files (the arguments that are no options) a mode takes.
struct FileCount
{
    int least = 0;
    int most = -1; // -1: no bound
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
    // Only together with one of these options; a usage error without any.
    std::vector<Option> needs;
    // A usage error when given together with any of these.
    std::vector<Option> excludes;
    // A mode: the program does this instead of opening its window, and
    // takes this many files.
    std::optional<FileCount> files;
    // For an option with a value: the usage error for a value it does
    // not take, or an empty text for a good one.
    QString (*checkValue)(const QString &value) = nullptr;
};

// The rows in the order --help lists them.
const std::vector<OptionRow> &optionTable();
const OptionRow &optionRow(Option option);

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
