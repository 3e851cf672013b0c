// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The port box names of devices, and the links that lead to a device.

#include "link/port_definition.h"
#include "link/port_listing.h"

#ifdef Q_OS_LINUX
#include "pseudo_terminal.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Checks the two ways a device gets a friendlier name. portBoxName() shortens a device to what the
// port box shows, and deviceNamedBy() sends that name back through parsePortDefinition() to see
// which device it opens. linkLeadingTo() searches a folder for a link that ends at a given device;
// its tests build their own folders and use a pseudo-terminal or standard device files, so they
// need no adapter. The last test applies the same rules to the ports of the machine it runs on.
// The tests that need real links and devices are built on Linux only.
Q_DECLARE_METATYPE(PortNaming)

namespace {

// The device that the port box reads from `name`, as the open command
// builds its definition; empty when the box cannot read it.
QString deviceNamedBy(const QString &name, PortNaming naming)
{
    // The settings are fixed and valid, so an empty result can only be due to the name. "USB0"
    // becomes "COMUSB0:9600,N,8,1" and comes back as "/dev/ttyUSB0".
    const auto definition =
        parsePortDefinition(QByteArray("COM" + name.toLocal8Bit() + ":9600,N,8,1"), naming);
    return definition ? definition->device : QString();
}

} // namespace

class PortListingTest : public QObject
{
    Q_OBJECT

private slots:
    void portBoxNameIsWhatTheBoxReadsBack_data();
    void portBoxNameIsWhatTheBoxReadsBack();

#ifdef Q_OS_LINUX
    // Declared under the same condition as the bodies below and the pseudo_terminal.h include; the
    // three have to change together.
    void linkLeadingToFindsTheLinkOfADevice();
    void linkLeadingToFollowsRelativeLinks();
    void linkLeadingToFindsNothingForAMissingDevice();
    void systemListingNamesDevicesThatExist();
#endif
};

void PortListingTest::portBoxNameIsWhatTheBoxReadsBack_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<PortNaming>("naming");
    QTest::addColumn<QString>("name");
    // The device the box opens for that name; empty when it cannot read it.
    QTest::addColumn<QString>("readBack");

    // The device fills the readBack column too, so each Unix row demands a full round trip to the
    // very same path.
    const auto onUnix = [](const char *tag, const QString &device, const QString &name) {
        QTest::newRow(tag) << device << PortNaming::Unix << name << device;
    };
    // The reverse of the parser's shift: ttyS0 is shown as 0 + 1 = 1, and the box turns 1 into
    // ttyS0 again.
    onUnix("first built-in port", QStringLiteral("/dev/ttyS0"), QStringLiteral("1"));
    onUnix("third built-in port", QStringLiteral("/dev/ttyS2"), QStringLiteral("3"));
    onUnix("two-digit built-in port", QStringLiteral("/dev/ttyS10"), QStringLiteral("11"));
    onUnix("USB adapter", QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB0"));
    onUnix("USB modem class", QStringLiteral("/dev/ttyACM12"), QStringLiteral("ACM12"));
    onUnix("on-chip port", QStringLiteral("/dev/ttyAMA0"), QStringLiteral("AMA0"));
    // A leading zero is no port number: as letters and digits it still
    // names the device.
    onUnix("leading zero", QStringLiteral("/dev/ttyS01"), QStringLiteral("S01"));
    // 2147483646 + 1 is 2147483647, the largest int, so the number still fits.
    onUnix("largest number the box takes", QStringLiteral("/dev/ttyS2147483646"),
           QStringLiteral("2147483647"));
    // Adding one here would overflow an int. The name falls back to letters and digits, which the
    // box reads without any shift.
    onUnix("number past the box's range", QStringLiteral("/dev/ttyS2147483647"),
           QStringLiteral("S2147483647"));
    onUnix("by-id link",
           QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
           QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    // The name keeps its colons; reading it back works because the parser looks for the last colon
    // of the definition.
    onUnix("by-path link with colons",
           QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0"),
           QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0"));
    onUnix("pseudo-terminal", QStringLiteral("/dev/pts/3"), QStringLiteral("/dev/pts/3"));
    // Without "/dev/tty" just "0" would be left, which the box takes for a port number and
    // refuses. The full path avoids that.
    onUnix("virtual console", QStringLiteral("/dev/tty0"), QStringLiteral("/dev/tty0"));
    // "USB" without digits is no short name to the parser, so the full path has to stay.
    onUnix("no number", QStringLiteral("/dev/ttyUSB"), QStringLiteral("/dev/ttyUSB"));
    onUnix("outside tty names", QStringLiteral("/dev/rfcomm0"), QStringLiteral("/dev/rfcomm0"));

    // Windows numbers are not shifted: COM1 is 1 in the box.
    QTest::newRow("COM1") << "COM1" << PortNaming::Windows << "1"
                          << "COM1";
    QTest::newRow("COM3") << "COM3" << PortNaming::Windows << "3"
                          << "COM3";
    QTest::newRow("COM12") << "COM12" << PortNaming::Windows << "12"
                           << "COM12";
    // The box rebuilds the device from the number, so it comes back in capitals and differs from
    // the device given.
    QTest::newRow("lower-case com") << "com7" << PortNaming::Windows << "7"
                                    << "COM7";
    // "0" would be refused, so the device name stays whole. The box cannot read that either:
    // "COMCOM0:9600,N,8,1" gives no device.
    QTest::newRow("COM0, no port of the box") << "COM0" << PortNaming::Windows << "COM0"
                                              << "";
}

void PortListingTest::portBoxNameIsWhatTheBoxReadsBack()
{
    QFETCH(QString, device);
    QFETCH(PortNaming, naming);
    QFETCH(QString, name);
    QFETCH(QString, readBack);

    QCOMPARE(portBoxName(device, naming), name);
    // An unreadable name gives a null QString, which compares equal to the empty readBack of the
    // COM0 row.
    QCOMPARE(deviceNamedBy(portBoxName(device, naming), naming), readBack);
}

#ifdef Q_OS_LINUX

// The folder holds a link to another device, a dangling link, the wanted link and a plain file, so
// a search that takes the first entry or stops at a broken one fails.
void PortListingTest::linkLeadingToFindsTheLinkOfADevice()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    QTemporaryDir byId;
    QVERIFY(byId.isValid());
    const QDir folder(byId.path());

    // QFile::link() takes the target first and the name of the new link second.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"),
                        folder.filePath(QStringLiteral("usb-Other_Thing-if00"))));
    // "gone" is never created, so this link leads nowhere.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone")),
                        folder.filePath(QStringLiteral("usb-Unplugged-if00"))));
    QVERIFY(QFile::link(line.devicePath(),
                        folder.filePath(QStringLiteral("usb-Board_Adapter_A1-if00-port0"))));
    // Opening for writing creates the file; it needs no content.
    QFile notALink(folder.filePath(QStringLiteral("usb-Plain_File")));
    QVERIFY(notALink.open(QIODevice::WriteOnly));
    notALink.close();

    QCOMPARE(linkLeadingTo(line.devicePath(), byId.path()),
             folder.filePath(QStringLiteral("usb-Board_Adapter_A1-if00-port0")));
    // Same folder, other device, other link: the answer depends on where a link leads, not on its
    // place in the folder.
    QCOMPARE(linkLeadingTo(QStringLiteral("/dev/null"), byId.path()),
             folder.filePath(QStringLiteral("usb-Other_Thing-if00")));
    // A file in the folder is no link to itself.
    QCOMPARE(linkLeadingTo(notALink.fileName(), byId.path()), QString());
    // The device exists, but no link here leads to it.
    QCOMPARE(linkLeadingTo(QStringLiteral("/dev/zero"), byId.path()), QString());
}

void PortListingTest::linkLeadingToFollowsRelativeLinks()
{
    // udev writes its links as ../../ttyUSB0; the device here is a
    // pseudo-terminal reached through a link of its own in a fake /dev.
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    // Creates both levels, as the relative target below climbs two folders.
    QVERIFY(QDir(dev.path()).mkpath(QStringLiteral("serial/by-id")));
    const QString device = dev.filePath(QStringLiteral("ttyUSB0"));
    QVERIFY(QFile::link(line.devicePath(), device));
    const QString byId = dev.filePath(QStringLiteral("serial/by-id"));
    // A relative target counts from the folder of the link, not from the working directory:
    // serial/by-id/../../ttyUSB0 is the ttyUSB0 made above.
    QVERIFY(QFile::link(QStringLiteral("../../ttyUSB0"),
                        byId + QStringLiteral("/usb-Board-if00-port0")));

    // The chain is by-id link, ttyUSB0, pseudo-terminal. The search has to find the by-id link
    // from the middle of the chain as well as from its end, so comparing just the first hop would
    // fail one of the two checks.
    QCOMPARE(linkLeadingTo(device, byId), byId + QStringLiteral("/usb-Board-if00-port0"));
    QCOMPARE(linkLeadingTo(line.devicePath(), byId),
             byId + QStringLiteral("/usb-Board-if00-port0"));
}

void PortListingTest::linkLeadingToFindsNothingForAMissingDevice()
{
    QTemporaryDir byId;
    QVERIFY(byId.isValid());
    // Just a path; no such file is created.
    const QString missing = byId.filePath(QStringLiteral("ttyUSB9"));
    // A dangling link leads to a device that is not there: no match either.
    QVERIFY(QFile::link(missing, byId.filePath(QStringLiteral("usb-Gone-if00-port0"))));

    // The link's target is exactly this path, yet the device has to exist.
    // QFileInfo::canonicalFilePath() is empty for a missing file, so comparing two such results
    // would be a false match.
    QCOMPARE(linkLeadingTo(missing, byId.path()), QString());
    // A missing folder, as on a machine without by-id links, gives an empty result, even for a
    // device that exists.
    QCOMPARE(linkLeadingTo(QStringLiteral("/dev/null"), byId.filePath(QStringLiteral("no-folder"))),
             QString());
}

void PortListingTest::systemListingNamesDevicesThatExist()
{
    const QList<FoundPort> ports = makeSystemPortListing()->foundPorts();
    // Without ports the loop would check nothing and the test would pass; the skip makes that
    // visible in the report.
    if (ports.isEmpty())
        QSKIP("This machine reports no serial ports.");
    for (const FoundPort &port : ports) {
        QVERIFY2(QFileInfo(port.device).isAbsolute(), qPrintable(port.device));
        QVERIFY2(QFileInfo::exists(port.device), qPrintable(port.device));
        // portBoxName() is called without a naming here, so its default has to produce names that
        // Unix naming reads back.
        QCOMPARE(deviceNamedBy(portBoxName(port.device), PortNaming::Unix), port.device);
        // The by-id path may be empty. Where there is one, link and device are different paths, so
        // both are resolved before they are compared.
        if (!port.byIdPath.isEmpty())
            QCOMPARE(QFileInfo(port.byIdPath).canonicalFilePath(),
                     QFileInfo(port.device).canonicalFilePath());
    }
}

#endif

// Runs with a QCoreApplication but without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(PortListingTest)
#include "tst_port_listing.moc"
