// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// --port NAME: the window starts with NAME in the port box, and nothing
// else changes at start.

#include "app/command_line.h"
#include "app/start_port.h"
#include "form1_fixture.h"
#include "recording_port_library.h"

#include <QTest>

// Runs each row's argument list through parseCommandLine and showStartPort on a fresh form that
// has a recording library and an empty port listing. The order of the checks matters: box text,
// status label and an empty call log come first, because the click on OpenPort is what makes the
// library record a definition.
class StartPortTest : public QObject
{
    Q_OBJECT

private slots:
    void thePortBoxStartsWithTheNamedPort_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QString>("portBox");
        // With no arguments the box holds 3, so the click at the end must give COM3:9600,N,8,1.
        QTest::newRow("without --port") << QList<QByteArray>{} << QStringLiteral("3");
        QTest::newRow("a short name")
            << QList<QByteArray>{"--port", "USB0"} << QStringLiteral("USB0");
        QTest::newRow("a path") << QList<QByteArray>{"--port=/dev/serial/by-id/usb-FTDI-if00-port0"}
                                << QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0");
        QTest::newRow("an umlaut")
            << QList<QByteArray>{"--port", "Gerät"} << QStringLiteral("Gerät");
    }
    void thePortBoxStartsWithTheNamedPort()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QString, portBox);
        auto library = std::make_shared<RecordingPortLibrary>();
        auto form = createForm1(library, std::make_shared<GivenPortListing>(QList<FoundPort>{}));
        // The program name goes in front, as in argv, so the row's own arguments follow it.
        showStartPort(*form, parseCommandLine(QList<QByteArray>{"mustergenerator"} + arguments));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        QCOMPARE(form->portBox()->text(), portBox);
        // The port is only named, not opened.
        QCOMPARE(form->portStatusLabel()->text(), QStringLiteral("COM"));
        QCOMPARE(library->calls(), QStringList{});
        // "OPEN  COM" opens the named port.
        Form1Fixture::click(form->command(Form1::Command::OpenPort));
        // The box text is put straight behind COM, without a check for digits: USB0 gives
        // COMUSB0:9600,N,8,1.
        QCOMPARE(library->definitions(),
                 QList<QByteArray>{"COM" + portBox.toLocal8Bit() + ":9600,N,8,1"});
    }
};

QTEST_MAIN(StartPortTest)
#include "tst_start_port.moc"
