// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// `mustergenerator --send PORT -`: the built program, with no display,
// sending the frames a script writes on its stdin, into a printing virtual
// board and into pseudo-terminals whose far end the test reads.

#include "board/frame_text.h"
#include "pattern/board_frame.h"
#include "without_display.h"

#include "board_errors.h"
#include "child_program.h"
#include "printing_board.h"
#include "program_errors.h"
#include "pseudo_terminal.h"
#include "sample_patterns.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

const QString Program = QStringLiteral(MUSTERGENERATOR_PROGRAM);
constexpr int Limit = 20000;

void startSender(QProcess &sender, const QString &port, const QStringList &options = {})
{
    sender.setProcessEnvironment(withoutDisplay());
    sender.start(Program, QStringList{QStringLiteral("--send"), port} + options
                              + QStringList{QStringLiteral("-")});
}

// Ends the program should it hang, so that the test fails instead.
bool waitForEnd(QProcess &program, int limitMs = Limit)
{
    if (program.waitForFinished(limitMs))
        return true;
    program.kill();
    program.waitForFinished();
    return false;
}

// A frame as a script writes it: the 24 values with single blanks.
QByteArray lineOf(const QByteArray &frame)
{
    QByteArrayList values;
    for (const char value : frame)
        values << QByteArray::number(quint8(value));
    return values.join(' ');
}

// Frame k of the tests: two LEDs, a different pair for every k below 14,400.
QByteArray frameNumbered(int k)
{
    return boardFrame(patternOf({k % 120 + 1, (k / 120) % 120 + 1})).bytes();
}

// What the program's stdout says of each line, by the line's number:
// "gesendet", "verworfen" or "fehlerhaft: <Grund>". A line of another
// form, or a number told twice, is reported in `wrong`.
QMap<int, QString> outcomesOf(const QByteArray &output, QString &wrong)
{
    static const QRegularExpression form(
        QStringLiteral("^(gesendet|verworfen) ([1-9][0-9]*)$|^fehlerhaft ([1-9][0-9]*): (.+)$"));
    QMap<int, QString> outcomes;
    const QString text = QString::fromUtf8(output);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        wrong += QStringLiteral("no line end at the end; ");
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = form.match(line);
        if (!match.hasMatch()) {
            wrong += QStringLiteral("„%1“; ").arg(line);
            continue;
        }
        const bool bad = match.capturedLength(3) > 0;
        const int number = (bad ? match.captured(3) : match.captured(2)).toInt();
        if (outcomes.contains(number))
            wrong += QStringLiteral("%1 twice; ").arg(number);
        outcomes[number] =
            bad ? QStringLiteral("fehlerhaft: ") + match.captured(4) : match.captured(1);
    }
    return outcomes;
}

// The numbers told `what`, in order.
QList<int> numbersTold(const QMap<int, QString> &outcomes, const QString &what)
{
    QList<int> numbers;
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it) {
        if (it.value() == what)
            numbers << it.key();
    }
    return numbers;
}

QList<int> oneTo(int count)
{
    QList<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers << n;
    return numbers;
}

// The bad lines of an input: line number → the start of its reason.
using Reasons = QMap<int, QString>;

} // namespace

class ScriptFramesTest : public QObject
{
    Q_OBJECT

private slots:
    void aFastWriterWaitsOnlyForTheNewestFrame();
    void aSlowWriterHasEveryFrameSent();
    void badLinesAreToldAndSkipped_data();
    void badLinesAreToldAndSkipped();
    void stdinFromAFile();
    void aStdinThatCannotBeReadFails();
    void settleWaitsBeforeTheFirstFrame();
    void sigtermEndsWhileStdoutIsNotRead();
    void aStalledLineEndsInFailure();
    void aLostPortEndsInFailure();
};

// Far more lines than the line can carry, written at once: the board shows
// whole frames only, each the frame of a line told "gesendet", in order,
// and the last is the last line's.
void ScriptFramesTest::aFastWriterWaitsOnlyForTheNewestFrame()
{
    constexpr int Lines = 400; // 29 s on the line, every one sent
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    PrintingBoard board(Program, runtime.path());
    QVERIFY(!board.link.isEmpty());

    QByteArray input;
    for (int k = 1; k <= Lines; ++k)
        input += lineOf(frameNumbered(k)) + '\n';
    // One run of the writer; the board is to show the frames told "gesendet".
    struct
    {
        QString wrong;
        QMap<int, QString> outcomes;
        QByteArray shown;
    } run;
    const auto writeAll = [&] {
        run = {};
        QProcess sender;
        startSender(sender, board.link);
        sender.write(input);
        sender.closeWriteChannel();
        const bool ended = waitForEnd(sender);
        const QByteArray errors = programErrors(sender.readAllStandardError());
        if (!ended || sender.exitStatus() != QProcess::NormalExit || sender.exitCode() != 0
            || !errors.isEmpty()) {
            run.wrong =
                QStringLiteral("exit %1: ").arg(sender.exitCode()) + QString::fromLocal8Bit(errors);
            return;
        }
        run.outcomes = outcomesOf(sender.readAllStandardOutput(), run.wrong);
        for (int k : numbersTold(run.outcomes, QStringLiteral("gesendet")))
            run.shown += frameText(decodeBoardFrame(boardFrameOfBytes(frameNumbered(k))).pattern);
    };
    const PrintingBoard::Printed printed = board.printedFor(
        writeAll,
        [&](const QByteArray &output) {
            return !run.wrong.isEmpty() || output.size() >= run.shown.size();
        },
        Limit);
    QVERIFY2(run.wrong.isEmpty(), qPrintable(run.wrong));
    QCOMPARE(run.outcomes.keys(), oneTo(Lines));
    const QList<int> sent = numbersTold(run.outcomes, QStringLiteral("gesendet"));
    QCOMPARE(sent.size() + numbersTold(run.outcomes, QStringLiteral("verworfen")).size(), Lines);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.constLast(), Lines);
    QVERIFY2(sent.size() < Lines / 2,
             qPrintable(QStringLiteral("%1 of %2 sent").arg(sent.size()).arg(Lines)));

    QCOMPARE(printed.output, run.shown);
    // Nothing more, and no frame cut short but the ones written again.
    QCOMPARE(board.program.readOutput(FrameTextLength, 300), QByteArray());
    QCOMPARE(boardErrorsOfASender(printed.errors + board.program.readErrors(100)), QByteArray());
}

// A writer that waits for each frame's "gesendet" before the next line:
// every frame goes out, in order, and nothing is dropped.
void ScriptFramesTest::aSlowWriterHasEveryFrameSent()
{
    constexpr int Lines = 6;
    PseudoTerminal line;
    QProcess sender;
    startSender(sender, line.devicePath());
    QByteArray expected;
    for (int k = 1; k <= Lines; ++k) {
        sender.write(lineOf(frameNumbered(k)) + (k % 2 == 0 ? "\r\n" : "\n"));
        expected += frameNumbered(k);
        const QByteArray told = "gesendet " + QByteArray::number(k) + '\n';
        const QDeadlineTimer deadline(Limit);
        while (!sender.canReadLine() && !deadline.hasExpired())
            sender.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        QCOMPARE(sender.readLine(), told);
    }
    sender.closeWriteChannel();
    QVERIFY(waitForEnd(sender));
    QCOMPARE(sender.exitCode(), 0);
    // Read in two steps: the order of the two reads matters.
    const QByteArray received = line.receive(int(expected.size()), Limit);
    QCOMPARE(received + line.receiveAll(100), expected);
    QCOMPARE(sender.readAllStandardOutput(), QByteArray());
    QCOMPARE(programErrors(sender.readAllStandardError()), QByteArray());
}

void ScriptFramesTest::badLinesAreToldAndSkipped_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Reasons>("bad");   // line → the start of its reason
    QTest::addColumn<int>("lastGood");  // its line, 0: none
    QTest::addColumn<int>("lastFrame"); // frameNumbered() of it
    QTest::addColumn<int>("status");

    const QByteArray good1 = lineOf(frameNumbered(1));
    const QByteArray good2 = lineOf(frameNumbered(2));
    const QByteArray three = "1 2 3";
    QTest::newRow("nothing at all") << QByteArray() << Reasons{} << 0 << 0 << 0;
    QTest::newRow("one line, CR LF") << good1 + "\r\n" << Reasons{} << 1 << 1 << 0;
    QTest::newRow("a last line without its line end")
        << good1 + "\n" + good2 << Reasons{} << 2 << 2 << 0;
    QTest::newRow("too few values")
        << good1 + "\n" + three + "\n"
        << Reasons{{2, QStringLiteral("Es stehen nur 3 statt 24 Werte")}} << 1 << 1 << 1;
    QTest::newRow("a value above 255")
        << "1 2 3 4 256" + good1.mid(good1.indexOf(' ', 8)) + "\n" + good2 + "\n"
        << Reasons{{1, QStringLiteral("Wert 5 „256“ liegt nicht zwischen 0 und 255.")}} << 2 << 2
        << 1;
    QTest::newRow("25 values") << good1 + " 0\n"
                               << Reasons{{1, QStringLiteral("Nach dem 24. Wert steht noch etwas")}}
                               << 0 << 0 << 1;
    QTest::newRow("a tab between values")
        << QByteArray(good1).replace(' ', '\t') + "\n"
        << Reasons{{1, QStringLiteral("Nach Wert 1 muss ein Leerzeichen")}} << 0 << 0 << 1;
    QTest::newRow("a frame line of a sequence file")
        << "500: " + good1 + "\n"
        << Reasons{{1, QStringLiteral("Wert 1 „500“ liegt nicht")}} << 0 << 0 << 1;
    QTest::newRow("an empty line between frames")
        << good1 + "\n\n" + good2 + "\n"
        << Reasons{{2, QStringLiteral("Wert 1 fehlt.")}} << 3 << 2 << 1;
    QTest::newRow("a CR alone is no line end")
        << good1 + "\r" + good2 + "\n"
        << Reasons{{1, QStringLiteral("Nach dem 24. Wert")}} << 0 << 0 << 1;
    QTest::newRow("a line far too long")
        << QByteArray(100000, '7') + "\n" + good2 + "\n"
        << Reasons{{1, QStringLiteral("Die Zeile ist länger als 4096 Zeichen.")}} << 2 << 2 << 1;
    QTest::newRow("the last line bad")
        << good1 + "\n" + three << Reasons{{2, QStringLiteral("Es stehen nur 3")}} << 1 << 1 << 1;
}

// Every line is told: a bad one with its reason, skipped; the last good
// line is the last frame on the line, and a bad line makes the status 1.
void ScriptFramesTest::badLinesAreToldAndSkipped()
{
    QFETCH(QByteArray, input);
    QFETCH(Reasons, bad);
    QFETCH(int, lastGood);
    QFETCH(int, lastFrame);
    QFETCH(int, status);

    PseudoTerminal line;
    QProcess sender;
    startSender(sender, line.devicePath());
    sender.write(input);
    sender.closeWriteChannel(); // the end of stdin ends it
    QVERIFY(waitForEnd(sender));
    QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sender.exitCode(), status);
    QCOMPARE(programErrors(sender.readAllStandardError()), QByteArray());

    QString wrong;
    const QMap<int, QString> outcomes = outcomesOf(sender.readAllStandardOutput(), wrong);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const int lines = int(input.count('\n')) + (input.isEmpty() || input.endsWith('\n') ? 0 : 1);
    QCOMPARE(outcomes.keys(), oneTo(lines));
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it) {
        const bool toldBad = it.value().startsWith(QLatin1String("fehlerhaft: "));
        QVERIFY2(toldBad == bad.contains(it.key()),
                 qPrintable(QString::number(it.key()) + it.value()));
        if (toldBad)
            QVERIFY2(it.value().mid(12).startsWith(bad.value(it.key())), qPrintable(it.value()));
    }
    const QByteArray received = line.receiveAll(200);
    QCOMPARE(received.size() % 24, 0);
    if (lastGood == 0) {
        QCOMPARE(received, QByteArray());
    } else {
        QCOMPARE(received.right(24), frameNumbered(lastFrame));
        QCOMPARE(outcomes.value(lastGood), QStringLiteral("gesendet"));
    }
}

// Stdin a regular file: its lines as a pipe's, to its end.
void ScriptFramesTest::stdinFromAFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile lines(folder.filePath(QStringLiteral("frames.txt")));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    for (int k = 1; k <= 50; ++k)
        lines.write(lineOf(frameNumbered(k)) + "\r\n");
    lines.close();

    PseudoTerminal line;
    QProcess sender;
    sender.setStandardInputFile(lines.fileName());
    startSender(sender, line.devicePath());
    QVERIFY(waitForEnd(sender));
    QCOMPARE(sender.exitCode(), 0);
    QString wrong;
    const QMap<int, QString> outcomes = outcomesOf(sender.readAllStandardOutput(), wrong);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(outcomes.keys(), oneTo(50));
    QCOMPARE(outcomes.value(50), QStringLiteral("gesendet"));
    const QByteArray received = line.receiveAll(200);
    QCOMPARE(received.size() % 24, 0);
    QCOMPARE(received.right(24), frameNumbered(50));
    QCOMPARE(programErrors(sender.readAllStandardError()), QByteArray());
}

// Stdin a folder: reading it fails (EISDIR). That is no end of the input
// but a failure, with the system's reason; nothing goes out.
void ScriptFramesTest::aStdinThatCannotBeReadFails()
{
    const int folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    PseudoTerminal line;
    QProcess sender;
    sender.setChildProcessModifier([folder] { ::dup2(folder, STDIN_FILENO); });
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_ALL"));
    sender.setProcessEnvironment(environment);
    sender.start(Program,
                 QStringList{QStringLiteral("--send"), line.devicePath(), QStringLiteral("-")});
    const bool ended = waitForEnd(sender);
    ::close(folder);
    QVERIFY(ended);
    QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sender.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(programErrors(sender.readAllStandardError())),
             QStringLiteral("mustergenerator: Die Standardeingabe konnte nicht gelesen werden: "
                            "Is a directory\n"));
    QCOMPARE(sender.readAllStandardOutput(), QByteArray());
    QCOMPARE(line.receiveAll(100), QByteArray());
}

// --settle as for files: nothing goes out before it has passed.
void ScriptFramesTest::settleWaitsBeforeTheFirstFrame()
{
    constexpr int SettleMs = 400;
    PseudoTerminal line;
    QProcess sender;
    QElapsedTimer clock;
    clock.start();
    startSender(sender, line.devicePath(), {QStringLiteral("--settle"), QString::number(SettleMs)});
    sender.write(lineOf(frameNumbered(1)) + '\n');
    sender.closeWriteChannel();
    QVERIFY(sender.waitForBytesWritten(Limit) || sender.bytesToWrite() == 0);
    const QByteArray first = line.receive(1, Limit);
    const qint64 arrivedMs = clock.elapsed();
    QVERIFY(waitForEnd(sender));
    QCOMPARE(sender.exitCode(), 0);
    QCOMPARE(first + line.receiveAll(100), frameNumbered(1));
    QVERIFY2(arrivedMs >= SettleMs, qPrintable(QStringLiteral("after %1 ms").arg(arrivedMs)));
    QCOMPARE(sender.readAllStandardOutput(), QByteArray("gesendet 1\n"));
}

// Its stdout is a pipe nobody reads, full; stdin stays open. SIGTERM ends
// it all the same, at once, with the frame under way finished.
void ScriptFramesTest::sigtermEndsWhileStdoutIsNotRead()
{
    int output[2] = {-1, -1};
    QVERIFY(::pipe2(output, O_CLOEXEC) == 0);
    const int capacity = ::fcntl(output[0], F_SETPIPE_SZ, 4096);
    QVERIFY(capacity > 0);

    PseudoTerminal line;
    QProcess sender;
    const int writeEnd = output[1];
    sender.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
    startSender(sender, line.devicePath());
    ::close(output[1]);
    QVERIFY(sender.waitForStarted(Limit));

    // Enough lines that their "verworfen" fill the pipe many times over.
    QByteArray input;
    for (int k = 1; k <= 3000; ++k)
        input += lineOf(frameNumbered(k)) + '\n';
    sender.write(input);
    int queued = 0;
    const QDeadlineTimer deadline(Limit);
    while (queued < capacity - 32 && !deadline.hasExpired()) {
        sender.waitForBytesWritten(10);
        ::ioctl(output[0], FIONREAD, &queued);
    }
    QVERIFY2(queued >= capacity - 32,
             qPrintable(QStringLiteral("%1 of %2 bytes").arg(queued).arg(capacity)));

    sender.terminate();
    const bool ended = waitForEnd(sender, 5000);
    // What did reach the pipe is whole lines of the usual form (a line is
    // written in one piece, and a pipe takes such a write whole or waits).
    QByteArray told(capacity, '\0');
    const ssize_t got = ::read(output[0], told.data(), size_t(told.size()));
    ::close(output[0]);
    QVERIFY(ended);
    told.truncate(std::max<ssize_t>(0, got));
    QString wrong;
    QVERIFY(!outcomesOf(told, wrong).isEmpty());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sender.exitCode(), 0);
    const QByteArray received = line.receiveAll(200);
    QVERIFY(!received.isEmpty());
    QCOMPARE(received.size() % 24, 0);
}

// The line takes no data: the frame is told "verworfen", the reason goes
// to stderr, and the program ends with status 1.
void ScriptFramesTest::aStalledLineEndsInFailure()
{
    PseudoTerminal line;
    QVERIFY(line.fillQueue() > 0); // nobody reads the far end
    QProcess sender;
    startSender(sender, line.devicePath());
    sender.write(lineOf(frameNumbered(1)) + '\n');
    QVERIFY(waitForEnd(sender)); // stdin still open
    QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sender.exitCode(), 1);
    QCOMPARE(sender.readAllStandardOutput(), QByteArray("verworfen 1\n"));
    QCOMPARE(QString::fromUtf8(programErrors(sender.readAllStandardError())),
             QStringLiteral("mustergenerator: Die Schnittstelle nimmt keine Daten an. Das Muster "
                            "wurde nicht übertragen.\n"));
}

void ScriptFramesTest::aLostPortEndsInFailure()
{
    PseudoTerminal line;
    QVERIFY(::fcntl(line.farEndDescriptor(), F_SETFD, FD_CLOEXEC) == 0);
    QProcess sender;
    startSender(sender, line.devicePath());
    sender.write(lineOf(frameNumbered(1)) + '\n');
    QVERIFY(sender.waitForBytesWritten(Limit));
    QCOMPARE(line.receive(24, Limit), frameNumbered(1));
    line.closeFarEnd();
    QVERIFY(waitForEnd(sender)); // stdin still open
    QCOMPARE(sender.exitCode(), 1);
    const QString error = QString::fromUtf8(programErrors(sender.readAllStandardError()));
    QVERIFY2(error.contains(QStringLiteral("weggefallen")), qPrintable(error));
    QCOMPARE(sender.readAllStandardOutput(), QByteArray("gesendet 1\n"));
}

QTEST_GUILESS_MAIN(ScriptFramesTest)
#include "tst_script_frames.moc"
