// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_definition.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A serial port that the system reports, with what it says about it.
struct FoundPort
{
    QString device;       // "/dev/ttyUSB0", "/dev/ttyS0"; "COM4" on Windows
    QString byIdPath;     // a /dev/serial/by-id/... link leading to the device, or empty
    QString description;  // e.g. "FT232R USB UART"
    QString manufacturer; // e.g. "FTDI"
    QString serialNumber;
    std::optional<quint16> vendorId; // USB ids, where the port is on USB
    std::optional<quint16> productId;
};

// Lists the serial ports the system has now. Read afresh on every call, so
// that an adapter plugged in while the program runs is found. Tests hand in
// a listing of their own.
class PortListing
{
public:
    virtual ~PortListing() = default;
    virtual QList<FoundPort> foundPorts() const = 0;
};

// The ports the operating system reports, through QSerialPortInfo, and the
// virtual boards running now.
std::shared_ptr<PortListing> makeSystemPortListing();

// The link in `folder` that leads to `device`, such as the one udev makes
// in /dev/serial/by-id for a USB adapter; empty when there is none. Links
// that lead nowhere are passed over.
QString linkLeadingTo(const QString &device, const QString &folder);

// What to type into the port box for a device, the reverse of the port
// box's names: "3" for /dev/ttyS2 (or COM3), "USB0" for /dev/ttyUSB0,
// "ACM0" for /dev/ttyACM0, and the path itself for anything else.
QString portBoxName(const QString &device, PortNaming naming = platformPortNaming());
