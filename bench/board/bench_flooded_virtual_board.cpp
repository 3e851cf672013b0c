// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A virtual board under a flood of bytes, as fast as its line takes them:
// how long its window goes without a paint and its event loop without a
// turn (in-process, offscreen), and how long SIGTERM takes to end the
// built program as a board (printing to /dev/null, and in its window,
// offscreen). The goal for both: well under 100 ms.

#include "board/board_line.h"
#include "board/virtual_board.h"
#include "board/virtual_board_window.h"
#include "pattern/board_frame.h"

#include "child_program.h"
#include "run_statistics.h"
#include "sample_patterns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Length of the window measurement in ms; the throughput printed afterwards divides the bytes sent
// by the same value.
constexpr int FloodMs = 2000;

// Frames as fast as the line takes them, from a thread of its own.
class Flood
{
public:
    // O_NONBLOCK makes a write to a full line fail with EAGAIN instead of blocking, so the thread
    // keeps coming back to the stop flag. O_NOCTTY keeps the line from becoming the bench's
    // controlling terminal.
    explicit Flood(const QString &link)
        : m_descriptor(
            ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        termios line{};
        if (m_descriptor >= 0 && ::tcgetattr(m_descriptor, &line) == 0) {
            // Raw mode turns off output processing, so that a byte such as 10 isn't expanded to a
            // carriage return and a line feed on its way.
            cfmakeraw(&line);
            cfsetspeed(&line, B9600);
            ::tcsetattr(m_descriptor, TCSANOW, &line);
        }
        m_thread = std::thread([this] {
            QByteArray frames;
            // Builds one block up front, 170 frames of 24 bytes or 4080 bytes, so that the loop
            // spends its time writing. The two LEDs run towards each other: 1 and 120 for i = 0, 2
            // and 119 for i = 1, and from the start again at i = 120.
            for (int i = 0; i < 170; ++i)
                frames += boardFrame(patternOf({1 + i % 120, 120 - i % 120})).bytes();
            while (!m_stop.load()) {
                const ssize_t written =
                    ::write(m_descriptor, frames.constData(), size_t(frames.size()));
                if (written > 0) {
                    m_sent += written;
                    continue;
                }
                // Any error but a full line ends the thread. That includes a failed open, where
                // the descriptor is -1 and sent() stays 0.
                if (errno != EAGAIN)
                    return;
                // Sleeps until the line has room again, but at most 10 ms, so that a board that
                // reads nothing can't hold up the destructor's join.
                pollfd room{m_descriptor, POLLOUT, 0};
                ::poll(&room, 1, 10);
            }
        });
    }
    ~Flood()
    {
        // The order matters: the flag ends the loop, the join waits for the last write, and only
        // then is the descriptor closed, so the thread never writes to a closed or reused one.
        m_stop.store(true);
        m_thread.join();
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Flood(const Flood &) = delete;
    Flood &operator=(const Flood &) = delete;

    qint64 sent() const { return m_sent.load(); }

private:
    int m_descriptor;
    // Atomic because the thread and the bench's main thread both use them while the flood runs.
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

// The longest time between two events of one kind on a widget.
class LongestGap : public QObject
{
public:
    // Has to be created in the thread of the watched object, since Qt runs event filters there.
    LongestGap(QObject *watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
        m_clock.start();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            note();
        // False passes the event on, so the watched object still paints or ticks as usual.
        return false;
    }
    void note()
    {
        // The filter runs before the event is handled, so a gap reaches from the start of one
        // event to the start of the next and includes the handling. Events at 5, 15 and 45 ms give
        // gaps of 10 and 30, and 30 is kept. The first event only sets the starting point; with
        // fewer than two the result stays 0.
        const qint64 now = m_clock.nsecsElapsed();
        if (m_count++ > 0)
            m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_lastNs = now;
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    int count() const { return m_count; }

private:
    QEvent::Type m_type;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
    int m_count = 0;
};

} // namespace

class BenchFloodedVirtualBoard : public QObject
{
    Q_OBJECT

private slots:
    void windowUnderAFlood();
    void endUnderAFlood_data();
    void endUnderAFlood();
};

void BenchFloodedVirtualBoard::windowUnderAFlood()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // Set before the board starts, so that its link goes to the temporary folder and not to the
    // user's runtime directory.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QString error;
    auto board = VirtualBoard::start(VirtualBoard::Shown::InWindow, &error);
    QVERIFY2(board, qPrintable(error));
    board->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(board->window()));
    int frames = 0;
    connect(board->line(), &BoardLine::frameArrived, this, [&frames] { ++frames; });

    // Declared after the board, so it is destroyed first: the thread is joined while the board
    // still exists.
    Flood flood(board->linkPath());
    // Each frame changes the LEDs, so each pass asks for a paint.
    LongestGap paints(board->window(), QEvent::Paint);
    QTimer tick;
    tick.setInterval(10);
    // A QTimer gets its ticks as timer events, so the same filter measures the event loop: a gap
    // far above 10 ms means that the loop was held up for that long.
    LongestGap ticks(&tick, QEvent::Timer);
    tick.start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < FloodMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 sent = flood.sent();
    qInfo("RESULT window under a flood of %.1f MB/s (%d frames shown): longest without a paint "
          "%.1f ms (%d paints), longest 10 ms timer gap %.1f ms",
          double(sent) / 1e6 / (FloodMs / 1000.0), frames, paints.longestMs(), paints.count(),
          ticks.longestMs());
    QTest::setBenchmarkResult(paints.longestMs(), QTest::WalltimeMilliseconds);
}

void BenchFloodedVirtualBoard::endUnderAFlood_data()
{
    QTest::addColumn<bool>("printing");
    QTest::newRow("printing") << true;
    QTest::newRow("window, offscreen") << false;
}

void BenchFloodedVirtualBoard::endUnderAFlood()
{
    QFETCH(bool, printing);
    std::vector<double> endMs;
    for (int run = 0; run < 5; ++run) {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // Takes the child's printed output; the bench's own descriptor is closed again once the
        // child has been started.
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        QStringList arguments{QStringLiteral(MUSTERGENERATOR_PROGRAM),
                              QStringLiteral("--virtual-board")};
        if (printing)
            arguments << QStringLiteral("--print");
        ChildProgram board(arguments,
                           {{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())},
                            {"QT_QPA_PLATFORM", printing ? QByteArray() : QByteArray("offscreen")}},
                           nowhere);
        ::close(nowhere);
        const QString link = runtime.filePath(QStringLiteral("mustergenerator-platine"));
        QElapsedTimer waited;
        waited.start();
        // The link's appearance shows that the board can be opened; looked for every 5 ms, for at
        // most 10 s.
        while (!QFile::exists(link) && waited.elapsed() < 10000)
            QThread::msleep(5);
        QVERIFY(QFile::exists(link));
        Flood flood(link);
        // Gives the flood a second to build up, so that the signal meets a busy board.
        QTest::qSleep(1000);
        QElapsedTimer clock;
        clock.start();
        ::kill(board.pid(), SIGTERM);
        QVERIFY(board.waitForEnd(10000));
        endMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Exit code 0 means that the board handled SIGTERM and ended by itself; a process killed
        // by the signal has no such code.
        QVERIFY(board.exitedWith(0));
    }
    qInfo("RESULT SIGTERM to the end under a flood: median %.1f ms, slowest %.1f ms", median(endMs),
          percentile(endMs, 1.0));
    QTest::setBenchmarkResult(median(endMs), QTest::WalltimeMilliseconds);
}

QTEST_MAIN(BenchFloodedVirtualBoard)
#include "bench_flooded_virtual_board.moc"
