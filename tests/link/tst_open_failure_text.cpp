// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The text below "Schnittstelle nicht verfügbar": device, reason, found ports.

#include "link/open_failure_text.h"

#include <QTest>

// Both enums travel through the data tables as QVariant, which addColumn() and QFETCH need the
// metatype for.
Q_DECLARE_METATYPE(OpenFailureReason)
Q_DECLARE_METATYPE(PortNaming)

namespace {

// Leaves systemMessage and deviceGroup unset. A test that wants the line or the words they bring
// sets them itself.
OpenFailure failure(OpenFailureReason reason,
                    const QString &device = QStringLiteral("/dev/ttyUSB0"))
{
    OpenFailure f;
    f.reason = reason;
    f.device = device;
    f.settings = QStringLiteral("9600,N,8,1");
    return f;
}

} // namespace

// The tests split the text at its line breaks and check it by position: device, reason, the
// system's message if there is one, and the found ports last.
class OpenFailureTextTest : public QObject
{
    Q_OBJECT

private slots:
    void namesReason_data();
    void namesReason();
    void noDeviceSaysWhatTheBoxTakes();
    void permissionTellsGroupAndCommand();
    void listsFoundPortsAsThePortBoxTakesThem_data();
    void listsFoundPortsAsThePortBoxTakesThem();
    void lineForStderrHoldsEverything();
};

// Reasons whose text follows from the device alone or its settings. NoDevice and NoPermission
// change the shape of the text and have tests of their own.
void OpenFailureTextTest::namesReason_data()
{
    QTest::addColumn<OpenFailureReason>("reason");
    QTest::addColumn<QString>("reasonLine");

    using R = OpenFailureReason;
    QTest::newRow("no such device")
        << R::NoSuchDevice
        << "Grund: Dieses Gerät gibt es nicht. Ist der Adapter eingesteckt und der Name richtig "
           "geschrieben?";
    QTest::newRow("in use") << R::InUse
                            << "Grund: Das Gerät ist von einem anderen Programm belegt.";
    QTest::newRow("not a serial port")
        << R::NotSerialPort << "Grund: Das ist keine serielle Schnittstelle.";
    // This row and the next two give only the beginning of the reason; namesReason() compares with
    // startsWith(), so the rest of the sentence may change without breaking them.
    QTest::newRow("own terminal") << R::OwnTerminal << "Grund: Das ist das Terminal, in dem";
    QTest::newRow("console") << R::Console << "Grund: Das ist die Systemkonsole";
    QTest::newRow("ptmx") << R::PtyMultiplexer << "Grund: /dev/ptmx erzeugt";
    // The settings in this sentence are those that failure() fills in.
    QTest::newRow("settings") << R::SettingsRefused
                              << "Grund: Das Gerät nimmt die Einstellungen 9600,N,8,1 nicht an.";
    QTest::newRow("other") << R::Other << "Grund: Das System meldet einen Fehler.";
}

void OpenFailureTextTest::namesReason()
{
    QFETCH(OpenFailureReason, reason);
    QFETCH(QString, reasonLine);

    OpenFailure f = failure(reason, QStringLiteral("/dev/ttyS2"));
    // The same message goes with every reason, whether it fits or not, because the text has to
    // pass it on word for word.
    f.systemMessage = QStringLiteral("Device or resource busy");
    // With no ports passed in, the last of the five lines is the sentence for an empty list.
    const QStringList lines = openFailureText(f, {}, PortNaming::Unix).split(u'\n');

    // The path on a line of its own in the box; on one line for stderr.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QString::fromUtf8("Gerät:"));
    QCOMPARE(lines.at(1), QStringLiteral("/dev/ttyS2"));
    // QVERIFY2 prints the actual line on failure, which a bare startsWith() check would not show.
    QVERIFY2(lines.at(2).startsWith(reasonLine), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QStringLiteral("Meldung des Systems: Device or resource busy"));
    QCOMPARE(lines.at(4), QStringLiteral("Es wurden keine seriellen Schnittstellen gefunden."));
    // The single line has the headline in front and a space where the box breaks, so "Gerät:" and
    // the path stand side by side.
    const QString line = openFailureLine(f, {}, PortNaming::Unix);
    QVERIFY2(line.startsWith(QString::fromUtf8("Schnittstelle nicht verfügbar. Gerät: /dev/ttyS2 ")
                             + reasonLine),
             qPrintable(line));
    QVERIFY(!line.contains(u'\n'));
}

// Without a device the explanation follows "Gerät:" on the same line and the path's line falls
// away. With no system message either, three lines remain.
void OpenFailureTextTest::noDeviceSaysWhatTheBoxTakes()
{
    // The port box held nothing that names a device, such as "COM3".
    const QStringList lines =
        openFailureText(failure(OpenFailureReason::NoDevice, QString()), {}, PortNaming::Unix)
            .split(u'\n');
    // Comparing the whole list also catches a surplus line. The outer parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(lines,
             (QStringList{QString::fromUtf8("Gerät: keines – aus der Angabe im Feld ergibt sich "
                                            "kein Gerätename."),
                          QString::fromUtf8("Grund: Erwartet wird eine Nummer (etwa 3), ein "
                                            "Kurzname wie USB0 oder ACM0 oder ein Pfad, der mit / "
                                            "beginnt."),
                          QStringLiteral("Es wurden keine seriellen Schnittstellen gefunden.")}));
}

void OpenFailureTextTest::permissionTellsGroupAndCommand()
{
    OpenFailure f = failure(OpenFailureReason::NoPermission);
    f.deviceGroup = QStringLiteral("dialout");
    const QStringList lines = openFailureText(f, {}, PortNaming::Unix).split(u'\n');
    // Four lines instead of five, as this failure carries no system message; the reason is still
    // at index 2.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2),
             QString::fromUtf8("Grund: Keine Berechtigung, das Gerät zu öffnen. Es gehört der "
                               "Gruppe „dialout“. In die Gruppe aufnehmen mit: sudo usermod -aG "
                               "dialout $USER – danach ab- und wieder anmelden; die Gruppe gilt "
                               "erst ab der nächsten Anmeldung."));
    // What a user copies into a terminal, byte for byte.
    QVERIFY(lines.at(2).toUtf8().contains("mit: sudo usermod -aG dialout $USER \xe2\x80\x93"));

    // A path in a folder the user may not enter: no group to name.
    f.deviceGroup.clear();
    // The reason itself must stay, but the command has to go, since it would have no group to fill
    // in.
    const QString withoutGroup = openFailureText(f, {}, PortNaming::Unix);
    QVERIFY(withoutGroup.contains(QStringLiteral("Keine Berechtigung")));
    QVERIFY(!withoutGroup.contains(QStringLiteral("usermod")));
}

// Each device is expected in the short form a user could type into the port box, or as its full
// path where there is none.
void OpenFailureTextTest::listsFoundPortsAsThePortBoxTakesThem_data()
{
    QTest::addColumn<PortNaming>("naming");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QString>("foundLine");

    // Plain serial ports count from one, so ttyS0 becomes 1 and ttyS2 becomes 3. USB and ACM
    // adapters keep their own number and lose only "/dev/tty", while rfcomm0 stays a path.
    QTest::newRow("Linux kinds") << PortNaming::Unix
                                 << QStringList{QStringLiteral("/dev/ttyS0"),
                                                QStringLiteral("/dev/ttyS2"),
                                                QStringLiteral("/dev/ttyUSB0"),
                                                QStringLiteral("/dev/ttyACM1"),
                                                QStringLiteral("/dev/rfcomm0")}
                                 << "Gefundene Schnittstellen: 1, 3, USB0, ACM1, /dev/rfcomm0";
    // Windows names already count from one: COM12 becomes 12, with no shift.
    QTest::newRow("Windows") << PortNaming::Windows
                             << QStringList{QStringLiteral("COM1"), QStringLiteral("COM12")}
                             << "Gefundene Schnittstellen: 1, 12";
    // An empty list gives a sentence of its own, not the heading with nothing after it.
    QTest::newRow("none") << PortNaming::Unix << QStringList{}
                          << "Es wurden keine seriellen Schnittstellen gefunden.";
}

void OpenFailureTextTest::listsFoundPortsAsThePortBoxTakesThem()
{
    QFETCH(PortNaming, naming);
    QFETCH(QStringList, devices);
    QFETCH(QString, foundLine);

    QList<FoundPort> found;
    for (const QString &device : devices) {
        FoundPort port;
        port.device = device;
        // The expected lines hold no description, so the exact comparison below also proves that
        // it is left out.
        port.description = QStringLiteral("USB Serial");
        found << port;
    }
    const QStringList lines =
        openFailureText(failure(OpenFailureReason::NoSuchDevice), found, naming).split(u'\n');
    // Taking the last line keeps this test independent of how many lines come before it.
    QCOMPARE(lines.last(), foundLine);
}

void OpenFailureTextTest::lineForStderrHoldsEverything()
{
    OpenFailure f = failure(OpenFailureReason::InUse);
    f.systemMessage = QStringLiteral("Permission error while locking the device");
    FoundPort port;
    port.device = QStringLiteral("/dev/ttyUSB0");
    const QString box = openFailureText(f, {port}, PortNaming::Unix);
    const QString line = openFailureLine(f, {port}, PortNaming::Unix);

    QVERIFY(!line.contains(u'\n'));
    // Ties the two forms together: the line is the headline plus the box text with each break
    // turned into a space. replace() works in place, hence the copy of the const box.
    QCOMPARE(line, QString::fromUtf8("Schnittstelle nicht verfügbar. ")
                       + QString(box).replace(u'\n', u' '));
}

// Only strings are tested, so no GUI application and no display are needed.
QTEST_GUILESS_MAIN(OpenFailureTextTest)
#include "tst_open_failure_text.moc"
