// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Ending by SIGTERM, SIGHUP and SIGINT, sent for real to a child process:
// a small program that holds a pseudo-terminal open through the real port
// layer, and the built program itself.

#include "child_program.h"
#include "pseudo_terminal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

// The lock files of the device that exist, in the folders QSerialPort
// looks at ("LCK.." and the name below /dev with '/' as '_').
QStringList lockFilesOf(const QString &device)
{
    QString name = device.mid(int(std::strlen("/dev/")));
    name.replace(u'/', u'_');
    QStringList found;
    for (const char *folder : {"/var/lock", "/run/lock", "/tmp", "/var/tmp"}) {
        const QString path = QLatin1String(folder) + QLatin1String("/LCK..") + name;
        if (QFileInfo::exists(path))
            found << path;
    }
    return found;
}

// Whether the process has handlers of its own for the three signals
// (the SigCgt mask in /proc/PID/status).
bool catchesEndingSignals(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool ok = false;
        const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
        const auto has = [caught](int signalNumber) {
            return caught & (1ULL << (signalNumber - 1));
        };
        return ok && has(SIGTERM) && has(SIGHUP) && has(SIGINT);
    }
    return false;
}

bool sameLine(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
           && a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b)
           && cfgetospeed(&a) == cfgetospeed(&b) && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Limits for a child's start and end, generous for a loaded machine and
// the sanitizer build.
constexpr int StartLimit = 20000;
constexpr int EndLimit = 10000;

} // namespace

class EndingSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void portGivenBackOnSignal_data();
    void portGivenBackOnSignal();
    void programEndsOnSignal_data();
    void programEndsOnSignal();
};

void EndingSignalsTest::initTestCase()
{
    // The built program needs no display of its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void EndingSignalsTest::portGivenBackOnSignal_data()
{
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<bool>("stuck"); // never back in its event loop

    QTest::newRow("SIGTERM (logout, shutdown)") << QList<int>{SIGTERM} << false;
    QTest::newRow("SIGHUP (terminal closed)") << QList<int>{SIGHUP} << false;
    QTest::newRow("SIGINT (Ctrl+C)") << QList<int>{SIGINT} << false;
    QTest::newRow("SIGTERM, then SIGINT while stuck") << QList<int>{SIGTERM, SIGINT} << true;
    QTest::newRow("SIGHUP twice while stuck") << QList<int>{SIGHUP, SIGHUP} << true;
}

void EndingSignalsTest::portGivenBackOnSignal()
{
    QFETCH(QList<int>, sent);
    QFETCH(bool, stuck);

    PseudoTerminal line;
    QVERIFY(line.isOpen());
    const termios before = line.lineSettings();
    QVERIFY(before.c_lflag & ICANON); // a new pseudo-terminal is cooked

    QStringList arguments{QStringLiteral(PORT_HOLDER), QString::fromLocal8Bit(line.definition())};
    if (stuck)
        arguments << QStringLiteral("--busy");
    ChildProgram holder(arguments);
    QVERIFY(holder.pid() > 0);
    QCOMPARE(holder.readLine(StartLimit), QByteArray("open"));

    const termios whileOpen = line.lineSettings();
    QCOMPARE(cfgetospeed(&whileOpen), speed_t(B9600));
    QCOMPARE(int(whileOpen.c_lflag & ICANON), 0);
    const QStringList locks = lockFilesOf(line.devicePath());
    if (locks.isEmpty())
        QSKIP("the port was not locked: no lock folder this user may write to (root may)");

    for (qsizetype i = 0; i < sent.size(); ++i) {
        QCOMPARE(::kill(holder.pid(), sent.at(i)), 0);
        if (i + 1 < sent.size()) {
            // Stuck: the first signal waits for an event loop that never comes.
            QTest::qWait(300);
            QVERIFY2(holder.isRunning(), qPrintable(holder.howItEnded()));
        }
    }
    QVERIFY2(holder.waitForEnd(EndLimit), "the program did not end");
    // Ended as the signal ends a program, so that its parent sees why.
    QCOMPARE(holder.endingSignal(), sent.last());

    for (const QString &lock : locks)
        QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock + QStringLiteral(" is left behind")));
    QVERIFY(sameLine(line.lineSettings(), before));
}

void EndingSignalsTest::programEndsOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");

    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// The window is not closed (no question can hold the end up): the event
// loop ends and the program goes as the signal ends it.
void EndingSignalsTest::programEndsOnSignal()
{
    QFETCH(int, signalNumber);

    ChildProgram program({QStringLiteral(MUSTERGENERATOR_PROGRAM)});
    QVERIFY(program.pid() > 0);
    const QDeadlineTimer started(StartLimit);
    while (!catchesEndingSignals(program.pid()) && program.isRunning() && !started.hasExpired())
        QTest::qSleep(10);
    QVERIFY2(catchesEndingSignals(program.pid()), qPrintable(program.howItEnded()));
    QTest::qWait(200); // its window up and its event loop running

    QCOMPARE(::kill(program.pid(), signalNumber), 0);
    QVERIFY2(program.waitForEnd(EndLimit), "the program did not end");
    QCOMPARE(program.endingSignal(), signalNumber);
}

QTEST_GUILESS_MAIN(EndingSignalsTest)
#include "tst_ending_signals.moc"
