#include "hang_guard.h"
#include "pseudo_terminal.h"
#include "serial_port_library.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

int openDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// What the open command does after a successful OPENCOM.
void prepareLine(PortLibrary &port)
{
    port.TIMEOUTS(300);
    port.TIMEINIT();
    port.DTR(1);
    port.RTS(1);
}

} // namespace

class TestSerialPortLibrary : public QObject
{
    Q_OBJECT

private slots:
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
    void closeLetsLastBytesLeave();
    void closedPortSendsNothing();
    void sendWaitsNoLongerThanTimeOut();
    void farEndClosingEndsTransmit();
    void delayPausesAtLeastItsLength_data();
    void delayPausesAtLeastItsLength();
};

void TestSerialPortLibrary::sendsFrameUnchanged()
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
        port.SENDBYTE(static_cast<unsigned char>(byte));
        port.DELAY(2);
    }

    QCOMPARE(line.receiveAll(300), frame);
    port.CLOSECOM();
}

void TestSerialPortLibrary::sendsLowEightBits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byte");

    QTest::newRow("0") << 0 << 0;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("256 wraps to 0") << 256 << 0;
    QTest::newRow("321") << 321 << 65;
    QTest::newRow("-1") << -1 << 255;
    QTest::newRow("-256") << -256 << 0;
    QTest::newRow("32767") << 32767 << 255;
    QTest::newRow("-32768") << -32768 << 0;
}

void TestSerialPortLibrary::sendsLowEightBits()
{
    QFETCH(int, value);
    QFETCH(int, byte);

    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    port.SENDBYTE(static_cast<std::int16_t>(value));

    QCOMPARE(line.receiveAll(200), QByteArray(1, static_cast<char>(byte)));
}

void TestSerialPortLibrary::setsBoardLineWhileOpen()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition("9600,N,8,1")) != 0);
    prepareLine(port);

    const termios open = line.lineSettings();
    QCOMPARE(cfgetospeed(&open), speed_t(B9600));
    QCOMPARE(cfgetispeed(&open), speed_t(B9600));
    QCOMPARE(int(open.c_cflag & CSIZE), int(CS8));
    QCOMPARE(int(open.c_cflag & PARENB), 0);
    QCOMPARE(int(open.c_cflag & CSTOPB), 0);
    // Raw: bytes pass as they are, without flow control.
    QCOMPARE(int(open.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)), 0);
    QCOMPARE(int(open.c_oflag & OPOST), 0);
    QCOMPARE(int(open.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP)), 0);
    QCOMPARE(int(open.c_cflag & CRTSCTS), 0);
}

// A pseudo-terminal keeps 8 data bits and clears the parity enable bit
// whatever is asked, so only speed, odd and stick parity and stop bits
// show that other definitions reach the line.
void TestSerialPortLibrary::setsOtherSettingsWhileOpen_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("parityKind"); // PARODD, CMSPAR
    QTest::addColumn<bool>("twoStopBits");

    QTest::newRow("19200 7E2") << QByteArray("19200,E,7,2") << int(B19200) << 0 << true;
    QTest::newRow("4800 6O1") << QByteArray("4800,O,6,1") << int(B4800) << int(PARODD) << false;
    QTest::newRow("2400 5M2") << QByteArray("2400,M,5,2") << int(B2400) << int(PARODD | CMSPAR)
                              << true;
    QTest::newRow("1200 8S1") << QByteArray("1200,S,8,1") << int(B1200) << int(CMSPAR) << false;
}

void TestSerialPortLibrary::setsOtherSettingsWhileOpen()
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
    QCOMPARE(int(open.c_cflag & (PARODD | CMSPAR)), parityKind);
    QCOMPARE(bool(open.c_cflag & CSTOPB), twoStopBits);
}

void TestSerialPortLibrary::refusesWhatIsNoTerminal_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("missing path") << "missing";
    QTest::newRow("regular file") << "file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("device that is no terminal") << "null";
}

void TestSerialPortLibrary::refusesWhatIsNoTerminal()
{
    QFETCH(QString, kind);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray fileContent("LED pattern\r\n");
    QString path;
    if (kind == "missing") {
        path = folder.filePath("ttyMissing");
    } else if (kind == "file") {
        path = folder.filePath("pattern.LED");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileContent);
    } else if (kind == "folder") {
        path = folder.filePath("ports");
        QVERIFY(QDir(folder.path()).mkdir("ports"));
    } else {
        path = "/dev/null";
    }

    SerialPortLibrary port;
    QCOMPARE(port.OPENCOM("COM" + QFile::encodeName(path) + ":9600,N,8,1"), 0);
    // Whatever follows a failed open must not touch the path either.
    prepareLine(port);
    port.SENDBYTE(65);
    port.CLOSECOM();

    if (kind == "missing") {
        QVERIFY(!QFileInfo::exists(path));
    } else if (kind == "file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fileContent);
    } else if (kind == "folder") {
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QDir(path).isEmpty());
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
             kind == "file" || kind == "folder" ? 1 : 0);
}

void TestSerialPortLibrary::refusesDefinitionOnTerminal_data()
{
    QTest::addColumn<QByteArray>("settings");

    QTest::newRow("unknown parity") << QByteArray(":9600,X,8,1");
    QTest::newRow("9 data bits") << QByteArray(":9600,N,9,1");
    QTest::newRow("missing stop bits") << QByteArray(":9600,N,8");
    QTest::newRow("no settings") << QByteArray();
    // A terminal has one or two stop bits; 1.5 must not open as 1.
    QTest::newRow("1.5 stop bits") << QByteArray(":9600,N,8,1.5");
}

void TestSerialPortLibrary::refusesDefinitionOnTerminal()
{
    QFETCH(QByteArray, settings);

    PseudoTerminal line;
    SerialPortLibrary port;
    QCOMPARE(port.OPENCOM("COM" + line.devicePath().toLocal8Bit() + settings), 0);
    port.SENDBYTE(65);
    QCOMPARE(line.receiveAll(100), QByteArray());

    // The terminal itself is fine: with a good definition it opens.
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    port.SENDBYTE(66);
    QCOMPARE(line.receiveAll(200), QByteArray("B"));
}

void TestSerialPortLibrary::secondOpenClosesFirstPort()
{
    PseudoTerminal first;
    PseudoTerminal second;
    SerialPortLibrary port;
    const int beforeOpen = openDescriptorCount();

    QVERIFY(port.OPENCOM(first.definition()) != 0);
    const int whileOpen = openDescriptorCount();
    QVERIFY(whileOpen > beforeOpen);

    QVERIFY(port.OPENCOM(first.definition()) != 0);
    QCOMPARE(openDescriptorCount(), whileOpen);

    QVERIFY(port.OPENCOM(second.definition()) != 0);
    QCOMPARE(openDescriptorCount(), whileOpen);
    port.SENDBYTE(7);
    QCOMPARE(second.receiveAll(200), QByteArray("\x07"));
    QCOMPARE(first.receiveAll(100), QByteArray());

    port.CLOSECOM();
    QCOMPARE(openDescriptorCount(), beforeOpen);
}

void TestSerialPortLibrary::closeLetsLastBytesLeave()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);

    QByteArray frame;
    for (int value = 1; value <= 24; ++value) {
        frame.append(char(value));
        port.SENDBYTE(value); // no pauses: close right behind the last byte
    }
    port.CLOSECOM();

    QCOMPARE(line.receiveAll(300), frame);
}

void TestSerialPortLibrary::closedPortSendsNothing()
{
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

void TestSerialPortLibrary::sendWaitsNoLongerThanTimeOut()
{
    PseudoTerminal line;
    SerialPortLibrary port;
    QVERIFY(port.OPENCOM(line.definition()) != 0);
    port.TIMEOUTS(50);

    const qint64 queued = line.fillQueue();
    QVERIFY(queued > 0);
    {
        HangGuard guard(30s, "SENDBYTE on a full line");
        port.SENDBYTE('A'); // no room: returns when the time-out runs out
    }

    // Once the line drains, the waiting byte goes out ahead of the next one.
    QCOMPARE(line.receive(int(queued)).size(), queued);
    port.SENDBYTE('B');
    QCOMPARE(line.receiveAll(300), QByteArray("AB"));
}

void TestSerialPortLibrary::farEndClosingEndsTransmit()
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
            if (i == 9) {
                QCOMPARE(line.receive(8), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08"));
                line.closeFarEnd();
            }
            port.SENDBYTE(i);
            port.DELAY(2);
        }
        port.CLOSECOM();
    }

    // The layer is still usable on another line.
    PseudoTerminal other;
    QVERIFY(port.OPENCOM(other.definition()) != 0);
    port.SENDBYTE(42);
    QCOMPARE(other.receiveAll(200), QByteArray("*"));
}

void TestSerialPortLibrary::delayPausesAtLeastItsLength_data()
{
    QTest::addColumn<double>("milliseconds");

    QTest::newRow("0.5 ms") << 0.5;
    QTest::newRow("the 2 ms after each byte") << 2.0;
    QTest::newRow("15 ms") << 15.0;
}

void TestSerialPortLibrary::delayPausesAtLeastItsLength()
{
    QFETCH(double, milliseconds);

    SerialPortLibrary port;
    QElapsedTimer clock;
    clock.start();
    port.DELAY(milliseconds);
    QVERIFY(clock.nsecsElapsed() >= qint64(std::llround(milliseconds * 1e6)));
}

QTEST_GUILESS_MAIN(TestSerialPortLibrary)
#include "tst_serial_port_library.moc"
