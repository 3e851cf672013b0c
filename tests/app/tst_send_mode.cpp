// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// `mustergenerator --send PORT FILE…`: its arguments, and the built program
// run with no display, sending into a pseudo-terminal whose far end the
// test reads.

#include "app/command_line.h"
#include "pseudo_terminal.h"
#include "sample_patterns.h"
#include "test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    return environment;
}

void startProgram(QProcess &program, const QStringList &arguments)
{
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral(MUSTERGENERATOR_PROGRAM), arguments);
}

// Ends the program should it hang, so that the test fails instead.
bool waitForEnd(QProcess &program)
{
    if (program.waitForFinished(20000))
        return true;
    program.kill();
    program.waitForFinished();
    return false;
}

// The line settings as the device end has them: whether the program
// opened it shows in its speed (9600 where it did).
speed_t speedOf(const PseudoTerminal &line)
{
    const termios settings = line.lineSettings();
    return cfgetospeed(&settings);
}

QByteArray frameOf(const QList<int> &values)
{
    QByteArray bytes(24, '\0');
    for (qsizetype i = 0; i < values.size(); ++i)
        bytes[i] = char(values.at(i));
    return bytes;
}

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class SendModeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void usageErrors_data();
    void usageErrors();
    void takesItsOptions();
    void takesTimesInDigits_data();
    void takesTimesInDigits();

    void sendsTheFilesInOrder_data();
    void sendsTheFilesInOrder();
    void loopEndsBySigtermAfterAWholeFrame();
    void intervalRunsFromFrameStartToFrameStart();
    void framesAfterAStandstillStartOnTheirPlannedTimes();
    void sequenceFilesPlayOnceThroughAmongOthers_data();
    void sequenceFilesPlayOnceThroughAmongOthers();
    void fileThatCannotBeReadLeavesThePortUnopened_data();
    void fileThatCannotBeReadLeavesThePortUnopened();
    void nearlySequencesAreRefusedNotSentAsPatterns_data();
    void nearlySequencesAreRefusedNotSentAsPatterns();
    void portThatWillNotOpen();
    void portLostOnTheWay();
    void lineThatTakesNoDataEndsInFailure();
    void usageErrorOpensNothing();

private:
    QString file(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_folder;
};

void SendModeTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QString SendModeTest::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_folder->filePath(name);
    if (!writeFile(path, bytes))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

void SendModeTest::usageErrors_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("--send without a file") << "--send 3" << "--send braucht mindestens eine Datei";
    QTest::newRow("--loop without --send") << "--loop a.LED" << "--loop geht nur zusammen mit --send oder --export.";
    QTest::newRow("--interval without --send") << "--interval 100 a.LED"
                                               << "--interval geht nur zusammen mit --send oder --export.";
    QTest::newRow("--settle without --send") << "--settle 10 a.LED" << "--settle geht nur zusammen mit --send.";
    const QString interval = QStringLiteral("--interval nimmt eine ganze Zahl von Millisekunden, mindestens 80");
    QTest::newRow("--interval below 80") << "--send 3 --interval 79 a.LED" << interval;
    QTest::newRow("--interval 0") << "--send 3 --interval 0 a.LED" << interval;
    QTest::newRow("--interval not a number") << "--send 3 --interval abc a.LED" << interval;
    QTest::newRow("--interval with a fraction") << "--send 3 --interval 100.5 a.LED" << interval;
    QTest::newRow("--interval with a unit") << "--send 3 --interval 100ms a.LED" << interval;
    // Only ASCII digits: no blank, no sign, no leading zero, no digits of
    // another script, nothing beyond the whole numbers the program holds.
    // "␣" stands for a blank inside an argument.
    QTest::newRow("--interval with a leading blank") << "--send 3 --interval=␣100 a.LED" << interval;
    QTest::newRow("--interval with a trailing tab") << "--send 3 --interval=100\t a.LED" << interval;
    QTest::newRow("--interval with a plus sign") << "--send 3 --interval +100 a.LED" << interval;
    QTest::newRow("--interval with a leading zero") << "--send 3 --interval 0100 a.LED" << interval;
    QTest::newRow("--interval in Arabic-Indic digits")
        << QStringLiteral("--send 3 --interval \u0661\u0660\u0660 a.LED") << interval;
    QTest::newRow("--interval in full-width digits")
        << QStringLiteral("--send 3 --interval \uFF11\uFF10\uFF10 a.LED") << interval;
    QTest::newRow("--interval beyond a whole number") << "--send 3 --interval 2147483648 a.LED" << interval;
    QTest::newRow("--interval empty") << "--send 3 --interval= a.LED" << interval;
    const QString settle = QStringLiteral("--settle nimmt eine ganze Zahl von Millisekunden");
    QTest::newRow("--settle negative") << "--send 3 --settle -5 a.LED" << settle;
    QTest::newRow("--settle negative zero") << "--send 3 --settle -0 a.LED" << settle;
    QTest::newRow("--settle with a plus sign") << "--send 3 --settle +5 a.LED" << settle;
    QTest::newRow("--settle with a leading zero") << "--send 3 --settle 0100 a.LED" << settle;
    QTest::newRow("--settle with two zeros") << "--send 3 --settle 00 a.LED" << settle;
    QTest::newRow("--settle with a blank") << "--send 3 --settle=5␣ a.LED" << settle;
    QTest::newRow("--send without its port") << "--send" << "Nach „--send“ fehlt der Wert PORT.";
    QTest::newRow("two files without --send") << "a.LED b.LED" << "Es kann nur eine Datei auf einmal";
    QTest::newRow("--port with --send") << "--port USB0 --send 3 a.LED" << "--port und --send gehen nicht zusammen.";
}

void SendModeTest::usageErrors()
{
    QFETCH(QString, arguments);
    QFETCH(QString, complaint);
    const CommandLine commandLine =
        parseCommandLine(QStringList{QStringLiteral("mustergenerator")}
                         + arguments.split(QLatin1Char(' ')).replaceInStrings(QStringLiteral("␣"),
                                                                              QStringLiteral(" ")));
    QVERIFY(commandLine.exits);
    QCOMPARE(commandLine.exitCode, 2);
    QVERIFY2(commandLine.error.contains(complaint), qPrintable(commandLine.error));
    QCOMPARE(commandLine.output, QString());
    QVERIFY(!commandLine.send);
}

void SendModeTest::takesItsOptions()
{
    const CommandLine full = parseCommandLine(words(
        "mustergenerator --send USB0 a.LED --interval 250 b.LED --loop --settle 1500 -- --c.LED"));
    QVERIFY(!full.exits);
    QVERIFY(full.send);
    QCOMPARE(full.send->port, QStringLiteral("USB0"));
    QCOMPARE(full.send->files, (QList<QByteArray>{"a.LED", "b.LED", "--c.LED"}));
    QCOMPARE(full.send->intervalMs, 250);
    QCOMPARE(full.send->settleMs, 1500);
    QVERIFY(full.send->loop);
    QVERIFY(full.patternFile.isEmpty());

    const CommandLine plain = parseCommandLine(words("mustergenerator --send=/dev/pts/7 a.LED"));
    QVERIFY(plain.send);
    QCOMPARE(plain.send->port, QStringLiteral("/dev/pts/7"));
    QCOMPARE(plain.send->intervalMs, 1000);
    QCOMPARE(plain.send->settleMs, 0);
    QVERIFY(!plain.send->loop);
}

void SendModeTest::takesTimesInDigits_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("milliseconds");

    QTest::newRow("--settle 0") << "--settle=0" << 0;
    QTest::newRow("--settle 10") << "--settle=10" << 10;
    QTest::newRow("--interval at its least") << "--interval=80" << 80;
    QTest::newRow("--interval at the largest whole number") << "--interval=2147483647" << 2147483647;
}

void SendModeTest::takesTimesInDigits()
{
    QFETCH(QString, option);
    QFETCH(int, milliseconds);
    const CommandLine commandLine =
        parseCommandLine({QStringLiteral("mustergenerator"), QStringLiteral("--send"), QStringLiteral("3"),
                          option, QStringLiteral("a.LED")});
    QVERIFY2(!commandLine.exits, qPrintable(commandLine.error));
    QVERIFY(commandLine.send);
    const bool settle = option.startsWith(QLatin1String("--settle"));
    QCOMPARE(settle ? commandLine.send->settleMs : commandLine.send->intervalMs, milliseconds);
}

void SendModeTest::sendsTheFilesInOrder_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("files");

    QTest::newRow("one file") << QStringList{} << 1;
    QTest::newRow("three files") << QStringList{QStringLiteral("--interval"), QStringLiteral("80")} << 3;
    QTest::newRow("after settling")
        << QStringList{QStringLiteral("--settle"), QStringLiteral("150")} << 1;
}

void SendModeTest::sendsTheFilesInOrder()
{
    QFETCH(QStringList, options);
    QFETCH(int, files);

    // The heart of a saved pattern, a list cut short and one with an
    // entry that is no number: each as the transmit sends the loaded list.
    const QList<QPair<QByteArray, QByteArray>> samples{
        {leds1And10File(), frameOf({1, 2})},
        {QByteArrayLiteral(" 255\r\n 3"), frameOf({255, 3})},
        {QByteArrayLiteral("x\n 7\n 300\n"), frameOf({0, 7, 300 % 256})},
    };
    PseudoTerminal line;
    QStringList arguments{QStringLiteral("--send"), line.devicePath()};
    arguments << options;
    QByteArray expected;
    for (int i = 0; i < files; ++i) {
        arguments << file(QStringLiteral("f%1.LED").arg(i), samples.at(i).first);
        expected += samples.at(i).second;
    }

    QProcess program;
    startProgram(program, arguments);
    const QByteArray received = line.receive(int(expected.size()), 10000);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(received + line.receiveAll(100), expected);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

void SendModeTest::loopEndsBySigtermAfterAWholeFrame()
{
    PseudoTerminal line;
    const QString first = file(QStringLiteral("a.LED"), leds1And10File());
    const QString second = file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"));
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                           QStringLiteral("--interval"), QStringLiteral("80"), first, second});
    // Round and round: more frames than the list holds.
    QByteArray received = line.receive(5 * 24, 10000);
    QCOMPARE(received.size(), 5 * 24);
    program.terminate(); // SIGTERM, most likely in the middle of a frame
    QVERIFY(waitForEnd(program));
    received += line.receiveAll(300);

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Only whole frames, in the list's order.
    QCOMPARE(received.size() % 24, 0);
    for (qsizetype i = 0; i < received.size(); i += 24)
        QCOMPARE(received.mid(i, 24), (i / 24) % 2 == 0 ? frameOf({1, 2}) : frameOf({9}));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void SendModeTest::intervalRunsFromFrameStartToFrameStart()
{
    // A frame takes about 50 ms on the line (24 bytes, each followed by its
    // pause of 2 ms): counted from a frame's end instead of its start, each
    // interval would be that much longer.
    constexpr int IntervalMs = 100;
    constexpr int Frames = 9;
    PseudoTerminal line;
    const QString first = file(QStringLiteral("a.LED"), leds1And10File());
    const QString second = file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"));
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                           QStringLiteral("--interval"), QString::number(IntervalMs), first, second});
    const QList<PseudoTerminal::ArrivedFrame> arrived = line.receiveFrames(Frames, 24, 20000);
    program.terminate();
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(arrived.size(), Frames);
    for (int k = 0; k < Frames; ++k)
        QCOMPARE(arrived.at(k).bytes, k % 2 == 0 ? frameOf({1, 2}) : frameOf({9}));

    // The plan counts from the first frame's start, so only the last
    // frame's lateness (and the first one's, the other way) shows in the
    // span; frames counted from their ends would add 8 × 48 ms at least.
    const qint64 spanMs = (arrived.constLast().arrivalNs - arrived.constFirst().arrivalNs) / 1'000'000;
    const qint64 plannedMs = (Frames - 1) * IntervalMs;
    QVERIFY2(spanMs >= plannedMs - 100 && spanMs <= plannedMs + (Frames - 1) * 24,
             qPrintable(QStringLiteral("%1 frames in %2 ms, planned %3 ms")
                            .arg(Frames).arg(spanMs).arg(plannedMs)));
}

// A program that stood still (stopped for 200 ms, as on a machine busy
// elsewhere) sends the frames due by then at once, and the later ones on
// their plan again; planned from the late wake-up, each would be late.
void SendModeTest::framesAfterAStandstillStartOnTheirPlannedTimes()
{
    constexpr int IntervalMs = 100;
    constexpr int Frames = 12;
    PseudoTerminal line;
    const QString first = file(QStringLiteral("a.LED"), leds1And10File());
    const QString second = file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"));
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                           QStringLiteral("--interval"), QString::number(IntervalMs), first, second});
    // Stopped right after frame 3 (about 50 ms before frame 4 is due).
    QList<PseudoTerminal::ArrivedFrame> arrived = line.receiveFrames(3, 24, 20000);
    const pid_t pid = pid_t(program.processId());
    const bool stopped = arrived.size() == 3 && ::kill(pid, SIGSTOP) == 0;
    if (stopped) {
        ::usleep(200'000); // the standstill itself
        ::kill(pid, SIGCONT);
        arrived += line.receiveFrames(Frames - 3, 24, 20000);
    }
    program.terminate();
    QVERIFY(waitForEnd(program));
    QVERIFY(stopped);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(arrived.size(), Frames);

    QList<qint64> latenessMs; // against the plan, counted from frame 1's arrival
    QStringList report;
    for (int k = 0; k < Frames; ++k) {
        QCOMPARE(arrived.at(k).bytes, k % 2 == 0 ? frameOf({1, 2}) : frameOf({9}));
        const qint64 plannedNs = arrived.constFirst().arrivalNs + qint64(k) * IntervalMs * 1'000'000;
        latenessMs << (arrived.at(k).arrivalNs - plannedNs) / 1'000'000;
        report << QStringLiteral("%1: %2 ms").arg(k + 1).arg(latenessMs.constLast());
    }
    const QByteArray text = report.join(QStringLiteral(", ")).toUtf8();
    // Frames 4 to 7 catch up (each takes 50 ms on the line); of the last
    // four one at least is on time, where a plan from the late wake-up
    // leaves every one about 150 ms late.
    for (qint64 lateness : latenessMs)
        QVERIFY2(lateness > -100, text.constData());
    const qint64 leastLateAtTheEnd = *std::min_element(latenessMs.cend() - 4, latenessMs.cend());
    QVERIFY2(leastLateAtTheEnd < 75, text.constData());
}

void SendModeTest::sequenceFilesPlayOnceThroughAmongOthers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<int>>("order"); // of the sequence's three frames
    QTest::newRow("Einmal") << QStringLiteral("Einmal") << QList<int>{0, 1, 2};
    QTest::newRow("Wiederholen") << QStringLiteral("Wiederholen") << QList<int>{0, 1, 2};
    QTest::newRow("Hin und zurück") << QStringLiteral("Hin und zurück")
                                    << QList<int>{0, 1, 2, 1, 0};
}

void SendModeTest::sequenceFilesPlayOnceThroughAmongOthers()
{
    QFETCH(QString, mode);
    QFETCH(QList<int>, order);
    // Bytes as they stand, high bytes above 3 included.
    const QList<QByteArray> frames{frameOf({1, 255}), frameOf({0, 0, 7}), frameOf({9, 9, 9, 200})};
    QByteArray sequence = "Mustergenerator-Ablauf 1\r\nModus: " + mode.toUtf8() + "\r\n";
    for (const QByteArray &frame : frames) {
        sequence += "80:";
        for (char value : frame)
            sequence += ' ' + QByteArray::number(quint8(value));
        sequence += "\r\n";
    }
    PseudoTerminal line;
    // Among pattern files, its turn in the list; no name needs ".LEDA".
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--interval"),
                           QStringLiteral("80"), file(QStringLiteral("a.LED"), leds1And10File()),
                           file(QStringLiteral("lauf.txt"), sequence),
                           file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"))});
    QByteArray expected = frameOf({1, 2});
    for (int index : order)
        expected += frames.at(index);
    expected += frameOf({9});
    const QByteArray received = line.receive(int(expected.size()), 10000);
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(received + line.receiveAll(100), expected);
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

void SendModeTest::fileThatCannotBeReadLeavesThePortUnopened_data()
{
    QTest::addColumn<QString>("badFile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.LED" << "Die Datei gibt es nicht.";
    QTest::newRow("a folder") << "." << "Ordner";
    QTest::newRow("too large") << "large.LED" << "eine Musterdatei ist nie größer";
    QTest::newRow("a broken sequence") << "kaputt.LEDA" << "Zeile 3: ";
}

void SendModeTest::fileThatCannotBeReadLeavesThePortUnopened()
{
    QFETCH(QString, badFile);
    QFETCH(QString, reason);
    if (badFile == QLatin1String("large.LED"))
        file(badFile, QByteArray(9 * 1024 * 1024, '1'));
    if (badFile == QLatin1String("kaputt.LEDA"))
        file(badFile, "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n500: 1 2\r\n");

    PseudoTerminal line;
    const speed_t before = speedOf(line);
    QVERIFY(before != B9600);
    QProcess program;
    // The bad file last: every file is checked before anything is sent.
    startProgram(program, {QStringLiteral("--send"), line.devicePath(),
                           file(QStringLiteral("good.LED"), leds1And10File()),
                           m_folder->filePath(badFile)});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(speedOf(line), before);
    QCOMPARE(line.receiveAll(100), QByteArray());
}

// A file named ".LEDA", or whose first line begins with the sequence's
// mark, is a sequence: one a little off is refused with its line, the port
// is never opened, and no frame goes out as if it were a pattern.
void SendModeTest::nearlySequencesAreRefusedNotSentAsPatterns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray rest =
        "Modus: Einmal\r\n500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    const QString leda = QStringLiteral("f.LEDA");
    QTest::newRow("version 2") << leda << "Mustergenerator-Ablauf 2\r\n" + rest;
    QTest::newRow("a blank after the header") << leda << "Mustergenerator-Ablauf 1 \r\n" + rest;
    QTest::newRow("CR alone as line end")
        << leda << "Mustergenerator-Ablauf 1\r" + QByteArray(rest).replace("\r\n", "\r");
    QTest::newRow("two byte-order marks")
        << leda << "\xEF\xBB\xBF\xEF\xBB\xBFMustergenerator-Ablauf 1\r\n" + rest;
    QTest::newRow("NUL after the header")
        << leda << QByteArray("Mustergenerator-Ablauf 1\0\r\n", 27) + rest;
    QTest::newRow("UTF-16") << leda << [&] {
        const QString text = QStringLiteral("Mustergenerator-Ablauf 1\r\n") + QString::fromLatin1(rest);
        return QByteArray("\xFF\xFE")
               + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }();
    QTest::newRow("empty") << leda << QByteArray();
    QTest::newRow("named .leda") << QStringLiteral("f.leda") << QByteArray(" 1\r\n 2\r\n");
    QTest::newRow("version 2 named .LED") << QStringLiteral("f.LED")
                                          << "Mustergenerator-Ablauf 2\r\n" + rest;
    QTest::newRow("a blank after the header, no extension")
        << QStringLiteral("f") << "Mustergenerator-Ablauf 1 \r\n" + rest;
}

void SendModeTest::nearlySequencesAreRefusedNotSentAsPatterns()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    PseudoTerminal line;
    const speed_t before = speedOf(line);
    QVERIFY(before != B9600);
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), file(name, bytes)});
    QVERIFY(waitForEnd(program));
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 1, qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Zeile 1: ")) && error.contains(name), qPrintable(error));
    QCOMPARE(error.count(QLatin1Char('\n')), 1);
    QCOMPARE(speedOf(line), before);
    QCOMPARE(line.receiveAll(100), QByteArray());
}

void SendModeTest::portThatWillNotOpen()
{
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), QStringLiteral("/dev/null"),
                           file(QStringLiteral("a.LED"), leds1And10File())});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("Schnittstelle nicht verfügbar"))
                 && error.contains(QStringLiteral("Das ist keine serielle Schnittstelle.")),
             qPrintable(error));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void SendModeTest::portLostOnTheWay()
{
    PseudoTerminal line;
    // The program must not hold the far end too, or closing it here would
    // not end the line.
    QVERIFY(::fcntl(line.farEndDescriptor(), F_SETFD, FD_CLOEXEC) == 0);
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--loop"),
                           QStringLiteral("--interval"), QStringLiteral("80"),
                           file(QStringLiteral("a.LED"), leds1And10File())});
    QCOMPARE(line.receive(24, 10000), frameOf({1, 2}));
    line.closeFarEnd(); // the other side of the line goes away
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("weggefallen")), qPrintable(error));
}

void SendModeTest::lineThatTakesNoDataEndsInFailure()
{
    PseudoTerminal line;
    // Nobody reads the far end: the line's queue is full before the
    // program opens it, so the first frame finds no room.
    QVERIFY(line.fillQueue() > 0);
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--interval"),
                           QStringLiteral("80"), file(QStringLiteral("a.LED"), leds1And10File()),
                           file(QStringLiteral("b.LED"), QByteArrayLiteral(" 9\r\n"))});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Dropping the stalled frame emptied the queue, so the second frame
    // went out; the list as a whole still was not sent.
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(error, QString::fromUtf8("mustergenerator: Die Schnittstelle nimmt keine Daten an. Das "
                                      "Muster wurde nicht übertragen.\n"));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QVERIFY(line.receiveAll(300).endsWith(frameOf({9})));
}

void SendModeTest::usageErrorOpensNothing()
{
    PseudoTerminal line;
    const speed_t before = speedOf(line);
    QProcess program;
    startProgram(program, {QStringLiteral("--send"), line.devicePath(), QStringLiteral("--interval"),
                           QStringLiteral("50"), file(QStringLiteral("a.LED"), leds1And10File())});
    QVERIFY(waitForEnd(program));
    QCOMPARE(program.exitCode(), 2);
    QCOMPARE(speedOf(line), before);
    QCOMPARE(line.receiveAll(100), QByteArray());
}

QTEST_GUILESS_MAIN(SendModeTest)
#include "tst_send_mode.moc"
