// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_listing.h"

#include "link/virtual_board_link.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <limits>

namespace {

// The /dev/serial/by-id link that leads to device, if udev made one.
QString byIdPathFor(const QString &device)
{
    return linkLeadingTo(device, QStringLiteral("/dev/serial/by-id"));
}

class SystemPortListing : public PortListing
{
public:
    QList<FoundPort> foundPorts() const override
    {
        QList<FoundPort> ports;
        const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &info : infos) {
            FoundPort port;
            port.device = info.systemLocation();
            port.byIdPath = byIdPathFor(port.device);
            port.description = info.description();
            port.manufacturer = info.manufacturer();
            port.serialNumber = info.serialNumber();
            if (info.hasVendorIdentifier())
                port.vendorId = info.vendorIdentifier();
            if (info.hasProductIdentifier())
                port.productId = info.productIdentifier();
            ports << port;
        }
        // A virtual board is picked as a port too, under its link.
        ports << runningVirtualBoards();
        return ports;
    }
};

} // namespace

std::shared_ptr<PortListing> makeSystemPortListing()
{
    return std::make_shared<SystemPortListing>();
}

QString linkLeadingTo(const QString &device, const QString &folder)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return QString();
    // Sorted by name, so that a device with several links always gets the
    // same one.
    const QFileInfoList links =
        QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return QString();
}

QString portBoxName(const QString &device, PortNaming naming)
{
    if (naming == PortNaming::Windows) {
        // "COM3" is typed as "3"; other names are not understood by the box.
        static const QRegularExpression comPort(QStringLiteral("^COM([1-9][0-9]*)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = comPort.match(device);
        return match.hasMatch() ? match.captured(1) : device;
    }
    static const QRegularExpression ttyS(QStringLiteral("^/dev/ttyS(0|[1-9][0-9]*)$"));
    if (const QRegularExpressionMatch match = ttyS.match(device); match.hasMatch()) {
        // The box counts from 1; an index too large for that is named as
        // letters and digits below, which the box reads back just as well.
        bool ok = false;
        const int index = match.captured(1).toInt(&ok);
        if (ok && index < std::numeric_limits<int>::max())
            return QString::number(index + 1);
    }
    // Letters followed by digits after /dev/tty: the box reads them back as
    // /dev/tty<name>.
    static const QRegularExpression shortName(QStringLiteral("^/dev/tty([A-Za-z]+[0-9]+)$"));
    if (const QRegularExpressionMatch match = shortName.match(device); match.hasMatch())
        return match.captured(1);
    return device;
}
