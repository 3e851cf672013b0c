// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Why a port could not be opened, as the port layer found it.
enum class OpenFailureReason {
    None,            // the last open worked, or no open was tried
    NoDevice,        // the port box names no device at all
    NoSuchDevice,    // nothing at that path: not plugged in, or mistyped
    NoPermission,    // the user may not open the device
    InUse,           // another program holds the device
    NotSerialPort,   // a regular file, a folder, or a device that is no terminal
    OwnTerminal,     // the terminal the program itself runs in
    Console,         // the system console or a virtual console
    PtyMultiplexer,  // /dev/ptmx, which makes a new pseudo-terminal on every open
    SettingsRefused, // the device does not take the line settings
    BoardGone,       // a virtual board's link, but no board runs behind it
    Other,           // anything else the system reported
};

struct OpenFailure
{
    OpenFailureReason reason = OpenFailureReason::None;
    QString device;        // the device the port box named: "/dev/ttyUSB0", "COM3"
    QString systemMessage; // what the system said, where it said something
    QString deviceGroup;   // the group owning the device, for NoPermission
    QString settings;      // the line settings asked for, such as "9600,N,8,1"
};
