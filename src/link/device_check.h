// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/open_failure.h"

#include <QString>

// Looks at the path the port box named, without opening it: opening and
// closing a real serial port toggles its modem lines, and boards that reset
// on DTR would restart.
//
// Only character devices that can be the board's line pass: a missing path,
// a regular file or a folder never reach QSerialPort, so none of them is
// opened, created or written. Terminals that are no line to a board are
// refused as well: the program's own terminal (/dev/tty, /dev/stdin, or its
// /dev/pts/N), which QSerialPort would switch to 9600 raw; the system
// console and the virtual consoles; and /dev/ptmx. Pseudo-terminal devices
// other than the program's own stay allowed, and so do links to them.
// A character device that is no terminal (such as /dev/null) passes here
// and is refused by QSerialPort, whose open fails on reading the terminal
// settings.
//
// Gives reason None when the path may be opened, else why not, with the
// system's message where there is one.
OpenFailure checkPortDevice(const QString &path);

// The device a port name leads to: links followed, "." and ".." resolved,
// as realpath() gives it; the name itself when it leads nowhere. The lock
// goes by it, so that a link made by socat and the pseudo-terminal behind
// it are one device.
QString deviceBehind(const QString &path);

// True when both paths lead to the same device, such as a link made by
// socat and the pseudo-terminal it points to.
bool isSameDevice(const QString &first, const QString &second);

// Whether this user may open the device for writing, by its permissions.
bool mayWriteDevice(const QString &path);

// The name of the group that owns the device (its number when it has no
// name), empty when the path cannot be read.
QString owningGroup(const QString &path);
