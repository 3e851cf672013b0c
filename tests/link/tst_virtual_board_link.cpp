// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A virtual board's link and lock file, and the port layer opening a name
// that leads through such a link: only while its board runs, and only the
// line its lock file names. The lines are pseudo-terminals the test owns.

#include "link/open_failure_text.h"
#include "link/serial_port_library.h"
#include "link/virtual_board_link.h"

#include "pseudo_terminal.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool exists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QByteArray deviceText(const QString &device)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(device).constData(), &status) != 0)
        return QByteArray();
    return QByteArray::number(major(status.st_rdev)) + ':'
           + QByteArray::number(minor(status.st_rdev)) + '\n';
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Settings no sender of ours leaves behind: a line that must stay as it is.
bool setOwnSettings(const PseudoTerminal &line)
{
    termios settings = line.lineSettings();
    cfsetspeed(&settings, B1200);
    settings.c_lflag |= ICANON | ECHO;
    const int descriptor =
        ::open(QFile::encodeName(line.devicePath()).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool set = descriptor >= 0 && ::tcsetattr(descriptor, TCSANOW, &settings) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    return set;
}

} // namespace

class VirtualBoardLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theLockFileNamesTheLine();
    void opensTheLineOfARunningBoard();
    void refusesALinkWhoseBoardIsGone_data();
    void refusesALinkWhoseBoardIsGone();
    void askingNeverCostsAStartingBoardItsName();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void VirtualBoardLinkTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

void VirtualBoardLinkTest::cleanup()
{
    m_runtime.reset();
}

void VirtualBoardLinkTest::theLockFileNamesTheLine()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    QString error;
    auto link = VirtualBoardLink::create(line.devicePath(), &error);
    QVERIFY2(link, qPrintable(error));
    QCOMPARE(link->path(), m_runtime->filePath(QStringLiteral("mustergenerator-platine")));

    QFile lock(link->path() + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(lock.readAll(), deviceText(line.devicePath()));
    QCOMPARE(runningBoardDevice(link->path()), deviceNumberOf(line.devicePath()));
    QCOMPARE(runningVirtualBoards().size(), 1);
    QCOMPARE(boardLinkOnTheWay(link->path()), link->path());
    QCOMPARE(boardLinkOnTheWay(line.devicePath()), QString());

    const QString path = link->path();
    link.reset();
    QVERIFY(!exists(path));
    QVERIFY(!exists(path + QStringLiteral(".lock")));
    QCOMPARE(runningBoardDevice(path), std::nullopt);
}

void VirtualBoardLinkTest::opensTheLineOfARunningBoard()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    auto link = VirtualBoardLink::create(line.devicePath(), nullptr);
    QVERIFY(link);
    // Also through a link of the user's own to the board's link.
    const QString own = m_runtime->filePath(QStringLiteral("platine"));
    QVERIFY(QFile::link(link->path(), own));

    for (const QString &name : {link->path(), own}) {
        SerialPortLibrary port;
        QCOMPARE(port.OPENCOM("COM" + QFile::encodeName(name) + ":9600,N,8,1"), std::int16_t(1));
        port.SENDBYTE(0x5A);
        QCOMPARE(line.receive(1), QByteArray("\x5A"));
        port.CLOSECOM();
    }
}

void VirtualBoardLinkTest::refusesALinkWhoseBoardIsGone_data()
{
    QTest::addColumn<QString>("lock"); // "free", "missing", "held elsewhere"
    QTest::addColumn<bool>("throughOwnLink");
    QTest::addColumn<bool>("linkRemoved");

    QTest::newRow("free lock naming the line") << "free" << false << true;
    QTest::newRow("no lock file") << "missing" << false << true;
    QTest::newRow("free lock, through a link of the user's") << "free" << true << true;
    // A running board whose link someone pointed at another line: not a
    // left-over, so it stays, but that line is not opened.
    QTest::newRow("held lock naming another line") << "held elsewhere" << false << false;
}

void VirtualBoardLinkTest::refusesALinkWhoseBoardIsGone()
{
    QFETCH(QString, lock);
    QFETCH(bool, throughOwnLink);
    QFETCH(bool, linkRemoved);

    // Someone else's line, on the number a board that died had.
    PseudoTerminal othersLine;
    QVERIFY(othersLine.isOpen());
    QVERIFY(setOwnSettings(othersLine));
    const termios before = othersLine.lineSettings();

    const QString linkPath = m_runtime->filePath(QStringLiteral("mustergenerator-platine"));
    const QString lockPath = linkPath + QStringLiteral(".lock");
    PseudoTerminal boardsLine;
    std::unique_ptr<VirtualBoardLink> running;
    if (lock == QLatin1String("held elsewhere")) {
        running = VirtualBoardLink::create(boardsLine.devicePath(), nullptr);
        QVERIFY(running);
        QVERIFY(QFile::remove(linkPath));
    } else if (lock == QLatin1String("free")) {
        QVERIFY(writeFile(lockPath, deviceText(othersLine.devicePath())));
    }
    QVERIFY(QFile::link(othersLine.devicePath(), linkPath));
    QString name = linkPath;
    if (throughOwnLink) {
        name = m_runtime->filePath(QStringLiteral("meine-platine"));
        QVERIFY(QFile::link(linkPath, name));
    }

    SerialPortLibrary port;
    QCOMPARE(port.OPENCOM("COM" + QFile::encodeName(name) + ":9600,N,8,1"), std::int16_t(0));
    QCOMPARE(port.lastOpenFailure().reason, OpenFailureReason::BoardGone);
    QCOMPARE(port.lastOpenFailure().device, name);
    QVERIFY(openFailureText(port.lastOpenFailure(), {})
                .contains(QStringLiteral("Grund: Diese virtuelle Platine läuft nicht mehr.")));
    port.SENDBYTE(0x41);
    port.DTR(1);

    // The line is as its owner left it, and nothing went into it.
    const termios after = othersLine.lineSettings();
    QCOMPARE(cfgetospeed(&after), cfgetospeed(&before));
    QCOMPARE(after.c_lflag, before.c_lflag);
    QCOMPARE(after.c_oflag, before.c_oflag);
    QCOMPARE(othersLine.receiveAll(50), QByteArray());

    QCOMPARE(exists(linkPath), !linkRemoved);
    if (lock != QLatin1String("held elsewhere"))
        QCOMPARE(exists(lockPath), !linkRemoved);
    if (running)
        QVERIFY(exists(lockPath));
}

// Asking whether a board runs, and removing a left-over link, while boards
// start and end on the same name: each start gets the first name.
void VirtualBoardLinkTest::askingNeverCostsAStartingBoardItsName()
{
    PseudoTerminal line;
    PseudoTerminal othersLine;
    QVERIFY(line.isOpen() && othersLine.isOpen());
    const QString first = m_runtime->filePath(QStringLiteral("mustergenerator-platine"));
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    // A QThread: the port layer watches an open port with a notifier.
    std::unique_ptr<QThread> asking(QThread::create([&] {
        while (!stop.load()) {
            SerialPortLibrary port;
            port.OPENCOM("COM" + QFile::encodeName(first) + ":9600,N,8,1");
            port.CLOSECOM();
            ++asked;
        }
    }));
    asking->start();
    QStringList names;
    for (int round = 0; round < 300; ++round) {
        // Every other round, a link left over from a board that died.
        if (round % 2 == 0 && !exists(first))
            QFile::link(othersLine.devicePath(), first);
        auto link = VirtualBoardLink::create(line.devicePath(), nullptr);
        names << (link ? link->path() : QStringLiteral("(none)"));
    }
    stop.store(true);
    asking->wait();
    QVERIFY(asked.load() > 0);
    QCOMPARE(names, QStringList(300, first));
    QCOMPARE(othersLine.receiveAll(50), QByteArray());
}

QTEST_GUILESS_MAIN(VirtualBoardLinkTest)
#include "tst_virtual_board_link.moc"
