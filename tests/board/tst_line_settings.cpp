// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The sender's line settings against the board's 9600 8N1, and what of them
// a real pseudo-terminal passes on.

#include "board/line_settings.h"

#include "pseudo_terminal.h"

#include <QTest>

#include <functional>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using SettingsChange = std::function<void(termios &)>;
// Lets a change to termios travel as a column of the test table: addColumn and QFETCH need the
// type known to Qt's meta-type system.
Q_DECLARE_METATYPE(SettingsChange)

class LineSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void namesWhatDiffersFromTheBoard_data();
    void namesWhatDiffersFromTheBoard();
    void readsWhatTheSenderSetOnAPseudoTerminal();
};

void LineSettingsTest::namesWhatDiffersFromTheBoard_data()
{
    QTest::addColumn<SettingsChange>("change");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("text");

    // Nothing differs, so the text is the bare summary without a warning.
    QTest::newRow("the board's settings")
        << SettingsChange([](termios &) {}) << QStringLiteral("9600 8N1")
        << QStringLiteral("9600 8N1");
    QTest::newRow("another speed")
        << SettingsChange([](termios &t) { cfsetspeed(&t, B115200); })
        << QStringLiteral("115200 8N1") << QStringLiteral("Warnung: 115200 Baud statt 9600");
    // CSIZE is cleared first because the data bits are a field of several bits: CS7 merely or-ed
    // into CS8 would still read as CS8. PARENB without PARODD means even parity.
    QTest::newRow("7 data bits, even parity, 2 stop bits")
        << SettingsChange(
               [](termios &t) { t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB; })
        << QStringLiteral("9600 7E2")
        << QStringLiteral(
               "Warnung: 7 Datenbits statt 8; Parität gerade statt keine; 2 Stoppbits statt 1");
    QTest::newRow("odd parity") << SettingsChange([](termios &t) { t.c_cflag |= PARENB | PARODD; })
                                << QStringLiteral("9600 8O1")
                                << QStringLiteral("Warnung: Parität ungerade statt keine");
    // The summary holds only speed, data bits, parity and stop bits, so an output mapping shows in
    // the warning alone.
    QTest::newRow("newlines sent as CR LF")
        << SettingsChange([](termios &t) { t.c_oflag |= OPOST | ONLCR; })
        << QStringLiteral("9600 8N1") << QStringLiteral("Warnung: Ausgabe wird umgesetzt (ONLCR)");
    QTest::newRow("output mappings without OPOST change nothing") << SettingsChange([](termios &t) {
        // OPOST is the main switch for output processing; with it off, ONLCR and OCRNL have no
        // effect and must not raise a warning.
        t.c_oflag &= ~OPOST;
        t.c_oflag |= ONLCR | OCRNL;
    }) << QStringLiteral("9600 8N1") << QStringLiteral("9600 8N1");
    QTest::newRow("a terminal as it opens")
        << SettingsChange([](termios &t) {
               // Two differences at once: the speed is named first, and a semicolon parts it from
               // the mapping.
               t.c_oflag |= OPOST | ONLCR;
               cfsetspeed(&t, B38400);
           })
        << QStringLiteral("38400 8N1")
        << QStringLiteral("Warnung: 38400 Baud statt 9600; Ausgabe wird umgesetzt (ONLCR)");
}

void LineSettingsTest::namesWhatDiffersFromTheBoard()
{
    QFETCH(SettingsChange, change);
    QFETCH(QString, summary);
    QFETCH(QString, text);

    // The zeroed start matters: cfmakeraw sets 8 data bits and clears parity and OPOST, but leaves
    // CSTOPB as it finds it.
    termios settings{};
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    change(settings);
    const LineSettings described = describeLineSettings(settings);
    QCOMPARE(described.summary, summary);
    QCOMPARE(described.text(), text);
    // A row's text equals its summary just when nothing differs, so the two columns also give the
    // expected answer here.
    QCOMPARE(described.matchTheBoard(), text == summary);
}

void LineSettingsTest::readsWhatTheSenderSetOnAPseudoTerminal()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    const QByteArray path = line.devicePath().toLocal8Bit();
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
    const int sender = ::open(path.constData(), O_RDWR | O_NOCTTY);
    QVERIFY(sender >= 0);
    // A terminal as it opens translates newlines.
    QVERIFY(describeLineSettings(line.lineSettings()).text().contains(QLatin1String("ONLCR")));

    // Starts from the current settings, so that what cfmakeraw and cfsetspeed don't touch stays as
    // it was.
    termios settings = line.lineSettings();
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    // TCSANOW applies the change at once, so the next check can read it back through line without
    // waiting.
    QCOMPARE(::tcsetattr(sender, TCSANOW, &settings), 0);
    QCOMPARE(describeLineSettings(line.lineSettings()).text(), QStringLiteral("9600 8N1"));

    // Speed and stop bits come through; Linux keeps a pseudo-terminal at 8
    // data bits without parity whatever the sender asks for.
    cfsetspeed(&settings, B57600);
    // The settings still hold the raw mode from above, so speed and stop bits are the two
    // differences expected below.
    settings.c_cflag |= CSTOPB;
    QCOMPARE(::tcsetattr(sender, TCSANOW, &settings), 0);
    QCOMPARE(describeLineSettings(line.lineSettings()).text(),
             QStringLiteral("Warnung: 57600 Baud statt 9600; 2 Stoppbits statt 1"));
    ::close(sender);
}

QTEST_GUILESS_MAIN(LineSettingsTest)
#include "tst_line_settings.moc"
