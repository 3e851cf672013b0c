// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_definition.h"

#include <QTest>

// Table-driven checks of parsePortDefinition(), which takes text such as "COM3:9600,N,8,1" and a
// naming rule and returns either a device with its line settings or an empty optional. QTest calls
// each _data slot first and then runs the slot of the same name once per row, where QFETCH picks
// the columns up by name and type. One pair covers text that must be read and compares the five
// resulting fields; the other covers text that must be refused. The metatype declarations let the
// enums serve as column types. No port is opened.
Q_DECLARE_METATYPE(PortNaming)
Q_DECLARE_METATYPE(QSerialPort::Parity)
Q_DECLARE_METATYPE(QSerialPort::DataBits)
Q_DECLARE_METATYPE(QSerialPort::StopBits)

class PortDefinitionTest : public QObject
{
    Q_OBJECT

private slots:
    void readsDefinition_data();
    void readsDefinition();
    void refusesDefinition_data();
    void refusesDefinition();
};

void PortDefinitionTest::readsDefinition_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<PortNaming>("naming");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<QSerialPort::Parity>("parity");
    QTest::addColumn<QSerialPort::DataBits>("dataBits");
    QTest::addColumn<QSerialPort::StopBits>("stopBits");

    // The naming is a column of its own, so the Windows and the Unix rules are both tested on
    // whichever platform runs the test.
    const auto win = PortNaming::Windows;
    const auto other = PortNaming::Unix;
    using P = QSerialPort;

    // The definition the open command builds from the start value "3".
    QTest::newRow("start value, Windows") << QByteArray("COM3:9600,N,8,1") << win << "COM3" << 9600
                                          << P::NoParity << P::Data8 << P::OneStop;
    // The port box counts from 1 and the ttyS devices from 0, so 3 becomes 3 - 1 = 2.
    QTest::newRow("start value, Unix") << QByteArray("COM3:9600,N,8,1") << other << "/dev/ttyS2"
                                       << 9600 << P::NoParity << P::Data8 << P::OneStop;
    QTest::newRow("first port, Unix") << QByteArray("COM1:9600,N,8,1") << other << "/dev/ttyS0"
                                      << 9600 << P::NoParity << P::Data8 << P::OneStop;
    QTest::newRow("two digits, Windows") << QByteArray("COM12:9600,N,8,1") << win << "COM12" << 9600
                                         << P::NoParity << P::Data8 << P::OneStop;
    // The device is built from the number's value, not from its digits: "03" is 3 and gives
    // "COM3".
    QTest::newRow("leading zero is the same number")
        << QByteArray("COM03:9600,N,8,1") << win << "COM3" << 9600 << P::NoParity << P::Data8
        << P::OneStop;

    // Device names outside Windows.
    QTest::newRow("USB adapter short name")
        << QByteArray("COMUSB0:9600,N,8,1") << other << "/dev/ttyUSB0" << 9600 << P::NoParity
        << P::Data8 << P::OneStop;
    // Letters followed by digits go behind "/dev/tty" unchanged. The 12 stays 12 here; the shift
    // by one applies to names that are digits alone.
    QTest::newRow("ACM short name") << QByteArray("COMACM12:9600,N,8,1") << other << "/dev/ttyACM12"
                                    << 9600 << P::NoParity << P::Data8 << P::OneStop;
    // A name that starts with a slash is the device path itself and gets no "/dev/tty" in front.
    QTest::newRow("path") << QByteArray("COM/dev/ttyUSB0:9600,N,8,1") << other << "/dev/ttyUSB0"
                          << 9600 << P::NoParity << P::Data8 << P::OneStop;
    QTest::newRow("macOS path") << QByteArray("COM/dev/cu.usbserial-A1B2:9600,N,8,1") << other
                                << "/dev/cu.usbserial-A1B2" << 9600 << P::NoParity << P::Data8
                                << P::OneStop;
    // The settings start after the last colon. A split at the first one would cut the device down
    // to "/dev/serial/by-path/pci-0000".
    QTest::newRow("path with colons")
        << QByteArray("COM/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:9600,N,8,1")
        << other << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0" << 9600 << P::NoParity
        << P::Data8 << P::OneStop;
    // The bytes c3 bc are one UTF-8 character, so the expected device is decoded the same way. The
    // escape ends before the "r" because that is no hex digit.
    QTest::newRow("UTF-8 path") << QByteArray(
        "COM/dev/serial/by-id/usb-B\xc3\xbcro-if00:9600,N,8,1")
                                << other
                                << QString::fromUtf8("/dev/serial/by-id/usb-B\xc3\xbcro-if00")
                                << 9600 << P::NoParity << P::Data8 << P::OneStop;

    // Every setting the definition can carry.
    QTest::newRow("even, 7, 2") << QByteArray("COM1:19200,E,7,2") << win << "COM1" << 19200
                                << P::EvenParity << P::Data7 << P::TwoStop;
    // "1.5" is matched as written; it is the one stop bit value with a fraction that is accepted.
    QTest::newRow("odd, 6, 1.5") << QByteArray("COM1:4800,O,6,1.5") << win << "COM1" << 4800
                                 << P::OddParity << P::Data6 << P::OneAndHalfStop;
    QTest::newRow("mark, 5") << QByteArray("COM1:110,M,5,1") << win << "COM1" << 110
                             << P::MarkParity << P::Data5 << P::OneStop;
    QTest::newRow("space") << QByteArray("COM1:115200,S,8,1") << win << "COM1" << 115200
                           << P::SpaceParity << P::Data8 << P::OneStop;
    // The parity letter may have either case, unlike the "COM" in front, which
    // refusesDefinition_data() requires in capitals.
    QTest::newRow("lower-case parity") << QByteArray("COM1:9600,e,8,1") << win << "COM1" << 9600
                                       << P::EvenParity << P::Data8 << P::OneStop;
    // 12345 is none of QSerialPort's standard rates. The rate is a plain int, so it must come
    // through unchanged.
    QTest::newRow("unusual baud rate") << QByteArray("COM1:12345,N,8,1") << win << "COM1" << 12345
                                       << P::NoParity << P::Data8 << P::OneStop;
}

void PortDefinitionTest::readsDefinition()
{
    QFETCH(QByteArray, text);
    QFETCH(PortNaming, naming);
    QFETCH(QString, device);
    QFETCH(int, baudRate);
    QFETCH(QSerialPort::Parity, parity);
    QFETCH(QSerialPort::DataBits, dataBits);
    QFETCH(QSerialPort::StopBits, stopBits);

    const auto definition = parsePortDefinition(text, naming);
    // QVERIFY leaves the test when it fails, so the lines below never dereference an empty
    // optional.
    QVERIFY(definition.has_value());
    QCOMPARE(definition->device, device);
    QCOMPARE(definition->baudRate, baudRate);
    QCOMPARE(definition->parity, parity);
    QCOMPARE(definition->dataBits, dataBits);
    QCOMPARE(definition->stopBits, stopBits);
}

// Rows with a bad name or a bad setting keep the rest of the definition valid, so a wrongly
// accepted row points at the one rule that let it through.
void PortDefinitionTest::refusesDefinition_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<PortNaming>("naming");

    const auto win = PortNaming::Windows;
    const auto other = PortNaming::Unix;

    // The name, as typed into the port box.
    QTest::newRow("empty name") << QByteArray("COM:9600,N,8,1") << other;
    // With the shift by one, 0 would end up as "/dev/ttyS-1".
    QTest::newRow("port 0") << QByteArray("COM0:9600,N,8,1") << other;
    QTest::newRow("negative number") << QByteArray("COM-1:9600,N,8,1") << win;
    // Qt's toInt() skips blanks around a number, so converting the name is not enough to refuse
    // this row; its characters count too.
    QTest::newRow("blank before number") << QByteArray("COM 3:9600,N,8,1") << win;
    QTest::newRow("blank after number") << QByteArray("COM3 :9600,N,8,1") << other;
    // 99999999999 is beyond the int limit of 2147483647 and must be refused, not wrapped to some
    // other port.
    QTest::newRow("number too large") << QByteArray("COM99999999999:9600,N,8,1") << win;
    QTest::newRow("letters only") << QByteArray("COMUSB:9600,N,8,1") << other;
    // A short name needs its letters first and its digits last; having both is not enough.
    QTest::newRow("digits before letters") << QByteArray("COM0USB:9600,N,8,1") << other;
    QTest::newRow("relative path") << QByteArray("COMdev/ttyS0:9600,N,8,1") << other;
    // The same text is read as "/dev/ttyUSB0" under Unix naming, so the refusal comes from the
    // naming alone.
    QTest::newRow("short name on Windows") << QByteArray("COMUSB0:9600,N,8,1") << win;
    QTest::newRow("path on Windows") << QByteArray("COM/dev/ttyS0:9600,N,8,1") << win;
    // d9 a1 is the UTF-8 form of U+0661, an Arabic-Indic digit. QChar::isDigit() would accept it,
    // but a device number takes 0 to 9 only.
    QTest::newRow("non-ASCII digit") << QByteArray("COMUSB\xd9\xa1:9600,N,8,1") << other;

    // The frame around it.
    QTest::newRow("empty") << QByteArray() << win;
    QTest::newRow("lower-case com") << QByteArray("com3:9600,N,8,1") << win;
    QTest::newRow("no colon") << QByteArray("COM3") << win;
    QTest::newRow("no settings") << QByteArray("COM3:") << win;
    // Exactly four settings are required: this row has one too few, the next one too many.
    QTest::newRow("three settings") << QByteArray("COM3:9600,N,8") << win;
    QTest::newRow("five settings") << QByteArray("COM3:9600,N,8,1,X") << win;

    // The settings.
    QTest::newRow("baud 0") << QByteArray("COM3:0,N,8,1") << win;
    // toInt() would read "+9600" as 9600, so the sign has to be refused by looking at the text.
    QTest::newRow("baud with sign") << QByteArray("COM3:+9600,N,8,1") << win;
    QTest::newRow("baud with blank") << QByteArray("COM3: 9600,N,8,1") << win;
    QTest::newRow("baud not a number") << QByteArray("COM3:fast,N,8,1") << win;
    QTest::newRow("unknown parity") << QByteArray("COM3:9600,X,8,1") << win;
    // "None" begins with a valid letter; the whole field has to be that one letter.
    QTest::newRow("parity spelled out") << QByteArray("COM3:9600,None,8,1") << win;
    // Data bits run from 5 to 8. This row and the next stand just outside both ends.
    QTest::newRow("4 data bits") << QByteArray("COM3:9600,N,4,1") << win;
    QTest::newRow("9 data bits") << QByteArray("COM3:9600,N,9,1") << win;
    QTest::newRow("0 stop bits") << QByteArray("COM3:9600,N,8,0") << win;
    // QSerialPort::OneAndHalfStop has the enum value 3, so casting the number to the enum would
    // wrongly accept this row as 1.5 stop bits.
    QTest::newRow("3 stop bits") << QByteArray("COM3:9600,N,8,3") << win;
    // Equal to 1 as a number, yet refused, because the field is compared as text.
    QTest::newRow("1.0 stop bits") << QByteArray("COM3:9600,N,8,1.0") << win;
}

void PortDefinitionTest::refusesDefinition()
{
    QFETCH(QByteArray, text);
    QFETCH(PortNaming, naming);

    // An empty optional is the whole answer; the parser gives no reason, so none is compared.
    QVERIFY(!parsePortDefinition(text, naming).has_value());
}

// Parsing needs no event loop, so the test runs without an application object.
QTEST_APPLESS_MAIN(PortDefinitionTest)
#include "tst_port_definition.moc"
