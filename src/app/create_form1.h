// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/pattern_history.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class EndingSignals;
class Form1;
class PortLibrary;
class PortListing;
class RescueStore;

// How the program's own window starts, beyond its ports.
struct EditorStart
{
    // The file named on the command line, its name's bytes as the file
    // system spells it; empty for none.
    QByteArray patternFile;
    // --port NAME: the port box's text, put in before the window is shown,
    // which wins over an emergency copy's.
    std::optional<QString> portName;
    // The folder of emergency copies, null for none: once the window is
    // shown, a copy left by a run that ended early is offered, then the
    // file above is loaded (asking first before it replaces a restored
    // document not in a file), then this run keeps its own copy there (see
    // RescueKeeper), written at once when `endingSignals` asks to end. Both
    // must outlive the window.
    RescueStore *rescueStore = nullptr;
    EndingSignals *endingSignals = nullptr;
};

// Builds the program's window and connects every button to its command.
// main() and the tests build the window through this one function. The
// window shares the port library and the port listing with the caller, so
// that a test can hand in a recording library and ports of its own.
// A `patternFile` (its name's bytes as the file system spells it) is loaded into the window once the event loop runs, as
// the load command loads the file chosen in its dialog, as one step of the
// window's undo history; a file that cannot be loaded brings the load
// command's message. The undo history keeps at most `historyMemoryBound`
// bytes (PatternHistory).
std::unique_ptr<Form1> createForm1(
    std::shared_ptr<PortLibrary> portLibrary, std::shared_ptr<PortListing> portListing,
    const QByteArray &patternFile = QByteArray(),
    qsizetype historyMemoryBound = PatternHistory::DefaultMemoryBound);

// The same with an emergency copy and a start port.
std::unique_ptr<Form1> createForm1(
    std::shared_ptr<PortLibrary> portLibrary, std::shared_ptr<PortListing> portListing,
    const EditorStart &start, qsizetype historyMemoryBound = PatternHistory::DefaultMemoryBound);

// As above, with the ports the system reports.
std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary);

// The window on the real serial port layer, with the ports the system
// reports: the program's own, with the file named on its command line.
std::unique_ptr<Form1> createForm1(const QByteArray &patternFile);
std::unique_ptr<Form1> createForm1(const EditorStart &start);
std::unique_ptr<Form1> createForm1();
