#pragma once

#include <memory>

class QByteArray;

class Form1;
class PortLibrary;
class PortListing;

// Builds the program's window and connects every button to its command.
// main() and the tests build the window through this one function. The
// window shares the port library and the port listing with the caller, so
// that a test can hand in a recording library and ports of its own.
std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary,
                                   std::shared_ptr<PortListing> portListing);

// Loads the file named `nativeName` (its name's bytes as the file system
// spells it) into the window as the load command loads the file chosen in
// its dialog, as one step of the window's undo history; for a file dropped
// on the window or named on the command line. Returns false, after the load
// command's message, when the file cannot be loaded.
bool openPatternFile(Form1 &form, const QByteArray &nativeName);

// As above, with the ports the system reports.
std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary);

// The window on the real serial port layer.
std::unique_ptr<Form1> createForm1();
