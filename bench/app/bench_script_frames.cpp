// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// `mustergenerator --send PORT -`: the time from a line written on the
// program's stdin until its frame's last byte has arrived at the far end of
// a pseudo-terminal, against the floor of 24 pauses of 2 ms (48 ms).
//
// "on an idle line": the line written when nothing goes out.
// "behind a frame under way": a line written right after another, so that
// it waits for the frame under way (at most one frame, about 50 ms more).
// "the newest of a burst": the last of 50 lines written at once behind a
// frame under way; the 48 in between are replaced, so it waits no longer
// than the one above.

#include "pattern/board_frame.h"
#include "pseudo_terminal.h"
#include "run_statistics.h"
#include "sample_patterns.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr double FloorMs = 24 * 2.0;
constexpr int Limit = 10000;

QByteArray lineOf(const QByteArray &frame)
{
    QByteArrayList values;
    for (const char value : frame)
        values << QByteArray::number(quint8(value));
    return values.join(' ') + '\n';
}

QByteArray frameNumbered(int k)
{
    return boardFrame(patternOf({k % 120 + 1, (k / 120) % 120 + 1})).bytes();
}

void report(const char *what, const std::vector<double> &runs)
{
    if (runs.empty())
        return;
    const auto [fastest, slowest] = std::minmax_element(runs.begin(), runs.end());
    qInfo("%s: median %.2f msecs (p90 %.2f, min %.2f, max %.2f, %zu runs) = %.3f x the %.0f msecs "
          "floor",
          what, median(runs), percentile(runs, 0.9), *fastest, *slowest, runs.size(),
          median(runs) / FloorMs, FloorMs);
}

// Reads the far end until `count` bytes have come; true when the last 24
// are `frame`.
bool receiveUntil(PseudoTerminal &line, int count, const QByteArray &frame)
{
    const QByteArray received = line.receive(count, Limit);
    return received.size() == count && received.right(24) == frame;
}

// Lets every line told so far come out, so that the next run starts on an
// idle line.
bool waitForLine(QProcess &sender, int number)
{
    const QByteArray told = " " + QByteArray::number(number) + '\n';
    const QDeadlineTimer deadline(Limit);
    while (!deadline.hasExpired()) {
        while (sender.canReadLine()) {
            if (sender.readLine().endsWith(told))
                return true;
        }
        sender.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return false;
}

} // namespace

class ScriptFramesBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onAnIdleLine();
    void behindAFrameUnderWay();
    void theNewestOfABurst();

private:
    PseudoTerminal m_line;
    QProcess m_sender;
    int m_lines = 0;
    std::vector<double> m_idle;
    std::vector<double> m_behind;
    std::vector<double> m_burst;
};

void ScriptFramesBench::initTestCase()
{
    QVERIFY(m_line.isOpen());
    m_sender.start(QStringLiteral(MUSTERGENERATOR_PROGRAM),
                   {QStringLiteral("--send"), m_line.devicePath(), QStringLiteral("-")});
    QVERIFY(m_sender.waitForStarted(Limit));
}

void ScriptFramesBench::onAnIdleLine()
{
    QBENCHMARK {
        const QByteArray frame = frameNumbered(++m_lines);
        QElapsedTimer clock;
        clock.start();
        m_sender.write(lineOf(frame));
        m_sender.waitForBytesWritten(Limit);
        QVERIFY(receiveUntil(m_line, 24, frame));
        m_idle.push_back(clock.nsecsElapsed() / 1e6);
        QVERIFY(waitForLine(m_sender, m_lines));
    }
}

void ScriptFramesBench::behindAFrameUnderWay()
{
    QBENCHMARK {
        m_sender.write(lineOf(frameNumbered(++m_lines)));
        m_sender.waitForBytesWritten(Limit);
        QVERIFY(m_line.receive(1, Limit).size() == 1); // the first is on its way
        const QByteArray frame = frameNumbered(++m_lines);
        QElapsedTimer clock;
        clock.start();
        m_sender.write(lineOf(frame));
        m_sender.waitForBytesWritten(Limit);
        // The rest of the first frame, then this one.
        QVERIFY(receiveUntil(m_line, 23 + 24, frame));
        m_behind.push_back(clock.nsecsElapsed() / 1e6);
        QVERIFY(waitForLine(m_sender, m_lines));
    }
}

void ScriptFramesBench::theNewestOfABurst()
{
    QBENCHMARK {
        m_sender.write(lineOf(frameNumbered(++m_lines)));
        m_sender.waitForBytesWritten(Limit);
        QVERIFY(m_line.receive(1, Limit).size() == 1);
        QByteArray burst;
        for (int i = 0; i < 49; ++i)
            burst += lineOf(frameNumbered(++m_lines));
        const QByteArray frame = frameNumbered(++m_lines);
        burst += lineOf(frame);
        QElapsedTimer clock;
        clock.start();
        m_sender.write(burst);
        m_sender.waitForBytesWritten(Limit);
        // The rest of the first frame, then the newest alone.
        QVERIFY(receiveUntil(m_line, 23 + 24, frame));
        m_burst.push_back(clock.nsecsElapsed() / 1e6);
        QVERIFY(waitForLine(m_sender, m_lines));
    }
}

void ScriptFramesBench::cleanupTestCase()
{
    m_sender.closeWriteChannel();
    if (!m_sender.waitForFinished(Limit))
        m_sender.kill();
    report("a line on an idle line, until its last byte", m_idle);
    report("a line behind a frame under way, until its last byte", m_behind);
    report("the newest of 50 lines behind a frame under way, until its last byte", m_burst);
}

QTEST_GUILESS_MAIN(ScriptFramesBench)
#include "bench_script_frames.moc"
