// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/pattern_history.h"

#include <QByteArray>

#include <memory>

class Form1;
class PortLibrary;
class PortListing;

// Builds the program's window and connects every button to its command.
// main() and the tests build the window through this one function. The
// window shares the port library and the port listing with the caller, so
// that a test can hand in a recording library and ports of its own.
// A `patternFile` (its name's bytes as the file system spells it) is loaded into the window once the event loop runs, as
// the load command loads the file chosen in its dialog, as one step of the
// window's undo history; a file that cannot be loaded brings the load
// command's message. The undo history keeps at most `historyMemoryBound`
// bytes (PatternHistory).
std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary,
                                   std::shared_ptr<PortListing> portListing,
                                   const QByteArray &patternFile = QByteArray(),
                                   qsizetype historyMemoryBound = PatternHistory::DefaultMemoryBound);

// As above, with the ports the system reports.
std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary);

// The window on the real serial port layer, with the ports the system
// reports: the program's own, with the file named on its command line.
std::unique_ptr<Form1> createForm1(const QByteArray &patternFile);
std::unique_ptr<Form1> createForm1();
