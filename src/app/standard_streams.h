// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

struct CommandLine;

// The program's standard streams, descriptors 0, 1 and 2, as it found them.
// A stream that was closed when the program started is opened on /dev/null
// at once: otherwise the next descriptor opened (Qt's own wake-up
// descriptor, a file, a port) would take its number, and reading stdin or
// writing stdout would reach that instead. Which ones were closed is
// remembered, so that a mode that needs one of them can refuse to run.
namespace StandardStreams {

// Opens each closed one of descriptors 0, 1 and 2 on /dev/null and notes
// it. At the very start of main(), before anything opens a descriptor.
void openClosedOnes();

// Whether `descriptor` (0, 1 or 2) was closed when openClosedOnes() ran.
bool wasClosed(int descriptor);

// Why the mode the command line asks for cannot run, for a standard
// stream it needs that was closed: stdin for the frames of `--send PORT
// -`, stdout for their outcome lines, for `--export`'s source code and
// for `--virtual-board --print`'s patterns. Nothing when all is there.
std::optional<QString> closedStreamProblem(const CommandLine &commandLine);

} // namespace StandardStreams
