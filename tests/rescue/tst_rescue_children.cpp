// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Real programs keeping their copies in one folder: a copy appears 2 s
// after the change (seen with inotify), is never offered while its program
// runs, and is offered with what it holds once the program was killed,
// crashed or ended by a signal without writing more; two at once each keep
// their own.
#include "rescue/rescue_store.h"

#include "own_state.h"
#include "rescue_fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits for a copy to be put in place in `folder` (created or renamed
// there), as long as `limitMs` at most; the name, or nothing.
class CopyWatch
{
public:
    explicit CopyWatch(const QString &folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watching = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                             IN_CREATE | IN_MOVED_TO)
                         >= 0;
    }
    ~CopyWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CopyWatch(const CopyWatch &) = delete;
    CopyWatch &operator=(const CopyWatch &) = delete;

    bool isWatching() const { return m_watching; }

    QStringList waitForCopies(int count, int limitMs)
    {
        QDeadlineTimer deadline(limitMs);
        while (m_copies.size() < count && !deadline.hasExpired()) {
            pollfd wanted{m_fd, POLLIN, 0};
            if (::poll(&wanted, 1, int(std::max<qint64>(1, deadline.remainingTime()))) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if (Processes::identityFromCopyName(name) && !m_copies.contains(name))
                    m_copies << name;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return m_copies;
    }

private:
    int m_fd = -1;
    bool m_watching = false;
    QStringList m_copies;
};

// The child program, keeping its copy where XDG_STATE_HOME says.
std::unique_ptr<QProcess> startChild(int number)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Under AddressSanitizer a SIGSEGV sent to the child ends it as a
    // crash, not as the sanitizer's report and exit status 1.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':'))
                           + QStringLiteral("handle_segv=0"));
    child->setProcessEnvironment(environment);
    // No core file of the crash in the test's folder.
    child->setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QStringLiteral(RESCUE_CHILD), {QString::number(number)});
    child->waitForStarted();
    return child;
}

// Generous: 2 s of the child's timer on a loaded machine.
constexpr int Patience = 30000;

} // namespace

class RescueChildrenTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The program's folder from the environment, in both processes.
        m_state.emplace();
        m_folder = m_state->folder();
        QCOMPARE(RescueStore::folderFromEnvironment(), m_folder);
        QVERIFY(QDir().mkdir(m_folder));
        QVERIFY(::chmod(QFile::encodeName(m_folder).constData(), 0700) == 0);
    }

    void offeredOnceItsProgramEnded_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("killed") << SIGKILL;
        QTest::newRow("crashed") << SIGSEGV;
        QTest::newRow("ended by SIGTERM without writing more") << SIGTERM;
    }
    void offeredOnceItsProgramEnded()
    {
        QFETCH(int, signalNumber);
        CopyWatch watch(m_folder);
        QVERIFY(watch.isWatching());
        std::unique_ptr<QProcess> child = startChild(7);
        QCOMPARE(child->state(), QProcess::Running);
        const QStringList copies = watch.waitForCopies(1, Patience);
        QCOMPARE(copies.size(), 1);
        const std::optional<ProcessIdentity> run = Processes::identityFromCopyName(copies.first());
        QVERIFY(run);
        QCOMPARE(run->pid, child->processId());

        RescueStore store;
        QVERIFY(!store.findOffer());
        QVERIFY(::kill(pid_t(child->processId()), signalNumber) == 0);
        QVERIFY(child->waitForFinished(Patience));
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);

        const std::optional<RescueStore::Found> found = store.findOffer();
        QVERIFY(found);
        QCOMPARE(found->path, m_folder + QLatin1Char('/') + copies.first());
        QVERIFY(found->state == stateNumber(7));
        QVERIFY(store.removeFound(*found));
        QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Two programs at once: two copies; neither is offered while both run,
    // and only the one whose program ended afterwards.
    void twoProgramsAtOnce()
    {
        CopyWatch watch(m_folder);
        QVERIFY(watch.isWatching());
        std::unique_ptr<QProcess> first = startChild(1);
        std::unique_ptr<QProcess> second = startChild(2);
        QCOMPARE(watch.waitForCopies(2, Patience).size(), 2);
        RescueStore store;
        QVERIFY(!store.findOffer());

        second->kill();
        QVERIFY(second->waitForFinished(Patience));
        std::optional<RescueStore::Found> found = store.findOffer();
        QVERIFY(found);
        QVERIFY(found->state == stateNumber(2));
        QVERIFY(store.removeFound(*found));
        QVERIFY(!store.findOffer());
        first->kill();
        QVERIFY(first->waitForFinished(Patience));
        found = store.findOffer();
        QVERIFY(found);
        QVERIFY(found->state == stateNumber(1));
    }

private:
    std::optional<OwnState> m_state;
    QString m_folder;
};

QTEST_GUILESS_MAIN(RescueChildrenTest)
#include "tst_rescue_children.moc"
