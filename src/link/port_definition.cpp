// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_definition.h"

#include <QList>

namespace {

bool isDigits(QByteArrayView text)
{
    // The loop below would accept an empty text, since it finds no wrong character in it.
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A decimal number of at least 1, digits only (no sign, no blanks).
std::optional<int> positiveNumber(QByteArrayView text)
{
    // toInt() alone would also take a sign or surrounding blanks, such as "+3" or " 3", so the
    // characters are checked first.
    if (!isDigits(text))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // ok is false when the number does not fit an int, such as 2147483648; "0" fails the second
    // test. Leading zeros pass: "03" gives 3.
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

// ASCII only, unlike QChar::isLetter(), which would also accept letters such as "ä".
bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Letters followed by digits, such as "USB0" or "ACM12".
bool isDeviceShortName(const QString &name)
{
    int i = 0;
    while (i < name.size() && isAsciiLetter(name[i]))
        ++i;
    // i now stands behind the last leading letter. At 0 there was no letter ("0"), at the end no
    // digit follows ("USB"). "USB0" stops at 3 and goes on; "USB0a" fails in the loop below.
    if (i == 0 || i == name.size())
        return false;
    for (; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    }
    return true;
}

std::optional<QString> deviceFor(QByteArrayView name, PortNaming naming)
{
    // Numbers come first, as they mean a port under both namings. One too large for an int falls
    // through and matches none of the later forms either.
    if (const auto number = positiveNumber(name)) {
        if (naming == PortNaming::Windows)
            return QStringLiteral("COM%1").arg(*number);
        // The box counts from 1 and the device names from 0: "3" becomes /dev/ttyS2. The number is
        // at least 1, so the index never goes below 0.
        return QStringLiteral("/dev/ttyS%1").arg(*number - 1);
    }
    if (naming == PortNaming::Windows)
        return std::nullopt;

    const QString text = QString::fromLocal8Bit(name);
    if (text.startsWith(u'/'))
        return text;
    if (isDeviceShortName(text))
        return QStringLiteral("/dev/tty") + text;
    return std::nullopt;
}

std::optional<QSerialPort::Parity> parityFor(QByteArrayView text)
{
    // Also keeps front() from being called on an empty text.
    if (text.size() != 1)
        return std::nullopt;
    switch (text.front()) {
    case 'N':
    case 'n':
        return QSerialPort::NoParity;
    case 'E':
    case 'e':
        return QSerialPort::EvenParity;
    case 'O':
    case 'o':
        return QSerialPort::OddParity;
    case 'M':
    case 'm':
        return QSerialPort::MarkParity;
    case 'S':
    case 's':
        return QSerialPort::SpaceParity;
    default:
        return std::nullopt;
    }
}

// Compares the text as a whole, so "08" or " 8" is refused rather than read as 8.
std::optional<QSerialPort::DataBits> dataBitsFor(QByteArrayView text)
{
    if (text == "5")
        return QSerialPort::Data5;
    if (text == "6")
        return QSerialPort::Data6;
    if (text == "7")
        return QSerialPort::Data7;
    if (text == "8")
        return QSerialPort::Data8;
    return std::nullopt;
}

std::optional<QSerialPort::StopBits> stopBitsFor(QByteArrayView text)
{
    if (text == "1")
        return QSerialPort::OneStop;
    if (text == "1.5")
        return QSerialPort::OneAndHalfStop;
    if (text == "2")
        return QSerialPort::TwoStop;
    return std::nullopt;
}

} // namespace

PortNaming platformPortNaming()
{
    return PortNaming::Unix;
}

std::optional<PortDefinition> parsePortDefinition(QByteArrayView text, PortNaming naming)
{
    if (!text.startsWith("COM"))
        return std::nullopt;
    // A device path may itself hold colons (/dev/serial/by-path/pci-0000:00:14.0-...),
    // the settings never do: they start after the last one.
    const qsizetype colon = text.lastIndexOf(':');
    if (colon < 0)
        return std::nullopt;
    // The text starts with "COM", so the colon is at index 3 or later and the length cannot be
    // negative. "COM:9600,N,8,1" gives an empty name, which deviceFor() refuses.
    const QByteArrayView name = text.sliced(3, colon - 3);
    const QList<QByteArray> settings = text.sliced(colon + 1).toByteArray().split(',');
    // split() keeps empty fields: "9600,N,8," still has four, and the empty last one is then
    // refused by stopBitsFor().
    if (settings.size() != 4)
        return std::nullopt;

    const auto device = deviceFor(name, naming);
    const auto baudRate = positiveNumber(settings[0]);
    const auto parity = parityFor(settings[1]);
    const auto dataBits = dataBitsFor(settings[2]);
    const auto stopBits = stopBitsFor(settings[3]);
    // One bad part refuses the whole definition; no default is put in its place.
    if (!device || !baudRate || !parity || !dataBits || !stopBits)
        return std::nullopt;
    return PortDefinition{*device, *baudRate, *parity, *dataBits, *stopBits};
}

QByteArray boardPortDefinition(const QString &portText)
{
    // Nothing is checked here; parsePortDefinition() does that. Colons in the typed text do no
    // harm, as the one added here is the last: "USB0" gives "COMUSB0:9600,N,8,1".
    return "COM" + portText.toLocal8Bit() + ":9600,N,8,1";
}
