// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The open and transmit commands on the window as the program builds it,
// with the real port layer, against pseudo-terminals that fail the way
// boards and adapters do.

#include "far_end_stream.h"
#include "form1_fixture.h"
#include "hang_guard.h"
#include "link/port_library.h"
#include "link/port_thread.h"
#include "link/serial_port_library.h"
#include "modal_answerer.h"
#include "pseudo_terminal.h"
#include "window/form1.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using Command = Form1::Command;

namespace {

// The window on the real port layer, offering the ports the test gives.
struct Window : Form1Fixture::WindowOnPorts<SerialPortLibrary>
{
    explicit Window(QList<FoundPort> found = {})
        : WindowOnPorts(std::make_shared<SerialPortLibrary>(), std::move(found))
    {}

    // Clicks "OPEN  COM" and answers the failure box, if one comes.
    // Returns the box's informative text, or a null string when none came.
    QString openAnsweringFailure()
    {
        ModalAnswerer answerer;
        answerer.clickMessageBox(QMessageBox::Ok);
        click(Command::OpenPort);
        if (answerer.seen().isEmpty())
            return QString();
        return answerer.seen().constFirst().informativeText;
    }

    // Returns once the port's thread has done everything queued so far.
    void waitForPort() const
    {
        form->findChild<PortThread *>()->runAndWait([](PortLibrary &) {});
    }
};

// Reads from the far end until nothing more comes for a while.
QByteArray drain(PseudoTerminal &line)
{
    QByteArray all;
    for (QByteArray chunk = line.receiveAll(200); !chunk.isEmpty(); chunk = line.receiveAll(200))
        all += chunk;
    return all;
}

QStringList threeTimes(const QString &text)
{
    return {text, text, text};
}

// The 24 bytes of the byte list " 1", " 2", ... " 24".
QByteArray fillByteList(Form1 &form)
{
    QStringList entries;
    QByteArray frame;
    for (int value = 1; value <= 24; ++value) {
        entries << QStringLiteral(" %1").arg(value);
        frame.append(char(value));
    }
    form.document().setEntries(EntryList::fromTexts(entries));
    return frame;
}

} // namespace

class PortFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void failedSecondOpenKeepsWorkingPort_data();
    void failedSecondOpenKeepsWorkingPort();
    void vanishedPortShowsClosed_data();
    void vanishedPortShowsClosed();
    void frameGoesOutWholeWhateverFollows_data();
    void frameGoesOutWholeWhateverFollows();
    void stuckLineKeepsWindowAnsweringAndTellsOnce();
    void failureBoxNamesRealReason_data();
    void failureBoxNamesRealReason();
};

void PortFaultsTest::failedSecondOpenKeepsWorkingPort_data()
{
    QTest::addColumn<QString>("secondPort");
    QTest::addColumn<QString>("reasonPart");

    QTest::newRow("mistyped name") << "/dev/ttyUSB77"
                                   << "gibt es nicht";
    QTest::newRow("/dev/ptmx") << "/dev/ptmx"
                               << "/dev/ptmx erzeugt";
    QTest::newRow("own terminal") << "/dev/tty"
                                  << "Terminal, in dem dieses Programm";
}

void PortFaultsTest::failedSecondOpenKeepsWorkingPort()
{
    QFETCH(QString, secondPort);
    QFETCH(QString, reasonPart);

    PseudoTerminal line;
    Window window;
    window.typePortText(line.devicePath());
    QCOMPARE(window.openAnsweringFailure(), QString());
    const QString opened =
        QStringLiteral("COM ") + line.devicePath() + QString::fromUtf8(" geöffnet.");
    QCOMPARE(window.label1Texts(), threeTimes(opened));

    window.typePortText(secondPort);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Schnittstelle nicht verfügbar\\. ")));
    const QString informative = window.openAnsweringFailure();
    QVERIFY2(informative.contains(QStringLiteral("Gerät:\n") + secondPort),
             qPrintable(informative));
    QVERIFY2(informative.contains(reasonPart), qPrintable(informative));

    // The label still tells the truth, and the working port still sends.
    QCOMPARE(window.label1Texts(), threeTimes(opened));
    const QByteArray frame = fillByteList(*window.form);
    window.click(Command::Transmit);
    QCOMPARE(line.receive(24), frame);
}

void PortFaultsTest::vanishedPortShowsClosed_data()
{
    QTest::addColumn<bool>("farEndSending");

    QTest::newRow("quiet line") << false;
    QTest::newRow("far end sending all along") << true;
}

void PortFaultsTest::vanishedPortShowsClosed()
{
    QFETCH(bool, farEndSending);

    PseudoTerminal line;
    Window window;
    window.typePortText(line.devicePath());
    QCOMPARE(window.openAnsweringFailure(), QString());

    if (farEndSending) {
        // Long enough for the line to fill up and be emptied many times.
        FarEndStream stream(line.farEndDescriptor());
        QTRY_VERIFY(stream.written() > 64 * 1024);
    }
    // Typed but not opened: the label still names the lost port.
    window.typePortText(QStringLiteral("USB7"));
    line.closeFarEnd();
    const QString closed =
        QStringLiteral("COM ") + line.devicePath() + QStringLiteral(" geschlossen");
    QTRY_COMPARE(window.label1Texts(), threeTimes(closed));

    // Nothing to send on any more, and nothing hangs.
    fillByteList(*window.form);
    {
        HangGuard guard(30s, "transmit after the port went away");
        window.click(Command::Transmit);
    }
    QCOMPARE(window.label1Texts(), threeTimes(closed));

    // Another line opens as usual.
    PseudoTerminal other;
    window.typePortText(other.devicePath());
    QCOMPARE(window.openAnsweringFailure(), QString());
    const QByteArray frame = fillByteList(*window.form);
    window.click(Command::Transmit);
    QCOMPARE(other.receive(24), frame);
}

void PortFaultsTest::frameGoesOutWholeWhateverFollows_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("frames");

    QTest::newRow("a second click") << "transmit" << 2;
    QTest::newRow("clear") << "clear" << 1;
    QTest::newRow("take-over of another pattern") << "take over" << 1;
    QTest::newRow("CLOSE COM") << "close" << 1;
    QTest::newRow("OPEN  COM on another line") << "open" << 1;
    QTest::newRow("the window closed") << "end" << 1;
}

void PortFaultsTest::frameGoesOutWholeWhateverFollows()
{
    QFETCH(QString, next);
    QFETCH(int, frames);

    PseudoTerminal line;
    PseudoTerminal other;
    Window window;
    window.typePortText(line.devicePath());
    QCOMPARE(window.openAnsweringFailure(), QString());
    const QByteArray frame = fillByteList(*window.form);

    // Right behind the click, while the frame goes out.
    window.click(Command::Transmit);
    if (next == QStringLiteral("transmit")) {
        window.click(Command::Transmit);
    } else if (next == QStringLiteral("clear")) {
        window.click(Command::Clear);
    } else if (next == QStringLiteral("take over")) {
        Form1Fixture::clickLeds(*window.form, {5, 6});
        window.click(Command::TakeOver);
    } else if (next == QStringLiteral("close")) {
        window.click(Command::ClosePort);
    } else if (next == QStringLiteral("open")) {
        window.typePortText(other.devicePath());
        QCOMPARE(window.openAnsweringFailure(), QString());
    } else {
        window.form.reset();
    }

    QCOMPARE(line.receive(24 * frames), frame.repeated(frames));
    QCOMPARE(line.receiveAll(200), QByteArray());
    QCOMPARE(other.receiveAll(0), QByteArray());
}

void PortFaultsTest::stuckLineKeepsWindowAnsweringAndTellsOnce()
{
    PseudoTerminal line;
    Window window;
    window.typePortText(line.devicePath());
    QCOMPARE(window.openAnsweringFailure(), QString());
    const QString opened =
        QStringLiteral("COM ") + line.devicePath() + QString::fromUtf8(" geöffnet.");
    const QByteArray frame = fillByteList(*window.form);
    QVERIFY(line.fillQueue() > 0);

    ModalAnswerer answerer;
    answerer.clickMessageBox(QMessageBox::Ok);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);
    bool answeredBeforeBox = false;
    {
        HangGuard guard(10s, "transmit on a stuck line");
        window.click(Command::Transmit);
    }
    // The window's thread goes on while the frame waits for the line: this
    // runs before the frame's end brings the box.
    QTimer::singleShot(0, [&] {
        answeredBeforeBox = !QApplication::activeModalWidget() && answerer.seen().isEmpty();
    });
    QTRY_COMPARE(answerer.seen().size(), 1);
    QVERIFY(answeredBeforeBox);
    QVERIFY(ticks > 0);
    const SeenDialog &box = answerer.seen().constFirst();
    QCOMPARE(box.text, QString::fromUtf8("Die Schnittstelle nimmt keine Daten an. Das Muster wurde "
                                         "nicht übertragen."));
    QCOMPARE(box.standardButtons, int(QMessageBox::Ok));
    QCOMPARE(box.buttonCount, 1);

    // Further frames on the same stall are dropped without a word. Each
    // drop empties the line's queue, so the test fills it again each time.
    for (int frameOnStall = 2; frameOnStall <= 3; ++frameOnStall) {
        QVERIFY(line.fillQueue() > 0);
        window.click(Command::Transmit);
        window.waitForPort();
    }
    QTest::qWait(50);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.unexpected(), QStringList{});
    QCOMPARE(window.label1Texts(), threeTimes(opened));

    // The far end takes what is queued; no byte of a dropped frame follows.
    const QByteArray drained = drain(line);
    QCOMPARE(drained.count('x'), drained.size());

    // The port is still open: the next frame arrives exactly.
    window.click(Command::Transmit);
    QCOMPARE(line.receive(24), frame);
    QCOMPARE(line.receiveAll(200), QByteArray());
    QCOMPARE(window.label1Texts(), threeTimes(opened));

    // Bytes flowed again, so a new stall is told again.
    QVERIFY(line.fillQueue() > 0);
    answerer.clickMessageBox(QMessageBox::Ok);
    window.click(Command::Transmit);
    QTRY_COMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.pendingAnswers(), 0);
}

void PortFaultsTest::failureBoxNamesRealReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonLine");

    QTest::newRow("missing device") << "missing"
                                    << QString::fromUtf8("Grund: Dieses Gerät gibt es nicht. Ist "
                                                         "der Adapter eingesteckt und der Name "
                                                         "richtig geschrieben?");
    QTest::newRow("regular file") << "file"
                                  << "Grund: Das ist keine serielle Schnittstelle.";
    QTest::newRow("not a terminal") << "/dev/null"
                                    << "Grund: Das ist keine serielle Schnittstelle.";
    QTest::newRow("held by another port")
        << "busy"
        << "Grund: Das Gerät ist von einem anderen Programm belegt.";
    QTest::newRow("held by another port, typed as a link to it")
        << "busy link"
        << "Grund: Das Gerät ist von einem anderen Programm belegt.";
}

void PortFaultsTest::failureBoxNamesRealReason()
{
    QFETCH(QString, kind);
    QFETCH(QString, reasonLine);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PseudoTerminal line;
    SerialPortLibrary holder;
    QString device = kind;
    if (kind == QStringLiteral("missing")) {
        device = folder.filePath(QStringLiteral("ttyACM9"));
    } else if (kind == QStringLiteral("file")) {
        device = folder.filePath(QStringLiteral("muster.LED"));
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QStringLiteral("busy")) {
        device = line.devicePath();
        QVERIFY(holder.OPENCOM(line.definition()) != 0);
    } else if (kind == QStringLiteral("busy link")) {
        device = folder.filePath(QStringLiteral("ttyBoard"));
        QVERIFY(QFile::link(line.devicePath(), device));
        QVERIFY(holder.OPENCOM(line.definition()) != 0);
    }

    Window window({foundPort(QStringLiteral("/dev/ttyUSB0")),
                   foundPort(QStringLiteral("/dev/ttyACM1")),
                   foundPort(QStringLiteral("/dev/ttyS1"))});
    window.typePortText(device);
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^Schnittstelle nicht verfügbar\\. Gerät: ")
                           + QRegularExpression::escape(device) + QLatin1Char(' ')
                           + QRegularExpression::escape(reasonLine)
                           + QStringLiteral(".* Gefundene Schnittstellen: USB0, ACM1, 2$")));
    const QString informative = window.openAnsweringFailure();

    const QStringList lines = informative.split(u'\n');
    QVERIFY2(lines.size() >= 4, qPrintable(informative));
    QCOMPARE(lines.first(), QString::fromUtf8("Gerät:"));
    QCOMPARE(lines.at(1), device);
    QCOMPARE(lines.at(2), reasonLine);
    QCOMPARE(lines.last(), QStringLiteral("Gefundene Schnittstellen: USB0, ACM1, 2"));
    QCOMPARE(window.form->portStatusLabel()->text(), QStringLiteral("COM"));
}

QTEST_MAIN(PortFaultsTest)
#include "tst_port_faults.moc"
