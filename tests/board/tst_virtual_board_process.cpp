// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program as a virtual board, `--virtual-board --print`, run as
// a child with no display: what it prints for what arrives on its line, and
// the life of its link.

#include "board/frame_text.h"
#include "pattern/board_frame.h"
#include "pattern/byte_list.h"

#include "link/virtual_board_link.h"

#include "board_errors.h"
#include "child_program.h"
#include "form1_fixture.h"
#include "printing_board.h"
#include "pseudo_terminal.h"
#include "raw_sender.h"
#include "sample_patterns.h"
#include "without_display.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Form1Fixture;

namespace {

const QString Program = QStringLiteral(MUSTERGENERATOR_PROGRAM);
constexpr int Limit = 5000;

QByteArray frameTextOf(const QList<int> &ledsOn)
{
    return frameText(patternOf(ledsOn));
}

// A pattern file as "Muster speichern" writes it.
QByteArray patternFileOf(const QList<int> &ledsOn)
{
    QByteArray file;
    for (const QString &entry : byteListEntries(patternOf(ledsOn)))
        file += entry.toLatin1() + "\r\n";
    return file;
}

bool exists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The bytes `pid` has read so far, all its reads together (rchar of
// /proc/PID/io); -1 where that cannot be read.
qint64 bytesReadBy(pid_t pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Sends `bytes` and then keeps the line quiet for 60 ms, three times the
// board's frame pause. The quiet time starts once the board has read the
// bytes: a board that is not scheduled meanwhile would read them together
// with the bytes after the pause and rightly see no pause at all.
bool sendThenPause(const RawSender &sender, ChildProgram &board, const QByteArray &bytes)
{
    const qint64 readBefore = bytesReadBy(board.pid());
    if (readBefore < 0 || !sender.send(bytes))
        return false;
    const QDeadlineTimer deadline(Limit);
    while (bytesReadBy(board.pid()) < readBefore + bytes.size() && !deadline.hasExpired())
        QThread::msleep(1);
    QThread::msleep(60);
    return !deadline.hasExpired();
}

// A board whose stdout is not the test's pipe (a fifo, /dev/null): its
// link is the first name in the runtime folder, awaited until it runs.
struct BoardOnOutput
{
    BoardOnOutput(const QString &runtimeFolder, int output, bool printing)
        : program(QStringList{Program, QStringLiteral("--virtual-board")}
                      + (printing ? QStringList{QStringLiteral("--print")} : QStringList{}),
                  {{"XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder)},
                   {"DISPLAY", QByteArray()},
                   {"WAYLAND_DISPLAY", QByteArray()},
                   {"QT_QPA_PLATFORM", printing ? QByteArray() : QByteArray("offscreen")}},
                  output)
        , link(runtimeFolder + QStringLiteral("/mustergenerator-platine"))
    {
        const QDeadlineTimer deadline(Limit);
        while (!runningBoardDevice(link) && program.isRunning() && !deadline.hasExpired())
            QThread::msleep(5);
    }

    bool runs() const { return runningBoardDevice(link).has_value(); }

    ChildProgram program;
    QString link;
};

// A fifo in `folder` whose reader, the test, never reads.
struct NeverReadFifo
{
    explicit NeverReadFifo(const QString &folder)
    {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/ausgabe"));
        if (::mkfifo(path.constData(), 0600) != 0)
            return;
        reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    }
    ~NeverReadFifo()
    {
        closeWriter();
        if (reader >= 0)
            ::close(reader);
    }
    void closeWriter()
    {
        if (writer >= 0)
            ::close(writer);
        writer = -1;
    }
    qsizetype queued() const
    {
        int count = 0;
        return ::ioctl(reader, FIONREAD, &count) == 0 ? count : -1;
    }

    int reader = -1;
    int writer = -1;
};

// Sends `frame` again and again until the board takes no more: its stdout
// is full (as `fifo` shows) and so is its line. The number of whole frames
// sent.
qint64 sendUntilTheBoardWaits(const RawSender &sender, const NeverReadFifo &fifo,
                              const QByteArray &frame)
{
    ::fcntl(sender.descriptor(), F_SETFL, ::fcntl(sender.descriptor(), F_GETFL) | O_NONBLOCK);
    qint64 bytes = 0;
    const QDeadlineTimer deadline(Limit);
    while (!deadline.hasExpired()) {
        const QByteArray pending = frame.mid(int(bytes % frame.size()));
        const ssize_t written =
            ::write(sender.descriptor(), pending.constData(), size_t(pending.size()));
        if (written > 0) {
            bytes += written;
            continue;
        }
        // The line is full; done once the pipe is full as well and the
        // board has stopped taking bytes.
        pollfd room{sender.descriptor(), POLLOUT, 0};
        if (::poll(&room, 1, 100) == 0 && fifo.queued() >= 32 * 1024)
            break;
    }
    // A frame under way stays incomplete: nothing follows it.
    return bytes / frame.size();
}

// Sends frames as fast as the line takes them, from a thread of its own,
// until it is stopped or the line goes.
class Flood
{
public:
    explicit Flood(const QString &link)
        : m_sender(link)
    {
        ::fcntl(m_sender.descriptor(), F_SETFL,
                ::fcntl(m_sender.descriptor(), F_GETFL) | O_NONBLOCK);
        m_thread = std::thread([this] {
            QByteArray frames;
            for (int i = 0; i < 170; ++i)
                frames += boardFrame(patternOf({1 + i % 120})).bytes();
            while (!m_stop.load()) {
                const ssize_t written =
                    ::write(m_sender.descriptor(), frames.constData(), size_t(frames.size()));
                if (written > 0) {
                    m_sent += written;
                    continue;
                }
                if (errno != EAGAIN)
                    return; // the board has gone
                pollfd room{m_sender.descriptor(), POLLOUT, 0};
                ::poll(&room, 1, 10);
            }
        });
    }
    ~Flood()
    {
        m_stop.store(true);
        m_thread.join();
    }
    Flood(const Flood &) = delete;
    Flood &operator=(const Flood &) = delete;

    bool isOpen() const { return m_sender.isOpen(); }
    qint64 sent() const { return m_sent.load(); }

private:
    RawSender m_sender;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

} // namespace

class VirtualBoardProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printsTheEditorsTransmit();
    void printsWhatLiveSendingSends();
    void printsWhatSendFromTheCommandLineSends();
    void resynchronisesAfterACutFrameAndALostByte();
    void warnsOnStderrOnly();
    void endsInOrderAndRemovesItsLink_data();
    void endsInOrderAndRemovesItsLink();
    void endsAtOnceWhenStdoutIsNotRead_data();
    void endsAtOnceWhenStdoutIsNotRead();
    void stdoutThatCannotBeWrittenEndsInFailure();
    void bytesWaitingForTheReaderAreNoPause();
    void endsAtOnceUnderAFlood_data();
    void endsAtOnceUnderAFlood();
    void aStaleLinkIsNeverSentInto_data();
    void aStaleLinkIsNeverSentInto();
    void replacesALeftOverLink();
    void aSecondBoardGetsTheNextNumber();
    void usesAFolderOfItsOwnWithoutARuntimeFolder();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void VirtualBoardProcessTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
}

void VirtualBoardProcessTest::printsTheEditorsTransmit()
{
    PrintingBoard board(Program, m_runtime->path());
    QCOMPARE(board.link, m_runtime->filePath(QStringLiteral("mustergenerator-platine")));

    const QList<int> drawn{1, 2, 10, 11, 20, 45, 56, 78, 101, 111, 120};
    auto form = shownForm1();
    typePortText(*form, board.link);
    click(form->command(Form1::Command::OpenPort));
    for (int led : drawn)
        click(form->led(led));
    click(form->command(Form1::Command::TakeOver));
    const QByteArray expected = frameTextOf(drawn);
    const PrintingBoard::Printed printed =
        board.printedFor([&] { click(form->command(Form1::Command::Transmit)); },
                         PrintingBoard::atLeast(expected.size()), Limit);
    QCOMPARE(printed.output, expected);
    click(form->command(Form1::Command::ClosePort));
    QCOMPARE(printed.errors + board.program.readErrors(100), QByteArray());
}

void VirtualBoardProcessTest::printsWhatLiveSendingSends()
{
    PrintingBoard board(Program, m_runtime->path());
    auto form = shownForm1();
    typePortText(*form, board.link);
    click(form->command(Form1::Command::OpenPort));
    auto *live = form->findChild<QAction *>(QStringLiteral("liveSending"));
    QVERIFY(live);
    // Switched on (again): the grid goes out as it stands.
    const auto switchOn = [live] {
        if (live->isChecked())
            live->trigger();
        live->trigger();
    };
    // Turned on with the port open: the grid as it stands, empty.
    PrintingBoard::Printed printed =
        board.printedFor(switchOn, PrintingBoard::atLeast(FrameTextLength), Limit, true);
    QVERIFY(live->isChecked());
    QCOMPARE(printed.output, frameTextOf({}));

    // Each click is a state of the grid; newest wins, so quick clicks may
    // go out together, but never out of order and the last is the grid.
    const QList<int> drawn{1, 15, 30, 60, 77, 120};
    QList<QByteArray> states;
    for (qsizetype i = 1; i <= drawn.size(); ++i)
        states << frameTextOf(drawn.first(i));
    bool drawing = true;
    const auto drawThenSwitchOnAgain = [&] {
        if (!drawing)
            return switchOn();
        for (int led : drawn)
            click(form->led(led));
        drawing = false;
    };
    printed = board.printedFor(
        drawThenSwitchOnAgain,
        [&](const QByteArray &output) {
            return output.size() % FrameTextLength == 0 && output.endsWith(states.constLast());
        },
        Limit, true);
    QVERIFY2(printed.output.endsWith(states.constLast()), printed.output.constData());
    qsizetype reached = -1;
    for (qsizetype at = 0; at < printed.output.size(); at += FrameTextLength) {
        const qsizetype state = states.indexOf(printed.output.mid(at, FrameTextLength));
        QVERIFY2(state > reached, printed.output.constData());
        reached = state;
    }
    QTest::qWait(300);
    QCOMPARE(board.program.readOutput(1, 0), QByteArray());
    QCOMPARE(printed.errors, QByteArray());
    // The byte list is left alone: live sending is no take-over.
    QCOMPARE(entries(*form), QStringList());
    click(form->command(Form1::Command::ClosePort));
}

void VirtualBoardProcessTest::printsWhatSendFromTheCommandLineSends()
{
    PrintingBoard board(Program, m_runtime->path());
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QList<QList<int>> patterns{{1, 10}, {111, 120, 55}, {}};
    QStringList arguments{Program, QStringLiteral("--send"), board.link,
                          QStringLiteral("--interval"), QStringLiteral("80")};
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        QFile file(files.filePath(QStringLiteral("muster%1.LED").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(patternFileOf(patterns.at(i)));
        arguments << file.fileName();
    }
    QByteArray expected;
    for (const QList<int> &pattern : patterns)
        expected += frameTextOf(pattern);
    QStringList wrongEndings;
    const PrintingBoard::Printed printed = board.printedFor(
        [&] {
            ChildProgram sender(arguments,
                                {{"DISPLAY", QByteArray()}, {"QT_QPA_PLATFORM", QByteArray()}});
            if (!sender.waitForEnd(Limit) || !sender.exitedWith(0))
                wrongEndings << sender.howItEnded() + QLatin1Char(' ')
                                    + QString::fromLocal8Bit(sender.readErrors(0));
        },
        PrintingBoard::atLeast(expected.size()), Limit);
    QVERIFY2(wrongEndings.isEmpty(), qPrintable(wrongEndings.join(QLatin1Char('\n'))));
    QCOMPARE(printed.output, expected);
    QCOMPARE(boardErrorsOfASender(printed.errors + board.program.readErrors(100)), QByteArray());
}

void VirtualBoardProcessTest::resynchronisesAfterACutFrameAndALostByte()
{
    PrintingBoard board(Program, m_runtime->path());
    RawSender sender(board.link);
    QVERIFY(sender.isOpen());

    // Each part goes out in one write: the only pauses on the line are the
    // test's own, never a hold-up of the test's thread between two bytes.
    // A frame whose last byte is lost, and the next frame after the pause.
    QVERIFY(sendThenPause(sender, board.program, boardFrame(patternOf({1})).bytes().left(23)));
    QVERIFY(sender.send(boardFrame(patternOf({12, 13})).bytes()));
    const QByteArray second = frameTextOf({12, 13});
    QCOMPARE(board.program.readOutput(second.size(), Limit), second);
    // Ten bytes of a frame cut short, then a pause, then two frames.
    QVERIFY(sendThenPause(sender, board.program, boardFrame(patternOf({50})).bytes().left(10)));
    QVERIFY(
        sender.send(boardFrame(patternOf({60})).bytes() + boardFrame(patternOf({70, 80})).bytes()));
    const QByteArray lastTwo = frameTextOf({60}) + frameTextOf({70, 80});
    QCOMPARE(board.program.readOutput(lastTwo.size(), Limit), lastTwo);

    const QByteArray note = "mustergenerator: " + cutFrameNote().toUtf8() + '\n';
    QCOMPARE(board.program.readErrors(Limit), note + note);
}

void VirtualBoardProcessTest::warnsOnStderrOnly()
{
    PrintingBoard board(Program, m_runtime->path());
    // A terminal's settings as it opens: 38400 baud, newlines as CR LF.
    RawSender sender(board.link, RawSender::Settings::AsOpened);
    QVERIFY(sender.isOpen());
    QByteArray frame = boardFrame(patternOf({5})).bytes();
    frame[3] = char(0x80); // column 2's high byte: no LED for bit 7
    QVERIFY(sender.send(frame));
    QCOMPARE(board.program.readOutput(frameTextOf({5}).size(), Limit), frameTextOf({5}));

    const QList<QByteArray> lines = board.program.readErrors(Limit).split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QByteArray("mustergenerator: Warnung: 38400 Baud statt 9600; "
                                     "Ausgabe wird umgesetzt (ONLCR)"));
    QVERIFY2(lines.at(1).contains("Spalte 2"), lines.at(1).constData());
    QCOMPARE(lines.at(2), QByteArray());
}

void VirtualBoardProcessTest::endsInOrderAndRemovesItsLink_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the reader of stdout goes
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("stdout closed") << 0;
}

void VirtualBoardProcessTest::endsInOrderAndRemovesItsLink()
{
    QFETCH(int, signalNumber);
    PrintingBoard board(Program, m_runtime->path());
    QVERIFY(exists(board.link));
    QVERIFY(exists(board.link + QStringLiteral(".lock")));
    QVERIFY(QFileInfo(board.link).symLinkTarget().startsWith(QLatin1String("/dev/pts/")));

    if (signalNumber != 0) {
        QCOMPARE(::kill(board.program.pid(), signalNumber), 0);
    } else {
        // Noticed at once, not only at the next frame's write.
        board.program.closeOutput();
    }
    QVERIFY(board.program.waitForEnd(Limit));
    QVERIFY2(board.program.exitedWith(0), qPrintable(board.program.howItEnded()));
    QVERIFY(!exists(board.link));
    QVERIFY(!exists(board.link + QStringLiteral(".lock")));
}

void VirtualBoardProcessTest::endsAtOnceWhenStdoutIsNotRead_data()
{
    QTest::addColumn<QList<int>>("signalNumbers"); // several: sent together
    QTest::newRow("SIGINT") << QList<int>{SIGINT};
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
    QTest::newRow("SIGHUP") << QList<int>{SIGHUP};
    // Both arrive before the event loop sees the first: the second ends
    // the board from the handler.
    QTest::newRow("SIGINT and SIGTERM at once") << QList<int>{SIGINT, SIGTERM};
}

void VirtualBoardProcessTest::endsAtOnceWhenStdoutIsNotRead()
{
    QFETCH(QList<int>, signalNumbers);
    NeverReadFifo fifo(m_runtime->path());
    QVERIFY(fifo.writer >= 0);
    BoardOnOutput board(m_runtime->path(), fifo.writer, true);
    fifo.closeWriter();
    QVERIFY2(board.runs(), qPrintable(board.program.howItEnded()));
    RawSender sender(board.link);
    QVERIFY(sender.isOpen());
    const qint64 sent = sendUntilTheBoardWaits(sender, fifo, boardFrame(patternOf({3, 4})).bytes());
    QVERIFY2(sent > 1000, qPrintable(QString::number(sent)));
    QVERIFY(board.program.isRunning());

    if (signalNumbers.size() == 1) {
        QCOMPARE(::kill(board.program.pid(), signalNumbers.first()), 0);
    } else {
        // Stopped, so that both are pending when it goes on.
        QCOMPARE(::kill(board.program.pid(), SIGSTOP), 0);
        int status = 0;
        QCOMPARE(::waitpid(board.program.pid(), &status, WUNTRACED), board.program.pid());
        QVERIFY(WIFSTOPPED(status));
        for (int signalNumber : signalNumbers)
            QCOMPARE(::kill(board.program.pid(), signalNumber), 0);
        QCOMPARE(::kill(board.program.pid(), SIGCONT), 0);
    }
    QVERIFY2(board.program.waitForEnd(Limit), "the board did not end");
    QVERIFY2(board.program.exitedWith(0), qPrintable(board.program.howItEnded()));
    QVERIFY(!exists(board.link));
    QVERIFY(!exists(board.link + QStringLiteral(".lock")));
}

// Stdout on a full disk: the first line already fails. The board ends with
// status 1 and the program's own words on stderr, its link removed.
void VirtualBoardProcessTest::stdoutThatCannotBeWrittenEndsInFailure()
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        QSKIP("no /dev/full here");
    QMap<QByteArray, QByteArray> environment = noDisplayChanges();
    environment.insert({{"XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path())},
                        {"LANG", "C.UTF-8"},
                        {"LANGUAGE", QByteArray()},
                        {"LC_ALL", QByteArray()}});
    ChildProgram board({Program, QStringLiteral("--virtual-board"), QStringLiteral("--print")},
                       environment, full);
    ::close(full);
    QVERIFY(board.started());
    QVERIFY2(board.waitForEnd(Limit), "the board did not end");
    QVERIFY2(board.exitedWith(1), qPrintable(board.howItEnded()));
    QCOMPARE(QString::fromUtf8(board.readErrors(Limit)),
             QStringLiteral("mustergenerator: Die Ausgabe konnte nicht geschrieben werden: No "
                            "space left on device\n"));
    const QString link = m_runtime->filePath(QStringLiteral("mustergenerator-platine"));
    QVERIFY(!exists(link));
    QVERIFY(!exists(link + QStringLiteral(".lock")));
}

// A board whose reader lags waits for it, and the bytes that wait in its
// line meanwhile are read as they came: no pause between them.
void VirtualBoardProcessTest::bytesWaitingForTheReaderAreNoPause()
{
    NeverReadFifo fifo(m_runtime->path());
    QVERIFY(fifo.writer >= 0);
    BoardOnOutput board(m_runtime->path(), fifo.writer, true);
    fifo.closeWriter();
    QVERIFY(board.runs());
    RawSender sender(board.link);
    QVERIFY(sender.isOpen());
    const QList<int> lit{1, 30, 64, 120};
    const qint64 sent = sendUntilTheBoardWaits(sender, fifo, boardFrame(patternOf(lit)).bytes());

    // The reader reads at last: the path, then every frame, whole.
    const QByteArray text = frameTextOf(lit);
    const QByteArray pathLine = QFile::encodeName(board.link) + '\n';
    QByteArray printed;
    const QDeadlineTimer deadline(Limit);
    while (printed.size() < pathLine.size() + sent * text.size() && !deadline.hasExpired()) {
        pollfd readable{fifo.reader, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[65536];
        const ssize_t count = ::read(fifo.reader, buffer, sizeof buffer);
        if (count > 0)
            printed.append(buffer, count);
    }
    QCOMPARE(printed.size(), pathLine.size() + sent * text.size());
    QCOMPARE(printed, pathLine + text.repeated(sent));
    QCOMPARE(board.program.readErrors(100), QByteArray());
}

void VirtualBoardProcessTest::endsAtOnceUnderAFlood_data()
{
    QTest::addColumn<bool>("printing");
    QTest::newRow("printing") << true;
    QTest::newRow("window") << false;
}

void VirtualBoardProcessTest::endsAtOnceUnderAFlood()
{
    QFETCH(bool, printing);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    QVERIFY(nowhere >= 0);
    BoardOnOutput board(m_runtime->path(), nowhere, printing);
    ::close(nowhere);
    QVERIFY2(board.runs(), qPrintable(board.program.howItEnded()));
    {
        Flood flood(board.link);
        QVERIFY(flood.isOpen());
        const QDeadlineTimer deadline(Limit);
        while (flood.sent() < 1024 * 1024 && !deadline.hasExpired())
            QThread::msleep(5);
        QVERIFY2(flood.sent() >= 1024 * 1024, "the board takes no bytes");
        // The flood goes on while the board ends.
        QCOMPARE(::kill(board.program.pid(), SIGTERM), 0);
        QVERIFY2(board.program.waitForEnd(Limit), "the board did not end under the flood");
    }
    QVERIFY2(board.program.exitedWith(0), qPrintable(board.program.howItEnded()));
    QVERIFY(!exists(board.link));
}

void VirtualBoardProcessTest::aStaleLinkIsNeverSentInto_data()
{
    QTest::addColumn<bool>("withLockFile");
    QTest::newRow("free lock naming the line") << true;
    QTest::newRow("no lock file") << false;
}

// A board killed with SIGKILL left its link and lock file; the line it led
// to is now someone else's (a pty of the test's).
void VirtualBoardProcessTest::aStaleLinkIsNeverSentInto()
{
    QFETCH(bool, withLockFile);
    PseudoTerminal othersLine;
    QVERIFY(othersLine.isOpen());
    termios settings = othersLine.lineSettings();
    cfsetspeed(&settings, B1200);
    settings.c_lflag |= ICANON;
    {
        RawSender owner(othersLine.devicePath(), RawSender::Settings::AsOpened);
        QCOMPARE(::tcsetattr(owner.descriptor(), TCSANOW, &settings), 0);
    }
    const termios before = othersLine.lineSettings();

    const QString link = m_runtime->filePath(QStringLiteral("mustergenerator-platine"));
    QVERIFY(QFile::link(othersLine.devicePath(), link));
    if (withLockFile) {
        struct stat status
        {
        };
        QCOMPARE(::stat(QFile::encodeName(othersLine.devicePath()).constData(), &status), 0);
        QFile lock(link + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(major(status.st_rdev)) + ':'
                   + QByteArray::number(minor(status.st_rdev)) + '\n');
    }
    QTemporaryDir files;
    QFile file(files.filePath(QStringLiteral("muster.LED")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(patternFileOf({1, 2, 3}));
    file.close();

    ChildProgram sender({Program, QStringLiteral("--send"), link, file.fileName()},
                        {{"DISPLAY", QByteArray()}, {"QT_QPA_PLATFORM", QByteArray()}});
    QVERIFY(sender.waitForEnd(Limit));
    QVERIFY2(sender.exitedWith(1), qPrintable(sender.howItEnded()));
    const QString errors = QString::fromLocal8Bit(sender.readErrors(Limit));
    QVERIFY2(errors.contains(QStringLiteral("Grund: Diese virtuelle Platine läuft nicht mehr.")),
             qPrintable(errors));

    QCOMPARE(othersLine.receiveAll(50), QByteArray());
    const termios after = othersLine.lineSettings();
    QCOMPARE(cfgetospeed(&after), cfgetospeed(&before));
    QCOMPARE(after.c_lflag, before.c_lflag);
    QCOMPARE(after.c_iflag, before.c_iflag);
    // The left-over link was this user's: it is gone.
    QVERIFY(!exists(link));
    QVERIFY(!exists(link + QStringLiteral(".lock")));
}

void VirtualBoardProcessTest::replacesALeftOverLink()
{
    // A board that died left its link and its lock file, but no lock.
    const QString leftOver = m_runtime->filePath(QStringLiteral("mustergenerator-platine"));
    QVERIFY(QFile::link(QStringLiteral("/dev/pts/nowhere"), leftOver));
    QFile lockFile(leftOver + QStringLiteral(".lock"));
    QVERIFY(lockFile.open(QIODevice::WriteOnly));
    lockFile.close();

    PrintingBoard board(Program, m_runtime->path());
    QCOMPARE(board.link, leftOver);
    const QString device = QFileInfo(board.link).symLinkTarget();
    QVERIFY2(device.startsWith(QLatin1String("/dev/pts/")) && QFileInfo::exists(device),
             qPrintable(device));
    RawSender sender(board.link);
    QVERIFY(sender.send(boardFrame(patternOf({7})).bytes()));
    QCOMPARE(board.program.readOutput(frameTextOf({7}).size(), Limit), frameTextOf({7}));
}

void VirtualBoardProcessTest::aSecondBoardGetsTheNextNumber()
{
    PrintingBoard first(Program, m_runtime->path());
    PrintingBoard second(Program, m_runtime->path());
    QCOMPARE(first.link, m_runtime->filePath(QStringLiteral("mustergenerator-platine")));
    QCOMPARE(second.link, m_runtime->filePath(QStringLiteral("mustergenerator-platine-2")));
    QVERIFY(QFileInfo(first.link).symLinkTarget() != QFileInfo(second.link).symLinkTarget());

    // Each shows what is sent to it alone.
    RawSender toSecond(second.link);
    QVERIFY(toSecond.send(boardFrame(patternOf({2})).bytes()));
    QCOMPARE(second.program.readOutput(frameTextOf({2}).size(), Limit), frameTextOf({2}));
    QCOMPARE(first.program.readOutput(1, 100), QByteArray());

    // The first name is free again once the first board ends, and taken
    // by the next.
    ::kill(first.program.pid(), SIGTERM);
    QVERIFY(first.program.waitForEnd(Limit));
    PrintingBoard third(Program, m_runtime->path());
    QCOMPARE(third.link, first.link);
}

void VirtualBoardProcessTest::usesAFolderOfItsOwnWithoutARuntimeFolder()
{
    PrintingBoard board(Program, QString());
    const QString folder = QStringLiteral("/tmp/mustergenerator-%1").arg(::getuid());
    QVERIFY2(board.link.startsWith(folder + QStringLiteral("/mustergenerator-platine")),
             qPrintable(board.link));
    struct stat status
    {
    };
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &status), 0);
    QVERIFY(S_ISDIR(status.st_mode));
    QCOMPARE(status.st_mode & 07777, mode_t(0700));
    QCOMPARE(status.st_uid, ::getuid());
    ::kill(board.program.pid(), SIGINT);
    QVERIFY(board.program.waitForEnd(Limit));
    QVERIFY(board.program.exitedWith(0));
    QVERIFY(!exists(board.link));
}

QTEST_MAIN(VirtualBoardProcessTest)
#include "tst_virtual_board_process.moc"
