// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What an idle virtual board costs: the built program as a board with
// nothing sent to it, its CPU time and the times it was woken over two
// seconds (from /proc/PID/task/*/schedstat: time on the CPU in ns, and
// the number of times a thread was run). The goal is no wake-up at all:
// the board has no timer and sleeps until bytes arrive.

#include "child_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

struct Scheduled
{
    qint64 cpuNs = 0;
    qint64 runs = 0;
};

Scheduled scheduledSoFar(pid_t pid)
{
    Scheduled total;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        if (fields.size() >= 3) {
            total.cpuNs += fields.at(0).toLongLong();
            total.runs += fields.at(2).toLongLong();
        }
    }
    return total;
}

} // namespace

class BenchIdleVirtualBoard : public QObject
{
    Q_OBJECT

private slots:
    void idleForTwoSeconds_data();
    void idleForTwoSeconds();
};

void BenchIdleVirtualBoard::idleForTwoSeconds_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("platform");
    QTest::newRow("printing") << QStringList{QStringLiteral("--print")} << QByteArray();
    QTest::newRow("window, offscreen") << QStringList{} << QByteArray("offscreen");
}

void BenchIdleVirtualBoard::idleForTwoSeconds()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, platform);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    ChildProgram board(
        QStringList{QStringLiteral(MUSTERGENERATOR_PROGRAM), QStringLiteral("--virtual-board")}
            + options,
        {{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())}, {"QT_QPA_PLATFORM", platform}});
    QVERIFY(!board.readLine(10000).isEmpty());
    // Past the start-up and the window's first paint.
    QTest::qSleep(500);
    const Scheduled before = scheduledSoFar(board.pid());
    QTest::qSleep(2000);
    const Scheduled after = scheduledSoFar(board.pid());
    ::kill(board.pid(), SIGTERM);
    QVERIFY(board.waitForEnd(5000));

    const qint64 wakeUps = after.runs - before.runs;
    qInfo("RESULT idle for 2 s: %.3f ms on the CPU, woken %lld times",
          double(after.cpuNs - before.cpuNs) / 1e6, wakeUps);
    QTest::setBenchmarkResult(double(wakeUps), QTest::Events);
}

QTEST_GUILESS_MAIN(BenchIdleVirtualBoard)
#include "bench_idle_virtual_board.moc"
