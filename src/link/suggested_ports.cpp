// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/suggested_ports.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace {

// Pads with zeros to four digits, so 0x403 becomes "0403".
QString hex4(quint16 value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

// "/dev/ttyS10" as ("/dev/ttyS", 10, ""), so that device numbers sort as
// numbers.
std::tuple<QString, qint64, QString> deviceOrder(const QString &device)
{
    // The lazy first group leaves the trailing digits to the second, and at most 18 digits always
    // fit a qint64.
    static const QRegularExpression numbered(QStringLiteral("^(.*?)([0-9]{1,18})$"));
    const QRegularExpressionMatch match = numbered.match(device);
    // Without a trailing number the whole name is the prefix and -1 the number, so "/dev/ttyS"
    // sorts before "/dev/ttyS0".
    if (!match.hasMatch())
        return {device, -1, device};
    // The full name comes last to break ties: "ttyS1" and "ttyS01" agree in prefix and number.
    return {match.captured(1), match.captured(2).toLongLong(), device};
}

// The vendor id alone decides; a port with only a product id is sorted among the others.
bool isUsb(const FoundPort &port)
{
    return port.vendorId.has_value();
}

} // namespace

QString portDetails(const FoundPort &port, PortNaming naming)
{
    QStringList parts;
    if (portBoxName(port.device, naming) != port.device)
        parts << port.device;
    if (!port.description.isEmpty())
        parts << port.description;
    if (!port.manufacturer.isEmpty())
        parts << QStringLiteral("Hersteller ") + port.manufacturer;
    if (!port.serialNumber.isEmpty())
        parts << QStringLiteral("Seriennummer ") + port.serialNumber;
    if (port.vendorId || port.productId) {
        parts << QStringLiteral("USB %1:%2")
                     .arg(port.vendorId ? hex4(*port.vendorId) : QStringLiteral("????"),
                          port.productId ? hex4(*port.productId) : QStringLiteral("????"));
    }
    return parts.join(QStringLiteral(", "));
}

QList<PortSuggestion> suggestPorts(const QList<FoundPort> &ports, PortNaming naming)
{
    QList<FoundPort> ordered = ports;
    // Stable, so ports with the same device name keep the order they came in.
    std::stable_sort(ordered.begin(), ordered.end(), [](const FoundPort &a, const FoundPort &b) {
        // Device names are compared only within a group; across groups the USB port is the smaller
        // one.
        if (isUsb(a) != isUsb(b))
            return isUsb(a);
        return deviceOrder(a.device) < deviceOrder(b.device);
    });

    QList<PortSuggestion> suggestions;
    for (const FoundPort &port : ordered) {
        suggestions << PortSuggestion{portBoxName(port.device, naming), portDetails(port, naming)};
        // The link directly follows its port, so the result can be longer than `ports`.
        if (!port.byIdPath.isEmpty())
            suggestions << PortSuggestion{port.byIdPath,
                                          QStringLiteral("Verweis auf ") + port.device};
    }
    return suggestions;
}
