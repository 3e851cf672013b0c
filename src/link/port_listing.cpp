#include "port_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace {

// The /dev/serial/by-id link that leads to device, if udev made one.
QString byIdPathFor(const QString &device)
{
#ifdef Q_OS_WIN
    Q_UNUSED(device);
    return QString();
#else
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return QString();
    const QFileInfoList links = byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        if (link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return QString();
#endif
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
        return ports;
    }
};

} // namespace

std::shared_ptr<PortListing> makeSystemPortListing()
{
    return std::make_shared<SystemPortListing>();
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
        bool ok = false;
        const int index = match.captured(1).toInt(&ok);
        if (ok)
            return QString::number(index + 1);
    }
    // Letters followed by digits after /dev/tty: the box reads them back as
    // /dev/tty<name>.
    static const QRegularExpression shortName(QStringLiteral("^/dev/tty([A-Za-z]+[0-9]+)$"));
    if (const QRegularExpressionMatch match = shortName.match(device); match.hasMatch())
        return match.captured(1);
    return device;
}
