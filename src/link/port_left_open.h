// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

struct termios;

// What must be given back for an open port when the program is ended by a
// signal and cannot close it the normal way: the line settings it had
// before the program opened it, and the lock file that marks it as in use.
//
// The port layer records a port here once it is open and withdraws it
// before it closes the port. The record lives in fixed storage and is
// published through atomics, so that a signal handler can read it on any
// thread at any moment; releaseAllPortsLeftOpen() does only what is safe
// inside a signal handler (tcsetattr, unlink).
namespace PortLeftOpen {

// How many ports can be recorded at once; the program opens one.
constexpr int Capacity = 4;

// Records an open port: its descriptor, its line settings from before the
// open (none when they could not be read) and the path of its lock file
// (none or empty when it has none). Returns the record's number for
// withdraw(), or -1 when every record is taken or the lock path is too long.
int record(int descriptor, const termios *lineBefore, const char *lockPath);

// Forgets the record: the port is about to be closed the normal way.
void withdraw(int recordNumber);

// For a signal handler: sets every recorded port's line back and removes
// its lock file. Async-signal-safe; each record is released once.
void releaseAll() noexcept;

} // namespace PortLeftOpen
