// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "far_end_stream.h"
#include "hang_guard.h"
#include "inotify_watch.h"
#include "link/serial_port_library.h"
#include "pseudo_terminal.h"

#include <QDir>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <chrono>
#include <cmath>

#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The memory this process holds now, in bytes.
qint64 residentBytes()
{
    // The second field of statm counts resident pages, so it is multiplied by the page size: 2500
    // pages of 4096 bytes give 10,240,000. If the file cannot be opened or has fewer than two
    // fields, the result is -1.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// Callers compare two counts, so a descriptor that the listing itself opens cancels out.
// QDir::System is needed because descriptors of sockets, pipes and the like appear as links
// without a real target, which the other filters would leave out.
int openDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// For /dev/pts/7 and the default settings this gives COM/dev/pts/7:9600,N,8,1. The path is encoded
// the way file names are on this system, so names outside ASCII reach the port as the bytes the
// file system uses.
QByteArray definitionFor(const QString &path, const QByteArray &settings = "9600,N,8,1")
{
    return "COM" + QFile::encodeName(path) + ":" + settings;
}

// A pseudo-terminal's name that no terminal has: far above the highest in
// use. A terminal just closed would not do: the tests running beside this
// one take the lowest free number, and one of them may get it at once.
QString absentPseudoTerminal()
{
    // Starting at 0 keeps an empty or absent folder harmless: the name is then /dev/pts/1000.
    int highest = 0;
    // Entries that are not numbers, such as ptmx, convert to 0 and never raise the maximum. With
    // terminals 0, 3 and 12 in use, the name returned is /dev/pts/1012.
    for (const QString &entry : QDir(QStringLiteral("/dev/pts")).entryList(QDir::System))
        highest = std::max(highest, entry.toInt());
    return QStringLiteral("/dev/pts/%1").arg(highest + 1000);
}

// The probe program, run as it stands or through setpriv as user nobody.
QStringList runProbe(const QStringList &arguments, bool asNobody = false)
{
    // Trouble with the probe comes back as a one-line list instead of an error code. A test that
    // compares the list with the expected lines then shows that text in its failure message.
    QProcess probe;
    if (asNobody) {
        // setpriv changes the ids and then runs the probe in its own place, so exit code and
        // output are the probe's. Without --clear-groups the process would keep root's
        // supplementary groups, and one of them might still grant access to the device.
        probe.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                QStringLiteral("--clear-groups"), QStringLiteral(OPEN_PORT_PROBE)}
                        + arguments);
    } else {
        probe.start(QStringLiteral(OPEN_PORT_PROBE), arguments);
    }
    // This also catches a program that could not be started at all, for which waiting returns
    // false too.
    if (!probe.waitForFinished(30000))
        return {QStringLiteral("probe did not finish")};
    const QString output = QString::fromLocal8Bit(probe.readAllStandardOutput());
    if (probe.exitCode() != 0)
        return {QStringLiteral("probe failed: ") + output
                + QString::fromLocal8Bit(probe.readAllStandardError())};
    // Dropping empty parts removes the one behind the last newline. A probe that prints nothing
    // therefore yields an empty list, which whyNotAsNobody() relies on.
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Why running as nobody cannot be tried here, or empty when it can.
QString whyNotAsNobody()
{
    // The checks run from cheap to costly, and the first obstacle found is the one reported as the
    // reason for the skip.
    if (::geteuid() != 0)
        return QStringLiteral("changing to user nobody needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv is not installed");
    // Without arguments a probe that works prints nothing. A trial run is needed because root can
    // reach folders that nobody cannot, for instance a build folder below a closed home directory;
    // any line that comes back is the reason.
    const QStringList lines = runProbe({}, true);
    if (!lines.isEmpty())
        return QStringLiteral("the probe does not run as nobody: ") + lines.join(u' ');
    return QString();
}

// What the open command does after a successful OPENCOM.
void prepareLine(PortLibrary &port)
{
    // No outcome is checked here, because the tests also call this on ports that failed to open,
    // were closed or were never opened.
    port.TIMEOUTS(300);
    port.TIMEINIT();
    port.DTR(1);
    port.RTS(1);
}

} // namespace

// This lets the enum travel through the QVariant-based test tables and QFETCH. It has to stand at
// global scope, hence after the unnamed namespace, and before the first addColumn that uses the
// type.
Q_DECLARE_METATYPE(OpenFailureReason)

class SerialPortLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds tests through these slots, runs them in the order declared, and repeats one that
    // has a matching _data slot for each row. A function left out of this section would compile
    // but not run as a test.
    void sendsFrameUnchanged();
    void sendsLowEightBits_data();
    void sendsLowEightBits();
    void setsBoardLineWhileOpen();
    void setsOtherSettingsWhileOpen_data();
    void setsOtherSettingsWhileOpen();
    void refusesWhatIsNoTerminal_data();
    void refusesWhatIsNoTerminal();
    void refusesDefinitionOnTerminal_data();
    void refusesDefinitionOnTerminal();
    void secondOpenClosesFirstPort();
    void failedSecondOpenKeepsWorkingPort_data();
    void failedSecondOpenKeepsWorkingPort();
    void reopeningOpenDeviceKeepsItOpen_data();
    void reopeningOpenDeviceKeepsItOpen();
    void refusesTerminalsThatAreNoLine_data();
    void refusesTerminalsThatAreNoLine();
    void refusesOwnTerminal();
    void tellsDeviceHeldByAnotherPort();
    void tellsDeviceHeldUnderAnotherName_data();
    void tellsDeviceHeldUnderAnotherName();
    void tellsReasonAsUnprivilegedUser_data();
    void tellsReasonAsUnprivilegedUser();
    void lostDeviceClosesPortAndTells_data();
    void lostDeviceClosesPortAndTells();
    void lostDeviceOpensAgainWhenBack();
    void lostDeviceSeenWhileFarEndSends();
    void closeLetsLastBytesLeave();
    void closedPortSendsNothing();
    void sendWaitsNoLongerThanTimeOut();
    void farEndClosingEndsTransmit();
    void delayPausesAtLeastItsLength_data();
    void delayPausesAtLeastItsLength();
};

// The bytes go through the port one at a time, with the same 2 ms pause as in the transmit test
// below, and are read back at the far end. The frame's length is given explicitly because it
// contains zero bytes, at which a plain string would end.
void SerialPortLibraryTest::sendsFrameUnchanged()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    prepareLine(port); // DTR and RTS fail on a pseudo-terminal

    // Bytes that a terminal in its usual mode would change or act on:
    // line feed, carriage return, XON/XOFF, interrupt, end of file, erase.
    const QByteArray frame("\x01\x02\x00\x00\x0a\x0d\x11\x13\x03\x04\x7f\x1a"
                           "\x80\xff\x00\x01\x1b\x08\x15\x17\x12\x16\x0f\xfe",
                           24);
    for (char byte : frame) {
        // Where char is signed, 0xff would arrive as -1. The cast hands over 255, so this test
        // does not depend on how negative values are cut down; sendsLowEightBits() covers that.
        port.SENDBYTE(static_cast<unsigned char>(byte));
        port.DELAY(2);
    }

    QCOMPARE(line.receiveAll(300), frame);
    port.CLOSECOM();
}

void SerialPortLibraryTest::sendsLowEightBits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byte");

    // The expected byte is the value modulo 256 in two's complement. So 321 = 256 + 65 gives 65,
    // -1 is 0xffff and gives 255, and -32768 is 0x8000 and gives 0. The last two rows are the ends
    // of the 16-bit range.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("256 wraps to 0") << 256 << 0;
    QTest::newRow("321") << 321 << 65;
    QTest::newRow("-1") << -1 << 255;
    QTest::newRow("-256") << -256 << 0;
    QTest::newRow("32767") << 32767 << 255;
    QTest::newRow("-32768") << -32768 << 0;
}

void SerialPortLibraryTest::sendsLowEightBits()
{
    QFETCH(int, value);
    QFETCH(int, byte);

    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    // Every row fits into 16 bits, so this cast changes no value and the cutting down to eight
    // bits is left to SENDBYTE.
    port.SENDBYTE(static_cast<std::int16_t>(value));

    // Building the array from a count and a character keeps a zero byte as a byte of data. An
    // expected value of 0 thus means one byte with that value, not an empty reception.
    QCOMPARE(line.receiveAll(200), QByteArray(1, static_cast<char>(byte)));
}

void SerialPortLibraryTest::setsBoardLineWhileOpen()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition("9600,N,8,1")) != 0);
    prepareLine(port);

    // The settings are read while the port is open, since closing may put others back.
    const termios open = line.lineSettings();
    // The speeds are compared as termios codes, not as plain numbers, in both directions.
    QCOMPARE(cfgetospeed(&open), speed_t(B9600));
    QCOMPARE(cfgetispeed(&open), speed_t(B9600));
    // CSIZE masks a field of several bits, so the field as a whole is compared with CS8. Testing
    // for one set bit would also accept other sizes.
    QCOMPARE(int(open.c_cflag & CSIZE), int(CS8));
    QCOMPARE(int(open.c_cflag & PARENB), 0);
    QCOMPARE(int(open.c_cflag & CSTOPB), 0);
    // Raw: bytes pass as they are, without flow control.
    QCOMPARE(int(open.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)), 0);
    // With output processing on, a terminal may put a carriage return before each line feed, which
    // would lengthen a frame that contains 0x0a.
    QCOMPARE(int(open.c_oflag & OPOST), 0);
    // On input, ICRNL and INLCR would swap 0x0d and 0x0a, ISTRIP would clear the top bit, and IXON
    // would take 0x11 and 0x13 as flow control instead of data.
    QCOMPARE(int(open.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP)), 0);
    QCOMPARE(int(open.c_cflag & CRTSCTS), 0);
}

// A pseudo-terminal keeps 8 data bits and clears the parity enable bit
// whatever is asked, so only speed, odd and stick parity and stop bits
// show that other definitions reach the line.
void SerialPortLibraryTest::setsOtherSettingsWhileOpen_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("parityKind"); // PARODD, CMSPAR
    QTest::addColumn<bool>("twoStopBits");

    // The parity kind is a pair of flags: even sets neither, odd sets PARODD, mark sets PARODD and
    // CMSPAR, space sets CMSPAR alone. Each of the four kinds has a row with a speed of its own,
    // so a setting left over from another row would show.
    QTest::newRow("19200 7E2") << QByteArray("19200,E,7,2") << int(B19200) << 0 << true;
    QTest::newRow("4800 6O1") << QByteArray("4800,O,6,1") << int(B4800) << int(PARODD) << false;
    QTest::newRow("2400 5M2") << QByteArray("2400,M,5,2") << int(B2400) << int(PARODD | CMSPAR)
                              << true;
    QTest::newRow("1200 8S1") << QByteArray("1200,S,8,1") << int(B1200) << int(CMSPAR) << false;
}

void SerialPortLibraryTest::setsOtherSettingsWhileOpen()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, speed);
    QFETCH(int, parityKind);
    QFETCH(bool, twoStopBits);

    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition(settings)) != 0);

    const termios open = line.lineSettings();
    QCOMPARE(int(cfgetospeed(&open)), speed);
    QCOMPARE(int(cfgetispeed(&open)), speed);
    // Both flags are compared together, so mark cannot pass for odd, nor space for even.
    QCOMPARE(int(open.c_cflag & (PARODD | CMSPAR)), parityKind);
    QCOMPARE(bool(open.c_cflag & CSTOPB), twoStopBits);
}

void SerialPortLibraryTest::refusesWhatIsNoTerminal_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<OpenFailureReason>("reason");

    // The rows separate a path with nothing behind it from one that exists but is no terminal.
    // /dev/null is a character device, so being one is not enough to count as a port.
    QTest::newRow("missing path") << "missing" << OpenFailureReason::NoSuchDevice;
    QTest::newRow("regular file") << "file" << OpenFailureReason::NotSerialPort;
    QTest::newRow("folder") << "folder" << OpenFailureReason::NotSerialPort;
    QTest::newRow("device that is no terminal") << "null" << OpenFailureReason::NotSerialPort;
}

// Each row prepares one path, lets the open fail, then goes on as a caller would that ignores the
// failure. The last part checks that the path and its folder are as they were.
void SerialPortLibraryTest::refusesWhatIsNoTerminal()
{
    QFETCH(QString, kind);
    QFETCH(OpenFailureReason, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray fileContent("LED pattern\r\n");
    QString path;
    if (kind == QStringLiteral("missing")) {
        path = folder.filePath(QStringLiteral("ttyMissing"));
    } else if (kind == QStringLiteral("file")) {
        path = folder.filePath(QStringLiteral("pattern.LED"));
        // The file object ends with this block, which writes out and closes the file before the
        // port is given its path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileContent);
    } else if (kind == QStringLiteral("folder")) {
        path = folder.filePath(QStringLiteral("ports"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ports")));
    } else {
        path = QStringLiteral("/dev/null");
    }

    SerialPortLibrary port;
    QCOMPARE(port.OPENCOM("COM" + QFile::encodeName(path) + ":9600,N,8,1"), 0);
    QCOMPARE(port.lastOpenFailure().reason, reason);
    QCOMPARE(port.lastOpenFailure().device, path);
    // Whatever follows a failed open must not touch the path either.
    prepareLine(port);
    port.SENDBYTE(65);
    port.CLOSECOM();

    if (kind == QStringLiteral("missing")) {
        // An open that creates missing files would leave one here under the name of the device.
        QVERIFY(!QFileInfo::exists(path));
    } else if (kind == QStringLiteral("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fileContent);
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QDir(path).isEmpty());
    }
    // One entry is expected for the file and folder rows and none for the other two. This also
    // shows anything put beside the path, such as a lock file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
             kind == QStringLiteral("file") || kind == QStringLiteral("folder") ? 1 : 0);
}

void SerialPortLibraryTest::refusesDefinitionOnTerminal_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<OpenFailureReason>("reason");

    // The settings in this table carry their own leading colon. That way the row without settings
    // yields a definition that ends right after the device path.
    QTest::newRow("unknown parity") << QByteArray(":9600,X,8,1") << OpenFailureReason::NoDevice;
    QTest::newRow("9 data bits") << QByteArray(":9600,N,9,1") << OpenFailureReason::NoDevice;
    QTest::newRow("missing stop bits") << QByteArray(":9600,N,8") << OpenFailureReason::NoDevice;
    QTest::newRow("no settings") << QByteArray() << OpenFailureReason::NoDevice;
    // A terminal has one or two stop bits; 1.5 must not open as 1.
    QTest::newRow("1.5 stop bits")
        << QByteArray(":9600,N,8,1.5") << OpenFailureReason::SettingsRefused;
}

void SerialPortLibraryTest::refusesDefinitionOnTerminal()
{
    QFETCH(QByteArray, settings);
    QFETCH(OpenFailureReason, reason);

    PseudoTerminal line;
    SerialPortLibrary port;
    // The device is a terminal that works, so the refusal can come from nothing but the settings.
    QCOMPARE(port.OPENCOM("COM" + line.devicePath().toLocal8Bit() + settings), 0);
    QCOMPARE(port.lastOpenFailure().reason, reason);
    port.SENDBYTE(65);
    QCOMPARE(line.receiveAll(100), QByteArray());

    // The terminal itself is fine: with a good definition it opens.
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    // A successful open also clears the reason left by the failed one.
    QCOMPARE(port.lastOpenFailure().reason, OpenFailureReason::None);
    port.SENDBYTE(66);
    // Exactly one B must arrive. An A in front of it would mean that the byte sent after the
    // refusal had been kept and passed on later.
    QCOMPARE(line.receiveAll(200), QByteArray("B"));
}

void SerialPortLibraryTest::secondOpenClosesFirstPort()
{
    PseudoTerminal first;
    PseudoTerminal second;
    SerialPortLibrary port;
    // Counted when both pseudo-terminals already exist, so later differences come from the port
    // alone.
    const int beforeOpen = openDescriptorCount();

    QVERIFY(port.OPENCOM(first.definition()) != 0);
    const int whileOpen = openDescriptorCount();
    // The test asks for more descriptors, not for one more, and so does not fix how many an open
    // port needs.
    QVERIFY(whileOpen > beforeOpen);

    // Opening the same device again must not add a descriptor. An unchanged count here, and again
    // after the switch to the second device, shows that nothing of the earlier open is left
    // behind.
    QVERIFY(port.OPENCOM(first.definition()) != 0);
    QCOMPARE(openDescriptorCount(), whileOpen);

    QVERIFY(port.OPENCOM(second.definition()) != 0);
    QCOMPARE(openDescriptorCount(), whileOpen);
    port.SENDBYTE(7);
    // The byte must reach the second terminal and leave the first one silent, which shows where
    // the port writes now. The descriptor count alone could not tell.
    QCOMPARE(second.receiveAll(200), QByteArray("\x07"));
    QCOMPARE(first.receiveAll(100), QByteArray());

    port.CLOSECOM();
    QCOMPARE(openDescriptorCount(), beforeOpen);
}

void SerialPortLibraryTest::failedSecondOpenKeepsWorkingPort_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<OpenFailureReason>("reason");

    // Kinds starting with /dev/ are used as paths as they stand; the other words select a case in
    // the test below.
    QTest::newRow("mistyped name") << "missing" << OpenFailureReason::NoSuchDevice;
    QTest::newRow("pseudo-terminal that vanished") << "vanished" << OpenFailureReason::NoSuchDevice;
    QTest::newRow("regular file") << "file" << OpenFailureReason::NotSerialPort;
    QTest::newRow("/dev/null") << "/dev/null" << OpenFailureReason::NotSerialPort;
    QTest::newRow("/dev/ptmx") << "/dev/ptmx" << OpenFailureReason::PtyMultiplexer;
    QTest::newRow("/dev/tty") << "/dev/tty" << OpenFailureReason::OwnTerminal;
    QTest::newRow("name the box cannot read") << "unparsable" << OpenFailureReason::NoDevice;
    QTest::newRow("another line, 1.5 stop bits") << "1.5" << OpenFailureReason::SettingsRefused;
}

void SerialPortLibraryTest::failedSecondOpenKeepsWorkingPort()
{
    QFETCH(QString, kind);
    QFETCH(OpenFailureReason, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PseudoTerminal working;
    PseudoTerminal other;
    QByteArray definition;
    if (kind == QStringLiteral("missing")) {
        definition = definitionFor(folder.filePath(QStringLiteral("ttyUSB7")));
    } else if (kind == QStringLiteral("vanished")) {
        definition = definitionFor(absentPseudoTerminal());
    } else if (kind == QStringLiteral("file")) {
        QFile file(folder.filePath(QStringLiteral("pattern.LED")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        definition = definitionFor(file.fileName());
    } else if (kind == QStringLiteral("unparsable")) {
        // The blank inside the name makes the definition unreadable, so the open fails before
        // there is any device to look for.
        definition = "COM3 4:9600,N,8,1";
    } else if (kind == QStringLiteral("1.5")) {
        // This other terminal exists and could be opened, so the failure comes from the stop bits.
        // It is the row in which the port gets furthest before it has to go back to the working
        // line.
        definition = other.definition("9600,N,8,1.5");
    } else {
        definition = definitionFor(kind);
    }

    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(working.definition()) != 0);
    prepareLine(port);
    // Taken after the first open, so that the count below shows both a lost descriptor and one
    // leaked by the failed attempt.
    const int whileOpen = openDescriptorCount();

    QCOMPARE(port.OPENCOM(definition), 0);
    QCOMPARE(port.lastOpenFailure().reason, reason);

    // Still open, still the same descriptors, still sending.
    QCOMPARE(openDescriptorCount(), whileOpen);
    port.SENDBYTE(0x5a);
    QCOMPARE(working.receiveAll(200), QByteArray("\x5a"));
    // The line settings are read as well, because a failed attempt must not have altered the line
    // that stays open.
    const termios settings = working.lineSettings();
    QCOMPARE(cfgetospeed(&settings), speed_t(B9600));
    port.CLOSECOM();
}

void SerialPortLibraryTest::reopeningOpenDeviceKeepsItOpen_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("speed");

    QTest::newRow("same path, same settings") << false << QByteArray("9600,N,8,1") << int(B9600);
    QTest::newRow("same path, new speed") << false << QByteArray("19200,N,8,1") << int(B19200);
    QTest::newRow("link to it, as socat makes") << true << QByteArray("9600,N,8,1") << int(B9600);
}

void SerialPortLibraryTest::reopeningOpenDeviceKeepsItOpen()
{
    QFETCH(bool, throughLink);
    QFETCH(QByteArray, settings);
    QFETCH(int, speed);

    PseudoTerminal line;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("ttyBoard"));
    // The link gives the terminal a second name, so the port has to recognise the device itself
    // and not compare the texts of the paths.
    QVERIFY(QFile::link(line.devicePath(), link));

    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    prepareLine(port);
    // The watch starts after the first open, so it records what the second OPENCOM and the
    // CLOSECOM do. It follows the device node, which means that an open through the link would be
    // recorded too.
    InotifyWatch watch(line.devicePath(), IN_OPEN | IN_CLOSE);
    QVERIFY(watch.isWatching());

    QVERIFY(port.OPENCOM(definitionFor(throughLink ? link : line.devicePath(), settings)) != 0);
    QCOMPARE(port.lastOpenFailure().reason, OpenFailureReason::None);

    // Not closed in between, so DTR never dropped.
    QCOMPARE(watch.events(), QStringList());
    // The new speed has to be in force although nothing was reopened: the settings were applied to
    // the line already held.
    const termios now = line.lineSettings();
    QCOMPARE(int(cfgetospeed(&now)), speed);
    port.SENDBYTE(3);
    QCOMPARE(line.receiveAll(200), QByteArray("\x03"));

    port.CLOSECOM();
    // One open descriptor gives one close event. A second entry would mean that the port had held
    // the device twice.
    QCOMPARE(watch.events(), QStringList{QStringLiteral("close")});
}

void SerialPortLibraryTest::refusesTerminalsThatAreNoLine_data()
{
    QTest::addColumn<QString>("path"); // a path, or "mknod MAJOR MINOR" for a node of its own
    QTest::addColumn<OpenFailureReason>("reason");

    QTest::newRow("/dev/tty") << "/dev/tty" << OpenFailureReason::OwnTerminal;
    QTest::newRow("/dev/ptmx") << "/dev/ptmx" << OpenFailureReason::PtyMultiplexer;
    QTest::newRow("/dev/console") << "/dev/console" << OpenFailureReason::Console;
    // These nodes have ordinary names in a temporary folder, so they can be recognised by their
    // device number alone.
    QTest::newRow("node 5,0 (tty)") << "mknod 5 0" << OpenFailureReason::OwnTerminal;
    QTest::newRow("node 5,1 (console)") << "mknod 5 1" << OpenFailureReason::Console;
    QTest::newRow("node 5,2 (ptmx)") << "mknod 5 2" << OpenFailureReason::PtyMultiplexer;
    QTest::newRow("node 4,1 (virtual console 1)") << "mknod 4 1" << OpenFailureReason::Console;
    // Minors 1 to 63 of major 4 are virtual consoles, while 64 is the first serial port, ttyS0.
    // The row checks the upper end of the range; a limit one higher would shut out a real port.
    QTest::newRow("node 4,63 (last virtual console)") << "mknod 4 63" << OpenFailureReason::Console;
}

void SerialPortLibraryTest::refusesTerminalsThatAreNoLine()
{
    QFETCH(QString, path);
    QFETCH(OpenFailureReason, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (path.startsWith(QStringLiteral("mknod"))) {
        // "mknod 5 1" splits into three parts, of which the second is the major and the third the
        // minor number. The path is then replaced by that of the new node, which the rest of the
        // test uses like any other.
        const QStringList numbers = path.split(u' ');
        path = folder.filePath(QStringLiteral("node"));
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600,
                    makedev(numbers.at(1).toUInt(), numbers.at(2).toUInt()))
            != 0)
            QSKIP("device nodes cannot be made here (needs root)");
    }
    // Containers, for example, may have no /dev/console. The open would then fail for a missing
    // device, which is not what this test is about.
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable(path + QStringLiteral(" does not exist here")));

    SerialPortLibrary port;
    // Setting a watch needs read permission on the path, which an ordinary user may lack for the
    // console. For that reason the events are compared only if the watch could be set.
    InotifyWatch watch(path, IN_OPEN | IN_CLOSE);
    QCOMPARE(port.OPENCOM(definitionFor(path)), 0);
    QCOMPARE(port.lastOpenFailure().reason, reason);
    QCOMPARE(port.lastOpenFailure().device, path);
    // Refused without being opened at all.
    if (watch.isWatching())
        QCOMPARE(watch.events(), QStringList());
}

void SerialPortLibraryTest::refusesOwnTerminal()
{
    PseudoTerminal terminal;
    // The probe makes the pseudo-terminal its controlling terminal and its
    // standard input, then tries every name that leads to it.
    const QStringList lines = runProbe({QStringLiteral("--own-terminal"), terminal.devicePath(),
                                        QStringLiteral("COM/dev/tty:9600,N,8,1"),
                                        QStringLiteral("COM/dev/stdin:9600,N,8,1"),
                                        QString::fromLocal8Bit(terminal.definition())});
    // Each definition gives one line with the result of OPENCOM, the reason and a group name,
    // which is empty here and leaves the blank at the end. The canonical lines around them show
    // that the terminal the user types in was not switched to raw mode.
    QCOMPARE(lines,
             (QStringList{QStringLiteral("canonical before 1"), QStringLiteral("0 OwnTerminal "),
                          QStringLiteral("0 OwnTerminal "), QStringLiteral("0 OwnTerminal "),
                          QStringLiteral("canonical after 1")}));

    // Any other pseudo-terminal is a line like a serial port.
    PseudoTerminal other;
    // The counterpart keeps the refusal from going too far: with the same controlling terminal, a
    // different pseudo-terminal must open.
    QCOMPARE(runProbe({QStringLiteral("--own-terminal"), terminal.devicePath(),
                       QString::fromLocal8Bit(other.definition())}),
             (QStringList{QStringLiteral("canonical before 1"), QStringLiteral("1 None "),
                          QStringLiteral("canonical after 1")}));
}

void SerialPortLibraryTest::tellsDeviceHeldByAnotherPort()
{
    PseudoTerminal line;
    SerialPortLibrary holder;
    QVERIFY(holder.OPENCOM(line.definition()) != 0);

    SerialPortLibrary port;
    QCOMPARE(port.OPENCOM(line.definition()), 0);
    QCOMPARE(port.lastOpenFailure().reason, OpenFailureReason::InUse);
    // A device in use must also come with a text from the system, not just the reason.
    QVERIFY(!port.lastOpenFailure().systemMessage.isEmpty());

    holder.CLOSECOM();
    // The object that was refused before is used again, so this also shows that the failed attempt
    // left nothing in it that blocks a later open.
    QVERIFY(port.OPENCOM(line.definition()) != 0);
}

// Root passes TIOCEXCL, so for root only the lock keeps a second copy
// away: it must go by the device, not by the name typed.
void SerialPortLibraryTest::tellsDeviceHeldUnderAnotherName_data()
{
    QTest::addColumn<QString>("holderName"); // "link", "other link" or "path"
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<bool>("inAnotherProcess");

    // The first three rows use two ports in one process, the last two a second process. Both are
    // needed: classic fcntl locks belong to the process and would not keep two ports in the same
    // one apart.
    QTest::newRow("link, then the device behind it") << "link"
                                                     << "path" << false;
    QTest::newRow("the device, then a link to it") << "path"
                                                   << "link" << false;
    QTest::newRow("two links to one device") << "link"
                                             << "other link" << false;
    QTest::newRow("link, then the device, by a second copy") << "link"
                                                             << "path" << true;
    QTest::newRow("the device, then a link, by a second copy") << "path"
                                                               << "link" << true;
}

void SerialPortLibraryTest::tellsDeviceHeldUnderAnotherName()
{
    QFETCH(QString, holderName);
    QFETCH(QString, secondName);
    QFETCH(bool, inAnotherProcess);

    PseudoTerminal line;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // "path" stands for the device itself; any other name is taken as an entry in the temporary
    // folder.
    const auto pathFor = [&](const QString &name) {
        return name == QStringLiteral("path") ? line.devicePath() : folder.filePath(name);
    };
    QVERIFY(QFile::link(line.devicePath(), folder.filePath(QStringLiteral("link"))));
    // This link points to the first link and not to the device, so a name has to be followed to
    // its end. Resolving one step would give two different paths for the same device.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("link")),
                        folder.filePath(QStringLiteral("other link"))));

    SerialPortLibrary holder;
    QVERIFY(holder.OPENCOM(definitionFor(pathFor(holderName))) != 0);

    const QString second = pathFor(secondName);
    if (inAnotherProcess) {
        // The probe is a process of its own and prints the result and reason on one line. The
        // group name behind them is empty, as this is no question of permission.
        QCOMPARE(runProbe({QString::fromLocal8Bit(definitionFor(second))}),
                 QStringList{QStringLiteral("0 InUse ")});
    } else {
        SerialPortLibrary port;
        QCOMPARE(port.OPENCOM(definitionFor(second)), 0);
        QCOMPARE(port.lastOpenFailure().reason, OpenFailureReason::InUse);
        QCOMPARE(port.lastOpenFailure().device, second); // as typed
    }

    // Only the holder sends; once it lets go, the other name opens.
    holder.SENDBYTE(9);
    // The refused attempt must not have disturbed the holder, whose byte still arrives, and
    // arrives alone.
    QCOMPARE(line.receiveAll(200), QByteArray("\x09"));
    holder.CLOSECOM();
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(definitionFor(second)) != 0);
}

void SerialPortLibraryTest::tellsReasonAsUnprivilegedUser_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome"); // without the group

    QTest::newRow("no permission") << "owned by root"
                                   << "0 NoPermission";
    QTest::newRow("held with TIOCEXCL") << "exclusive"
                                        << "0 InUse";
    QTest::newRow("open to everybody") << "open"
                                       << "1 None";
}

void SerialPortLibraryTest::tellsReasonAsUnprivilegedUser()
{
    QFETCH(QString, kind);
    QFETCH(QString, outcome);

    // Asked before anything is set up, so that a skipped row leaves no device with changed
    // permissions.
    const QString whyNot = whyNotAsNobody();
    if (!whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));

    PseudoTerminal line;
    const QByteArray device = QFile::encodeName(line.devicePath());
    QString ownerGroup;
    if (kind == QStringLiteral("owned by root")) {
        // Mode 0620 lets the owner read and write and the group write, and gives others nothing.
        // Nobody, with its groups cleared, counts as one of the others.
        QCOMPARE(::chmod(device.constData(), 0620), 0); // as devpts makes them
        struct stat status
        {
        };
        // The group is read from the device because systems differ in which one they give their
        // terminals.
        QCOMPARE(::stat(device.constData(), &status), 0);
        // getgrgid returns null for a group id without a name. The number then takes the place of
        // the name in the expected line.
        const struct group *owner = ::getgrgid(status.st_gid);
        ownerGroup =
            owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(status.st_gid);
    } else {
        // Everybody may open the device now, so in the exclusive row it is TIOCEXCL that keeps
        // nobody out, not the permissions. Without it the same mode must lead to success.
        QCOMPARE(::chmod(device.constData(), 0666), 0);
        if (kind == QStringLiteral("exclusive"))
            QVERIFY(line.holdExclusively());
    }

    const QStringList lines = runProbe({QString::fromLocal8Bit(line.definition())}, true);
    // If the device belongs to group tty, the first row expects "0 NoPermission tty". The other
    // rows have no group to name, and their line ends with the blank.
    QCOMPARE(lines, QStringList{outcome + u' ' + ownerGroup});
}

void SerialPortLibraryTest::lostDeviceClosesPortAndTells_data()
{
    QTest::addColumn<bool>("whileSending");

    // The loss can be noticed in two ways, and each must lead to the same end: one notice and a
    // closed port.
    QTest::newRow("while idle: seen by the event loop") << false;
    QTest::newRow("while sending: seen by the write") << true;
}

void SerialPortLibraryTest::lostDeviceClosesPortAndTells()
{
    QFETCH(bool, whileSending);

    PseudoTerminal line;
    SerialPortLibrary port;
    int notices = 0;
    port.whenPortLost([&notices] { ++notices; });
    // The far end's descriptor is part of this count, which matters for the comparison after it
    // has been closed.
    const int beforeOpen = openDescriptorCount();
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    prepareLine(port);
    port.SENDBYTE(1);
    // Reading the first byte proves that the line worked before the loss.
    QCOMPARE(line.receive(1), QByteArray("\x01"));

    line.closeFarEnd();
    if (whileSending) {
        HangGuard guard(30s, "sending to a line whose far end closed");
        port.SENDBYTE(2);
        // A plain comparison is enough here and is stricter: the notice must have been given by
        // the time SENDBYTE returns, without help from the event loop.
        QCOMPARE(notices, 1);
    } else {
        // The retrying comparison runs the event loop, which has to notice the loss because
        // nothing is being sent.
        QTRY_COMPARE(notices, 1);
    }

    // Closed: its descriptor is released (the far end's is gone too), and
    // nothing tells twice.
    QTRY_COMPARE(openDescriptorCount(), beforeOpen - 1);
    port.SENDBYTE(3);
    port.DTR(0);
    port.CLOSECOM();
    // The wait runs the event loop, so a second notice that was merely queued would still be
    // counted below.
    QTest::qWait(50);
    QCOMPARE(notices, 1);
}

void SerialPortLibraryTest::lostDeviceOpensAgainWhenBack()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("ttyUSB0"));

    SerialPortLibrary port;
    int notices = 0;
    port.whenPortLost([&notices] { ++notices; });
    {
        // The first terminal lives in this block alone. The port outlives it, as a program goes on
        // when an adapter is pulled out.
        PseudoTerminal first;
        QVERIFY(QFile::link(first.devicePath(), link));
        QVERIFY(port.OPENCOM(definitionFor(link)) != 0);
        // Pulled: the line goes, and so does its name, as a USB adapter's
        // does. The name is removed, not left pointing at the closed
        // terminal, whose number the tests beside this one may take.
        first.vanish();
        // The port must have noticed the loss before the name is removed and tried again;
        // otherwise it would still hold the old line.
        QTRY_COMPARE(notices, 1);
        QVERIFY(QFile::remove(link));
    }
    // The name is gone, so the reason must be a missing device and not one in use, which a port
    // still holding on to the lost line might report.
    QCOMPARE(port.OPENCOM(definitionFor(link)), 0);
    QCOMPARE(port.lastOpenFailure().reason, OpenFailureReason::NoSuchDevice);

    // Plugged in again: the same name leads to a device once more.
    PseudoTerminal again;
    QVERIFY(QFile::link(again.devicePath(), link));
    // The same port object opens the new terminal under the old name, so nothing remembered from
    // the lost device may get in the way.
    QVERIFY(port.OPENCOM(definitionFor(link)) != 0);
    port.SENDBYTE(4);
    QCOMPARE(again.receiveAll(200), QByteArray("\x04"));
}

void SerialPortLibraryTest::lostDeviceSeenWhileFarEndSends()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    int notices = 0;
    port.whenPortLost([&notices] { ++notices; });
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    prepareLine(port);

    // The line holds some 16 kB; far more must pass, so what comes in is
    // dropped all along, and none of it stays in this process.
    FarEndStream stream(line.farEndDescriptor());
    // 64 KiB is four times what the line holds, so the port must be reading already. Memory is
    // measured after this start, which keeps what the first reads allocate out of the result. The
    // waiting itself runs the event loop in which the port reads.
    QTRY_VERIFY_WITH_TIMEOUT(stream.written() > 64 * 1024, 30000);
    const qint64 residentBefore = residentBytes();
    const long long writtenBefore = stream.written();
    QTRY_VERIFY_WITH_TIMEOUT(stream.written() > writtenBefore + 512 * 1024, 30000);
    const qint64 growth = residentBytes() - residentBefore;
    // Another 512 KiB have passed by now. If they were kept, the process would have grown by about
    // four times the limit of 128 KiB; the limit leaves room for ordinary changes in memory use.
    QVERIFY2(growth < 128 * 1024, qPrintable(QStringLiteral("grew by %1 bytes").arg(growth)));
    QCOMPARE(notices, 0);
    port.SENDBYTE(5); // and the port still sends
    stream.stop();
    QVERIFY(line.receiveAll(300).endsWith('\x05'));

    FarEndStream again(line.farEndDescriptor());
    // Something must have been written again before the far end goes, so that the loss meets a
    // line with incoming data.
    QTRY_VERIFY(again.written() > 0);
    again.stop();
    line.closeFarEnd(); // the far end goes while the line is full
    QTRY_COMPARE(notices, 1);
}

void SerialPortLibraryTest::closeLetsLastBytesLeave()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);

    QByteArray frame;
    for (int value = 1; value <= 24; ++value) {
        frame.append(char(value));
        port.SENDBYTE(value); // no pauses: close right behind the last byte
    }
    // The close has to let the queued bytes out first. One that discarded the output queue would
    // lose the end of the frame, which here is sent without any pause.
    port.CLOSECOM();

    QCOMPARE(line.receiveAll(300), frame);
}

void SerialPortLibraryTest::closedPortSendsNothing()
{
    // Every call must be harmless on a port that was never opened. The second half repeats this
    // for one that was opened and closed, where a stale descriptor could still lead to the line.
    SerialPortLibrary neverOpened;
    neverOpened.CLOSECOM();
    prepareLine(neverOpened);
    neverOpened.SENDBYTE(1);
    neverOpened.DTR(0);
    neverOpened.DELAY(2);

    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    port.CLOSECOM();
    // The second close finds nothing open. It must not close a descriptor number that may belong
    // to something else by then.
    port.CLOSECOM();
    prepareLine(port);
    port.SENDBYTE(1);
    port.DTR(0);
    QCOMPARE(line.receiveAll(100), QByteArray());

    // Closing released the device: it opens again.
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    port.SENDBYTE(2);
    QCOMPARE(line.receiveAll(200), QByteArray("\x02"));
}

void SerialPortLibraryTest::sendWaitsNoLongerThanTimeOut()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    port.TIMEOUTS(50);

    // The far end does not read, so the queue stays full and the next byte finds no room. The
    // number of bytes put in is kept in order to take out exactly that many later.
    const qint64 queued = line.fillQueue();
    QVERIFY(queued > 0);
    {
        HangGuard guard(30s, "SENDBYTE on a full line");
        port.SENDBYTE('A'); // no room: returns when the time-out runs out
    }

    // Once the line drains, the waiting byte goes out ahead of the next one.
    QCOMPARE(line.receive(int(queued)).size(), queued);
    port.SENDBYTE('B');
    // The time-out ends the waiting but does not drop the byte: A must still arrive, once and
    // before B.
    QCOMPARE(line.receiveAll(300), QByteArray("AB"));
}

void SerialPortLibraryTest::farEndClosingEndsTransmit()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    prepareLine(port);

    {
        // 24 bytes with the 300 ms time-out and 2 ms pauses take at most
        // about 7.3 s even if every byte waited in vain.
        HangGuard guard(60s, "transmit after the far end closed");
        for (int i = 1; i <= 24; ++i) {
            // At this point eight bytes have been sent. Reading them first proves that they
            // arrived, and the far end then closes before the ninth.
            if (i == 9) {
                QCOMPARE(line.receive(8), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08"));
                line.closeFarEnd();
            }
            port.SENDBYTE(i);
            port.DELAY(2);
        }
        // The close is inside the guard as well, because waiting for output that nobody will read
        // could hang too.
        port.CLOSECOM();
    }

    // The layer is still usable on another line.
    PseudoTerminal other;
    QVERIFY(port.OPENCOM(other.definition()) != 0);
    port.SENDBYTE(42);
    // 42 is the code of the asterisk. The same port object sends it, so the loss of the first line
    // has left it usable.
    QCOMPARE(other.receiveAll(200), QByteArray("*"));
}

void SerialPortLibraryTest::delayPausesAtLeastItsLength_data()
{
    QTest::addColumn<double>("milliseconds");

    // Half a millisecond shows that fractions count: a length cut down to whole milliseconds would
    // give no pause at all.
    QTest::newRow("0.5 ms") << 0.5;
    QTest::newRow("the 2 ms after each byte") << 2.0;
    QTest::newRow("15 ms") << 15.0;
}

void SerialPortLibraryTest::delayPausesAtLeastItsLength()
{
    QFETCH(double, milliseconds);

    // The port is never opened, so the pause must not depend on a line.
    SerialPortLibrary port;
    QElapsedTimer clock;
    clock.start();
    port.DELAY(milliseconds);
    // The comparison is made in nanoseconds, 500,000 for the first row, since whole milliseconds
    // would be too coarse for it. There is no upper limit, because a busy system may wake the
    // process late.
    QVERIFY(clock.nsecsElapsed() >= qint64(std::llround(milliseconds * 1e6)));
}

// This main function sets up a QCoreApplication, so the event loop that the loss notices and the
// retrying checks need is there without a display.
QTEST_GUILESS_MAIN(SerialPortLibraryTest)
#include "tst_serial_port_library.moc"
