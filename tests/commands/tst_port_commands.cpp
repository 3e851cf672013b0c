// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The open, close and transmit commands, driven by clicks on the window's
// real buttons, against a port library that records every call. Open and
// close return when their calls are made; a transmit returns at once and
// its calls follow on the port's thread.

#include "form1_fixture.h"
#include "modal_answerer.h"
#include "recording_port_library.h"
#include "window/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Command = Form1::Command;

// The window on a port library that records its calls; OPENCOM answers
// `openResult`.
struct Window : Form1Fixture::WindowOnPorts<RecordingPortLibrary>
{
    // With the default result 1 an open succeeds; the two failure tests pass 0. `found` is the
    // list of ports that the failure box names in its last line, empty unless a test hands one
    // over.
    explicit Window(std::int16_t openResult = 1, QList<FoundPort> found = {})
        : WindowOnPorts(std::make_shared<RecordingPortLibrary>(openResult), std::move(found))
    {}
};

// The expected value for label1Texts(): three equal texts, so a single one left behind by an open
// or close fails the comparison.
QStringList threeTimes(const QString &text)
{
    return {text, text, text};
}

// What follows a successful OPENCOM, in exactly this order, since the recorded lists are compared
// as a whole. A failed open must record none of these.
const QStringList openingCalls = {QStringLiteral("TIMEOUTS 300"), QStringLiteral("TIMEINIT"),
                                  QStringLiteral("DTR 1"), QStringLiteral("RTS 1")};
// DTR is dropped while the port is still open, then the port is closed. No call for RTS is
// expected here, though opening raises it.
const QStringList closingCalls = {QStringLiteral("DTR 0"), QStringLiteral("CLOSECOM")};

// The calls of one transmit of the given byte values.
QStringList transmitCalls(const QList<int> &bytes)
{
    // Each value is followed by its own delay, so a frame of 24 values gives 48 calls; 7 and 8 at
    // its head give SENDBYTE 7, DELAY 2, SENDBYTE 8, DELAY 2.
    QStringList calls;
    for (int byte : bytes)
        calls << QStringLiteral("SENDBYTE %1").arg(byte) << QStringLiteral("DELAY 2");
    return calls;
}

// Lets the held frame go a moment after the window's next command has
// started to wait for it (the command blocks the test's thread).
std::thread letSendingGoSoon(RecordingPortLibrary &port)
{
    // The thread holds a reference to the port, so the caller has to join it before the window and
    // its port go; a std::thread destroyed unjoined would also end the program.
    return std::thread([&port] {
        // Time for the command to begin waiting. Were the frame let go earlier, the calls could
        // come out in the right order without the wait ever being tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port.letSendingGo();
    });
}

} // namespace

// Lets an OpenFailure be kept in a QVariant, which is how QTest stores the cells that
// failureBoxSaysWhy_data adds and QFETCH reads back.
Q_DECLARE_METATYPE(OpenFailure)

class PortCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs a slot ending in _data first and then the slot of the same name once for each
    // row; such a pair must keep matching names.
    void openUsesPortTextAsTyped_data();
    void openUsesPortTextAsTyped();
    void failedOpenShowsMessageAndStops();
    void failureBoxSaysWhy_data();
    void failureBoxSaysWhy();
    void lostPortShowsClosedForm();
    void closeDropsDtrAndReportsCurrentPortText();
    void closeWithoutOpenStillCloses();
    void transmitSendsEntryValues_data();
    void transmitSendsEntryValues();
    void transmitSendsTakenOverPattern();
    void transmitTakesListAtClickAndQueuesOneMore();
    void portCommandsWaitForQueuedFrame_data();
    void portCommandsWaitForQueuedFrame();
};

// The port text goes between "COM" and ":9600,N,8,1" without trimming or checking, and into the
// label in the same way. Each row pairs the typed text with both results.
void PortCommandsTest::openUsesPortTextAsTyped_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("label");

    QTest::newRow("start value") << QString() << QByteArray("COM3:9600,N,8,1")
                                 << QString::fromUtf8("COM 3 geöffnet.");
    QTest::newRow("two digits") << "12" << QByteArray("COM12:9600,N,8,1")
                                << QString::fromUtf8("COM 12 geöffnet.");
    // The label keeps the blank on either side of the missing text, hence two blanks in a row.
    QTest::newRow("empty") << "" << QByteArray("COM:9600,N,8,1")
                           << QString::fromUtf8("COM  geöffnet.");
    QTest::newRow("blanks are kept")
        << " 4 " << QByteArray("COM 4 :9600,N,8,1") << QString::fromUtf8("COM  4  geöffnet.");
    QTest::newRow("device path") << "/dev/ttyUSB0" << QByteArray("COM/dev/ttyUSB0:9600,N,8,1")
                                 << QString::fromUtf8("COM /dev/ttyUSB0 geöffnet.");
    // The definition is compared as bytes: "ü" has to arrive as the two bytes C3 BC. The colon
    // after \xbc is no hex digit and so ends the escape.
    QTest::newRow("umlaut, 8-bit") << QString::fromUtf8("ü") << QByteArray("COM\xc3\xbc:9600,N,8,1")
                                   << QString::fromUtf8("COM ü geöffnet.");
}

void PortCommandsTest::openUsesPortTextAsTyped()
{
    QFETCH(QString, portText);
    QFETCH(QByteArray, definition);
    QFETCH(QString, label);

    Window window;
    // A null text means that nothing is typed and the window's own start value 3 is used. The
    // "empty" row is not null: there the box is really cleared.
    if (!portText.isNull())
        window.typePortText(portText);
    window.click(Command::OpenPort);

    // The raw bytes are checked apart from the call texts below, which hold the definition already
    // decoded to a QString.
    QCOMPARE(window.port->definitions(), QList<QByteArray>{definition});
    QCOMPARE(window.port->calls(),
             QStringList{QStringLiteral("OPENCOM ") + QString::fromLocal8Bit(definition)}
                 + openingCalls);
    QCOMPARE(window.label1Texts(), threeTimes(label));
}

void PortCommandsTest::failedOpenShowsMessageAndStops()
{
    // OPENCOM answers 0, so the command has to stop after this one call.
    Window window(0);
    window.typePortText(QStringLiteral("7"));

    // A label from before: a failed open must leave it.
    window.click(Command::ClosePort);
    QCOMPARE(window.form->portStatusLabel()->text(), QStringLiteral("COM 7 geschlossen"));
    // Drops the calls of the close above, so that the list checked at the end holds the failed
    // open alone.
    window.port->forget();

    ModalAnswerer answerer;
    // The answer has to be prepared before the click: the message box is open inside the click,
    // which returns once the box has been answered.
    answerer.clickMessageBox(QMessageBox::Ok);
    window.click(Command::OpenPort);

    // No answer left over means the box really came; nothing unexpected means that no other dialog
    // did.
    QCOMPARE(answerer.pendingAnswers(), 0);
    QCOMPARE(answerer.unexpected(), QStringList{});
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog &box = answerer.seen().constFirst();
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    QCOMPARE(box.text, QString::fromUtf8("Schnittstelle nicht verfügbar"));
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.standardButtons, int(QMessageBox::Ok));
    // The list ends with OPENCOM: no timeouts are set and no control line is raised on a port that
    // did not open.
    QCOMPARE(window.port->calls(), QStringList{QStringLiteral("OPENCOM COM7:9600,N,8,1")});
    QCOMPARE(window.form->portStatusLabel()->text(), QStringLiteral("COM 7 geschlossen"));
}

// Each row gives the failure the library reports, the ports found on the machine, and the whole
// informative text built from the two. The text is compared in full, line breaks included.
void PortCommandsTest::failureBoxSaysWhy_data()
{
    QTest::addColumn<OpenFailure>("failure");
    QTest::addColumn<QList<FoundPort>>("found");
    QTest::addColumn<QString>("informative");

    OpenFailure missing;
    missing.reason = OpenFailureReason::NoSuchDevice;
    missing.device = QStringLiteral("/dev/ttyS2");
    missing.systemMessage = QStringLiteral("No such file or directory");
    // The found ports appear in the short form used for the port box: /dev/ttyUSB0 as USB0, and
    // /dev/ttyS0 as 1, because the ttyS devices are counted from 1 there.
    QTest::newRow("missing, two found")
        << missing
        << QList<FoundPort>{foundPort(QStringLiteral("/dev/ttyUSB0")),
                            foundPort(QStringLiteral("/dev/ttyS0"))}
        << QString::fromUtf8("Gerät:\n/dev/ttyS2\n"
                             "Grund: Dieses Gerät gibt es nicht. Ist der Adapter eingesteckt und "
                             "der Name richtig geschrieben?\n"
                             "Meldung des Systems: No such file or directory\n"
                             "Gefundene Schnittstellen: USB0, 1");

    OpenFailure denied;
    denied.reason = OpenFailureReason::NoPermission;
    denied.device = QStringLiteral("/dev/ttyACM0");
    denied.deviceGroup = QStringLiteral("dialout");
    // Without a system message its line is missing altogether, the group adds the advice on
    // usermod, and an empty list of ports gives a sentence of its own instead of "Gefundene
    // Schnittstellen".
    QTest::newRow("no permission, none found")
        << denied << QList<FoundPort>{}
        << QString::fromUtf8("Gerät:\n/dev/ttyACM0\n"
                             "Grund: Keine Berechtigung, das Gerät zu öffnen. Es gehört der Gruppe "
                             "„dialout“. In die Gruppe aufnehmen mit: sudo usermod -aG dialout "
                             "$USER – danach ab- und wieder anmelden; die Gruppe gilt erst ab der "
                             "nächsten Anmeldung.\n"
                             "Es wurden keine seriellen Schnittstellen gefunden.");
}

void PortCommandsTest::failureBoxSaysWhy()
{
    QFETCH(OpenFailure, failure);
    QFETCH(QList<FoundPort>, found);
    QFETCH(QString, informative);

    Window window(0, found);
    // Has to be set before the click, since the box is built from this failure while the open
    // command runs.
    window.port->setFailure(failure);

    ModalAnswerer answerer;
    answerer.clickMessageBox(QMessageBox::Ok);
    // The same reason on one line for a terminal.
    QString line = QStringLiteral("Schnittstelle nicht verfügbar. ") + informative;
    // The warning is the box's text with each line break turned into a blank: "Gerät:\n/dev/ttyS2"
    // is expected as "Gerät: /dev/ttyS2".
    line.replace(u'\n', u' ');
    // Must be announced before the warning is printed. It also works as a check, because QTest
    // fails the test if a message announced this way does not come.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    window.click(Command::OpenPort);

    QCOMPARE(answerer.unexpected(), QStringList{});
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog &box = answerer.seen().constFirst();
    QCOMPARE(box.text, QString::fromUtf8("Schnittstelle nicht verfügbar"));
    QCOMPARE(box.informativeText, informative);
    QCOMPARE(box.standardButtons, int(QMessageBox::Ok));
    QCOMPARE(box.buttonCount, 1);
    // The label still has the text from before any open; a failed open does not touch it.
    QCOMPARE(window.form->portStatusLabel()->text(), QStringLiteral("COM"));
}

void PortCommandsTest::lostPortShowsClosedForm()
{
    Window window;
    window.typePortText(QStringLiteral("USB0"));
    window.click(Command::OpenPort);
    QCOMPARE(window.label1Texts(), threeTimes(QString::fromUtf8("COM USB0 geöffnet.")));
    window.port->forget();

    // The box names another port by now: the label names the lost one.
    window.typePortText(QStringLiteral("USB7"));
    window.port->loseDevice();
    // The notice of the loss reaches the window through its event loop, so the label is waited for
    // rather than read at once.
    QTRY_COMPARE(window.label1Texts(), threeTimes(QStringLiteral("COM USB0 geschlossen")));
    // Only the label: the library has closed the port itself.
    QCOMPARE(window.port->calls(), QStringList{});

    // Opened anew under the name now in the box, the port is named so
    // when it is lost.
    window.click(Command::OpenPort);
    QCOMPARE(window.label1Texts(), threeTimes(QString::fromUtf8("COM USB7 geöffnet.")));
    window.port->loseDevice();
    QTRY_COMPARE(window.label1Texts(), threeTimes(QStringLiteral("COM USB7 geschlossen")));

    // A notice still on its way when another port opens is out of date.
    window.click(Command::OpenPort);
    // The loss of USB7 is reported and ACM1 opened right after it, without waiting for the label
    // in between.
    window.port->loseDevice();
    window.typePortText(QStringLiteral("ACM1"));
    window.click(Command::OpenPort);
    // Runs the event loop so that the late notice is delivered before the label is read.
    // QTRY_COMPARE would not do here: the text is right from the start, so it would pass without
    // waiting for the notice.
    QTest::qWait(50);
    QCOMPARE(window.label1Texts(), threeTimes(QString::fromUtf8("COM ACM1 geöffnet.")));

    // A notice after the window has gone finds nothing to change.
    window.form.reset();
    // The port is held by the test's own pointer as well and so outlives the form. Nothing is
    // compared; the call just has to return without reaching for the deleted window.
    window.port->loseDevice();
}

void PortCommandsTest::closeDropsDtrAndReportsCurrentPortText()
{
    Window window;
    window.click(Command::OpenPort);
    QCOMPARE(window.form->portStatusLabel()->text(), QString::fromUtf8("COM 3 geöffnet."));
    window.port->forget();

    // Port 3 was opened, yet the label will name 12: a close by the button reports the text now in
    // the box, unlike a lost port, which is named as it was opened.
    window.typePortText(QStringLiteral("12"));
    window.click(Command::ClosePort);

    QCOMPARE(window.port->calls(), closingCalls);
    QCOMPARE(window.label1Texts(), threeTimes(QStringLiteral("COM 12 geschlossen")));
}

void PortCommandsTest::closeWithoutOpenStillCloses()
{
    Window window;
    window.click(Command::ClosePort);

    // The command does not ask whether a port is open; both closing calls are made all the same.
    QCOMPARE(window.port->calls(), closingCalls);
    QCOMPARE(window.form->portStatusLabel()->text(), QStringLiteral("COM 3 geschlossen"));
}

void PortCommandsTest::transmitSendsEntryValues_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("bytes");

    // A frame has 24 values whatever the length of the list; missing entries are sent as 0.
    QTest::newRow("empty list: 24 zeros") << QStringList() << QList<int>(24, 0);

    QStringList twentyFive;
    QList<int> firstTwentyFour;
    // The entries run from " 1" to " 25" with the leading blank that entries of the list have. The
    // 25th is left out of the expected values.
    for (int i = 1; i <= 25; ++i) {
        twentyFive << QStringLiteral(" %1").arg(i);
        if (i <= 24)
            firstTwentyFour << i;
    }
    QTest::newRow("25 entries: the first 24") << twentyFive << firstTwentyFour;

    QTest::newRow("short list: the rest reads as 0")
        << QStringList{QStringLiteral(" 255"), QStringLiteral(" 3")}
        << (QList<int>{255, 3} + QList<int>(22, 0));
    // Text is read up to the first character that does not fit: "7x" gives 7, "2.7" gives 2, "abc"
    // and the empty text give 0. Whole numbers wrap at 16 bits, so 65537 becomes 65537 - 65536 =
    // 1, while 300 and -1 are passed on as they are. Seven entries and 17 zeros fill the 24
    // places.
    QTest::newRow("entries that are not plain number text")
        << QStringList{QStringLiteral("abc"), QStringLiteral(" 300"), QStringLiteral("-1"),
                       QStringLiteral("2.7"), QStringLiteral(""),     QStringLiteral(" 65537"),
                       QStringLiteral("7x")}
        << (QList<int>{0, 300, -1, 2, 0, 1, 7} + QList<int>(17, 0));
}

void PortCommandsTest::transmitSendsEntryValues()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, bytes);

    Window window; // no port opened: the transmit does not ask
    window.form->document().setEntries(EntryList::fromTexts(entries));
    window.click(Command::Transmit);

    // The click returns before the bytes are out, so the calls are waited for.
    QTRY_COMPARE(window.port->calls(), transmitCalls(bytes));
    QCOMPARE(window.form->document().entries().toStringList(), entries);
}

void PortCommandsTest::transmitSendsTakenOverPattern()
{
    Window window;
    // Every ten LEDs take two bytes. LED 1 is the lowest bit of the first byte, value 1; LED 10 is
    // the second bit of the second byte, value 2.
    QTest::mouseClick(window.form->led(1), Qt::LeftButton);
    QTest::mouseClick(window.form->led(10), Qt::LeftButton);
    window.click(Command::TakeOver);
    window.click(Command::OpenPort);
    // The opening calls are dropped so that the comparison below sees the frame alone.
    window.port->forget();

    window.click(Command::Transmit);

    QTRY_COMPARE(window.port->calls(), transmitCalls(QList<int>{1, 2} + QList<int>(22, 0)));
}

void PortCommandsTest::transmitTakesListAtClickAndQueuesOneMore()
{
    Window window;
    window.click(Command::OpenPort);
    window.port->forget();
    const QStringList first{QStringLiteral(" 7"), QStringLiteral(" 8")};
    window.form->document().setEntries(EntryList::fromTexts(first));

    // The first frame cannot go out yet; the second waits behind it with
    // the list as it stood at its own click; a third click finds no room.
    HeldSending held(*window.port);
    window.click(Command::Transmit);
    // The list is emptied after the first click. The first frame must still carry 7 and 8, and the
    // second, clicked next, 24 zeros.
    window.click(Command::Clear);
    window.click(Command::Transmit);
    // The 9 is in the list for the third click, which is dropped. It must not slip into the
    // waiting second frame either.
    window.form->document().setEntries(EntryList::fromTexts({QStringLiteral(" 9")}));
    window.click(Command::Transmit);
    // Gives the port's thread time to make a call, so that the empty list checked next shows that
    // sending is really held.
    QTest::qWait(20);
    QCOMPARE(window.port->calls(), QStringList{});
    held.letGo();

    QTRY_COMPARE(window.port->calls(), transmitCalls(QList<int>{7, 8} + QList<int>(22, 0))
                                           + transmitCalls(QList<int>(24, 0)));
    // Once they are out, the next click is sent again.
    window.port->forget();
    // The entry 9 is still in the list: the dropped click changed nothing, and this one sends it.
    window.click(Command::Transmit);
    QTRY_COMPARE(window.port->calls(), transmitCalls(QList<int>{9} + QList<int>(23, 0)));
}

void PortCommandsTest::portCommandsWaitForQueuedFrame_data()
{
    // The action is a plain word that the test turns into a click or into the end of the window;
    // callsAfterFrame is what must follow the 48 calls of the frame.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("callsAfterFrame");

    QTest::newRow("CLOSE COM") << "close" << closingCalls;
    // Opening while a port is already open begins with OPENCOM at once; no closing calls are
    // expected before it.
    QTest::newRow("OPEN  COM") << "open"
                               << QStringList{QStringLiteral("OPENCOM COM3:9600,N,8,1")}
                                      + openingCalls;
    // The program's end closes the port as QSerialPort's close did.
    QTest::newRow("window closed") << "end" << QStringList{QStringLiteral("CLOSECOM")};
}

void PortCommandsTest::portCommandsWaitForQueuedFrame()
{
    QFETCH(QString, action);
    QFETCH(QStringList, callsAfterFrame);

    Window window;
    window.click(Command::OpenPort);
    window.port->forget();

    // Held before the click, so that the frame is certainly still waiting when the next command
    // arrives.
    HeldSending held(*window.port);
    window.click(Command::Transmit);
    // Another thread has to let the frame go, because this one is blocked inside the command until
    // the frame is out.
    std::thread release = letSendingGoSoon(*window.port);
    if (action == QStringLiteral("close"))
        window.click(Command::ClosePort);
    else if (action == QStringLiteral("open"))
        window.click(Command::OpenPort);
    else
        window.form.reset();
    // Joined while the port still exists. The calls are then compared without waiting: once the
    // command has returned, all of them must already be recorded.
    release.join();

    // The frame whole, and only then the command's own calls.
    QCOMPARE(window.port->calls(), transmitCalls(QList<int>(24, 0)) + callsAfterFrame);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file below is included
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(PortCommandsTest)
#include "tst_port_commands.moc"
