// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSerialPort>
#include <QString>

#include <optional>

// How the platform names its serial ports: "COM3" on Windows, device paths
// such as "/dev/ttyS2" elsewhere.
enum class PortNaming { Windows, Unix };

// The naming of the platform the program runs on.
PortNaming platformPortNaming();

// What a port definition such as "COM3:9600,N,8,1" asks for.
struct PortDefinition
{
    QString device; // the name handed to QSerialPort: "COM3", "/dev/ttyS2", ...
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    friend bool operator==(const PortDefinition &a, const PortDefinition &b)
    {
        return a.device == b.device && a.baudRate == b.baudRate && a.parity == b.parity
               && a.dataBits == b.dataBits && a.stopBits == b.stopBits;
    }
};

// Reads "COM" + name + ":" + baud "," parity "," data bits "," stop bits.
// Parity is one of N, E, O, M, S; data bits 5 to 8; stop bits 1, 1.5 or 2.
//
// The name: a number n >= 1 is the n-th serial port ("COMn" on Windows,
// /dev/ttyS(n-1) elsewhere). Outside Windows, a name starting with "/" is a
// device path taken as it stands, and letters followed by digits name
// /dev/tty<name> ("USB0" is /dev/ttyUSB0). The definition is 8-bit text in
// the local encoding.
//
// Anything else gives no definition.
std::optional<PortDefinition> parsePortDefinition(QByteArrayView text,
                                                  PortNaming naming = platformPortNaming());

// The definition "OPEN  COM" opens the board's port by: "COM", the port
// box's text as typed (in the local encoding), ":9600,N,8,1".
QByteArray boardPortDefinition(const QString &portText);
