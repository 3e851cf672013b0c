// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder of emergency copies on real folders and files: where it is,
// whose it must be, writing a copy whole, a full disk and a read-only home,
// the start's look (the newest copy of a program that ended, never one of a
// program that runs), leftover temporary files, and every copy that cannot
// be read moved aside.
#include "rescue/rescue_copy.h"
#include "rescue/rescue_store.h"

#include "as_ordinary_user.h"
#include "rescue_fixture.h"
#include "small_disk.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link reports as a link and not as what it points to. The result holds the file
// type as well as the permissions: callers mask with 07777 for the one and S_IFMT for the other. A
// failed lookup gives 0, which no real file has.
mode_t modeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// Hidden and System are needed so that dot files, pipes and broken links show up too; without them
// a test could miss a leftover. A folder that does not exist also gives an empty list. The list is
// sorted again here so that it has the same order as a QStringList sorted by a test.
QStringList namesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A folder of copies in a fresh temporary folder, everyone may pass
// through it (for the ordinary user under root).
class Place
{
public:
    // QTemporaryDir makes its folder for the owner alone. Without this mode a test that switches
    // to the ordinary user would fail on the way to the folder, and not for the reason it wants to
    // test.
    Place() { ::chmod(QFile::encodeName(m_base.path()).constData(), 0755); }
    QString base() const { return m_base.path(); }
    QString folder() const { return m_base.path() + QStringLiteral("/state/mustergenerator"); }
    // For tests that put files in the folder before any store has written. The mode is set on its
    // own because what mkpath gives depends on the umask. The constructor does not call this, as
    // some tests need the folder to be missing.
    bool make() const
    {
        return QDir().mkpath(folder())
               && ::chmod(QFile::encodeName(folder()).constData(), 0700) == 0;
    }
    QString path(const QString &name) const { return folder() + QLatin1Char('/') + name; }

    // A copy of the run `run` holding `state`, last changed at `seconds`.
    QString writeCopy(const ProcessIdentity &run, const RescueState &state, time_t seconds) const
    {
        // The copy is written by a real store under the other run's identity, so its name and
        // bytes are just what that run would have left behind.
        RescueStore store(folder(), run);
        if (!store.write(state))
            return QString();
        const QString path = store.ownCopyPath();
        // The time is set last, since writing gives the file the current time. An empty path
        // stands for a failure of either step, so callers check it before they go on.
        return setChangeTime(path, seconds) ? path : QString();
    }

private:
    // Deletes the whole tree when the Place goes. Tests declare the Place before their stores and
    // user switches, so it is destroyed after them.
    QTemporaryDir m_base;
};

// A child that runs until the test ends it.
class RunningChild
{
public:
    RunningChild()
    {
        // Ten minutes is far longer than a test needs, so the child does not end by itself while a
        // test still counts on it running.
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        m_process.waitForStarted();
    }
    ~RunningChild() { end(); }
    qint64 pid() const { return m_process.processId(); }
    std::optional<ProcessIdentity> identity() const { return Processes::identityOf(pid()); }
    // Kills it and waits until it is gone (reaped, not a zombie).
    bool end()
    {
        // Makes a second call harmless: a test may end the child itself, and the destructor then
        // calls this again. Waiting for a process that is no longer running would return false.
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.kill();
        // Killing alone is not enough: until the parent has waited for it, the dead child keeps
        // its pid and its entry in the process table, and could still look like a running program.
        // False means it was not gone after 30 s.
        return m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
};

} // namespace

// Each test builds its own Place and its own stores, and the class has no fields, so no test
// depends on another. A store is told which run it belongs to, which lets one test process play
// several programs: the run that left a copy, the present one and the next one.
class RescueStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void folderFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        // Set but empty and not set at all are two different cases of the environment, but both
        // have an empty stateHome here, so a column of its own tells them apart.
        QTest::addColumn<bool>("stateHomeSet");
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << QByteArray("/srv/zustand") << true
                                  << QStringLiteral("/srv/zustand/mustergenerator");
        // The doubled and the trailing slash must be gone from the result, so that the same folder
        // always has the same spelling.
        QTest::newRow("absolute, slashes") << QByteArray("/srv//zustand/") << true
                                           << QStringLiteral("/srv/zustand/mustergenerator");
        // A relative value is passed over for the folder below HOME and not joined to the current
        // folder; otherwise the place of the copies would change with where the program was
        // started.
        QTest::newRow("relative") << QByteArray("zustand") << true
                                  << QStringLiteral("/home/anna/.local/state/mustergenerator");
        QTest::newRow("empty") << QByteArray() << true
                               << QStringLiteral("/home/anna/.local/state/mustergenerator");
        QTest::newRow("unset") << QByteArray() << false
                               << QStringLiteral("/home/anna/.local/state/mustergenerator");
    }
    void folderFromEnvironment()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(bool, stateHomeSet);
        QFETCH(QString, folder);
        const QByteArray oldState = qgetenv("XDG_STATE_HOME");
        // qgetenv returns an empty value both for an unset variable and for an empty one, so
        // whether it was set has to be kept separately to put it back rightly.
        const bool hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        if (stateHomeSet)
            qputenv("XDG_STATE_HOME", stateHome);
        else
            qunsetenv("XDG_STATE_HOME");
        qputenv("HOME", "/home/anna");
        // The result is only stored here and compared after the environment is back. A failing
        // QCOMPARE returns from the function at once, and would leave the changed HOME to the
        // tests that follow.
        const QString found = RescueStore::folderFromEnvironment();
        qputenv("HOME", oldHome);
        if (hadState)
            qputenv("XDG_STATE_HOME", oldState);
        else
            qunsetenv("XDG_STATE_HOME");
        QCOMPARE(found, folder);
    }

    // The first write makes the folder (and what is missing above it) with
    // mode 0700 and puts the copy there whole; removing it leaves nothing.
    void writesTheCopyWhole()
    {
        Place place;
        const ProcessIdentity run = endedRun(1234);
        RescueStore store(place.folder(), run);
        CapturedWarnings warnings;
        // One fixed time goes both into the store and into the expected bytes below. The copy
        // records when it was written, so two separate readings of the clock could give different
        // bytes.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(store.write(stateNumber(1), now));
        QCOMPARE(modeOf(place.folder()) & 07777, mode_t(0700));
        // The folder above was missing as well, and must get the same mode, not the one the umask
        // would leave.
        QCOMPARE(modeOf(place.base() + QStringLiteral("/state")) & 07777, mode_t(0700));
        // The list must match exactly, so this also shows that no temporary file stayed next to
        // the copy.
        QCOMPARE(namesIn(place.folder()), QStringList{Processes::copyName(run)});
        QCOMPARE(store.ownCopyPath(), place.path(Processes::copyName(run)));
        QFile copy(store.ownCopyPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), *RescueCopy::bytesOf(stateNumber(1), now));
        copy.close();
        QVERIFY(store.hasOwn());

        QVERIFY(store.write(stateNumber(2), now));
        // The file is opened again by its path to see what the second write left there. If opening
        // fails, the empty bytes give no state and the comparison fails.
        QCOMPARE(
            RescueCopy::read(copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray()).state,
            std::optional(stateNumber(2)));
        store.removeOwn();
        QVERIFY(!store.hasOwn());
        QCOMPARE(namesIn(place.folder()), QStringList());
        QCOMPARE(warnings.lines(), QStringList());
    }

    void setsAnOpenFolderTo0700()
    {
        Place place;
        QVERIFY(QDir().mkpath(place.folder()));
        // The folder exists already, belongs to the user and is open to everyone. The store is
        // expected to narrow it and go on, not to refuse it as it does a folder of another user.
        QVERIFY(::chmod(QFile::encodeName(place.folder()).constData(), 0777) == 0);
        RescueStore store(place.folder(), endedRun(1));
        QVERIFY(store.write(stateNumber(1)));
        QCOMPARE(modeOf(place.folder()) & 07777, mode_t(0700));
    }

    // Folders that are not the user's: no copy, nothing made, one line once.
    void refusesFoldersOfAnotherUser_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("another user's home") << QStringLiteral("home");
        QTest::newRow("the folder is another user's") << QStringLiteral("folder");
        QTest::newRow("the folder above is another user's") << QStringLiteral("parent");
        QTest::newRow("the folder is a link") << QStringLiteral("link");
        QTest::newRow("the folder is a file") << QStringLiteral("file");
    }
    void refusesFoldersOfAnotherUser()
    {
        QFETCH(QString, layout);
        // A link or a file in the folder's place is the user's own, and so
        // runs as any user; another user's folders need the superuser.
        const bool ownFiles = layout == QLatin1String("link") || layout == QLatin1String("file");
        // Only the layouts home, folder and parent are skipped without the superuser; link and
        // file still run.
        if (!ownFiles && !isSuperuser())
            QSKIP("making another user's folders needs the superuser (as in CI)");
        Place place;
        // The user is the ordinary one; the superuser is "another user".
        const QString state = place.base() + QStringLiteral("/state");
        QVERIFY(QDir().mkpath(state));
        // In the three layouts with another owner, that owner's folder gets mode 0777. The
        // ordinary user could write there as far as permissions go, so a refusal can only come
        // from the look at who owns it.
        if (layout == QLatin1String("home")) {
            // Root's home folder, no .local/state in it yet, open to all.
            QVERIFY(::chmod(QFile::encodeName(state).constData(), 0777) == 0);
        } else if (layout == QLatin1String("folder")) {
            // Here the folder above is the user's and only the last one is the superuser's. The
            // parent case below is the reverse, so the store has to check both levels.
            QVERIFY(giveTo(state, OrdinaryUser));
            QVERIFY(QDir().mkdir(place.folder()));
            QVERIFY(::chmod(QFile::encodeName(place.folder()).constData(), 0777) == 0);
        } else if (layout == QLatin1String("parent")) {
            QVERIFY(::chmod(QFile::encodeName(state).constData(), 0777) == 0);
            QVERIFY(QDir().mkdir(place.folder()));
            QVERIFY(giveTo(place.folder(), OrdinaryUser));
        } else if (layout == QLatin1String("link")) {
            // The link and its target both lie in the user's reach, so the link itself is the only
            // ground for refusing. That nothing was written through it is checked at the end,
            // where the target must still be empty.
            const QString elsewhere = place.base() + QStringLiteral("/elsewhere");
            QVERIFY(QDir().mkdir(elsewhere));
            QVERIFY(QFile::link(elsewhere, place.folder()));
            QVERIFY(AsOrdinaryUser::handOver(elsewhere));
            QVERIFY(AsOrdinaryUser::handOver(state));
        } else {
            QFile file(place.folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(AsOrdinaryUser::handOver(state));
        }
        // Taken after the layout is made and before the store runs, so any file or folder the
        // store made in it would show as a difference.
        const QStringList before = namesIn(state);
        // In the home case nothing below the other user's folder exists yet; the store would have
        // to make .local, state and its own folder there, and must not make even the first.
        const QString folderToStore = layout == QLatin1String("home")
                                          ? state + QStringLiteral("/.local/state/mustergenerator")
                                          : place.folder();
        CapturedWarnings warnings;
        {
            AsOrdinaryUser ordinary;
            QVERIFY(ordinary.holds());
            RescueStore store(folderToStore, endedRun(1));
            QVERIFY(!store.write(stateNumber(1)));
            QVERIFY(!store.write(stateNumber(2)));
            QVERIFY(!store.findOffer());
            QVERIFY(!store.hasOwn());
        }
        // Two refused writes and two looks together give a single line, as the store remembers
        // that it has already said it.
        QCOMPARE(warnings.lines().size(), 1);
        QVERIFY2(warnings.lines().first().startsWith(
                     QStringLiteral("mustergenerator: Es wird keine Notkopie angelegt")),
                 qPrintable(warnings.lines().first()));
        QCOMPARE(namesIn(state), before);
        if (layout == QLatin1String("link"))
            QCOMPARE(namesIn(place.base() + QStringLiteral("/elsewhere")), QStringList());
    }

    // A full disk: the write fails quietly (one line, once per run), leaves
    // no half copy, and the next write after space came back succeeds.
    void fullDisk()
    {
        Place place;
        const QString disk = place.base() + QStringLiteral("/state");
        SmallDisk small(disk);
        if (!small.isMounted())
            QSKIP("mounting a small disk needs the superuser (as in CI)");
        // Must come after mounting: the mounted disk brings its own top folder, which covers the
        // one below together with its mode.
        QVERIFY(::chmod(QFile::encodeName(disk).constData(), 0700) == 0);
        RescueStore store(place.folder(), endedRun(7));
        RescueState large = stateNumber(1);
        // 5000 entries of four characters are 20000 characters to store, so this copy needs real
        // room on the disk and cannot slip into a small rest.
        large.entries = QStringList(5000, QStringLiteral(" 255"));
        // Written while there is still space, so that there is an earlier copy which the failed
        // writes below could damage.
        QVERIFY(store.write(stateNumber(1)));
        QVERIFY(small.fill());
        CapturedWarnings warnings;
        QVERIFY(!store.write(large));
        QVERIFY(!store.write(large));
        QCOMPARE(warnings.lines().size(), 1);
        QVERIFY2(warnings.lines().first().contains(QStringLiteral("kann nicht geschrieben werden")),
                 qPrintable(warnings.lines().first()));
        // The copy before stays whole; no temporary file is left.
        QCOMPARE(namesIn(place.folder()), QStringList{Processes::copyName(endedRun(7))});
        QFile copy(store.ownCopyPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(RescueCopy::read(copy.readAll()).state, std::optional(stateNumber(1)));
        QVERIFY(QFile::remove(disk + QStringLiteral("/fueller")));
        // The same store object is used again: a failed write must not switch it off for the rest
        // of the run. The count of lines stays at one, since success is not reported.
        QVERIFY(store.write(large));
        QCOMPARE(warnings.lines().size(), 1);
    }

    // A home the user cannot write: the same.
    void readOnlyHome()
    {
        Place place;
        const QString state = place.base() + QStringLiteral("/state");
        QVERIFY(QDir().mkdir(state));
        QVERIFY(AsOrdinaryUser::handOver(state));
        // With 0500 the user can enter and list the folder but not make anything in it, so making
        // the folder of copies fails. The test has to run as the ordinary user, because permission
        // bits do not stop the superuser.
        QVERIFY(::chmod(QFile::encodeName(state).constData(), 0500) == 0);
        CapturedWarnings warnings;
        AsOrdinaryUser ordinary;
        QVERIFY(ordinary.holds());
        RescueStore store(place.folder(), endedRun(8));
        QVERIFY(!store.write(stateNumber(1)));
        QVERIFY(!store.write(stateNumber(2)));
        QCOMPARE(warnings.lines().size(), 1);
        QVERIFY2(warnings.lines().first().contains(QStringLiteral("kann nicht geschrieben werden")),
                 qPrintable(warnings.lines().first()));
        QVERIFY(!QFileInfo::exists(place.folder()));
        // The user owns the folder and so may change its mode back. The same store then makes the
        // missing folder and writes, without a second line.
        QVERIFY(::chmod(QFile::encodeName(state).constData(), 0700) == 0);
        QVERIFY(store.write(stateNumber(3)));
        QVERIFY(store.hasOwn());
        QCOMPARE(warnings.lines().size(), 1);
    }

    // The first start of all: looking for an offer must not make the folder, and a missing folder
    // is no reason for a warning.
    void noFolderNoOffer()
    {
        Place place;
        CapturedWarnings warnings;
        RescueStore store(place.folder(), endedRun(1));
        QVERIFY(!store.findOffer());
        QVERIFY(!QFileInfo::exists(place.folder()));
        QCOMPARE(warnings.lines(), QStringList());
    }

    // Of the copies of programs that ended the newest is offered; the
    // others wait for the next start.
    void offersTheNewestCopyOfAProgramThatEnded()
    {
        Place place;
        // The newest copy is the second of three, by name (11, 12, 13) as well as by order of
        // writing. Choosing the first or the last by either would pick the wrong one; only the
        // change times 1000000, 3000000 and 2000000 lead to run 12.
        const QString older = place.writeCopy(endedRun(11), stateNumber(11), 1000000);
        const QString newest = place.writeCopy(endedRun(12), stateNumber(12), 3000000);
        const QString middle = place.writeCopy(endedRun(13), stateNumber(13), 2000000);
        QVERIFY(!older.isEmpty() && !newest.isEmpty() && !middle.isEmpty());
        CapturedWarnings warnings;
        RescueStore store(place.folder(), endedRun(99));
        std::optional<RescueStore::Found> found = store.findOffer();
        QVERIFY(found);
        QCOMPARE(found->path, newest);
        QVERIFY(found->state == stateNumber(12));
        QVERIFY(found->written.isValid());
        QVERIFY(!found->entriesLeftOut);
        // Looking does not remove.
        QVERIFY(QFileInfo::exists(newest));
        QCOMPARE(store.findOffer()->path, newest);
        // Only this explicit removal takes the copy away. The next look then moves on to the
        // second newest, run 13 with time 2000000, and leaves run 11 waiting.
        QVERIFY(store.removeFound(*found));
        QVERIFY(!QFileInfo::exists(newest));
        QCOMPARE(store.findOffer()->path, middle);
        QCOMPARE(warnings.lines(), QStringList());
    }

    // A restored copy becomes this run's own in one step: the same file
    // under this run's name, removed with it.
    void aRestoredCopyBecomesTheRunsOwn()
    {
        Place place;
        const QString left = place.writeCopy(endedRun(51), stateNumber(51), 1000000);
        QVERIFY(!left.isEmpty());
        QFile file(left);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        CapturedWarnings warnings;
        // The identity of this store is itself that of an ended run. When its own copy is not
        // offered below, that is because the store knows it as its own, and not because the
        // program still runs.
        RescueStore store(place.folder(), endedRun(99));
        const std::optional<RescueStore::Found> found = store.findOffer();
        QVERIFY(found);
        QVERIFY(!store.hasOwn());
        QVERIFY(store.takeOver(*found));
        QVERIFY(store.hasOwn());
        // Exactly one name, this run's: the old name is gone and the new one is there. The bytes
        // compared next show that the copy was moved and not written anew, which would have
        // changed its recorded time.
        QCOMPARE(namesIn(place.folder()), QStringList{Processes::copyName(endedRun(99))});
        QFile own(store.ownCopyPath());
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), bytes);
        own.close();
        // This run's own is never offered to it.
        QVERIFY(!store.findOffer());
        // An ordinary write after taking over replaces the taken file under the same name, so
        // there is still one file, and removeOwn leaves the folder empty.
        QVERIFY(store.write(stateNumber(52)));
        QCOMPARE(namesIn(place.folder()), QStringList{Processes::copyName(endedRun(99))});
        store.removeOwn();
        QCOMPARE(namesIn(place.folder()), QStringList());
        // Taken meanwhile by another start: nothing to take, no line.
        const QString again = place.writeCopy(endedRun(53), stateNumber(53), 1000000);
        const std::optional<RescueStore::Found> taken = store.findOffer();
        QVERIFY(taken);
        // Stands for another start that was quicker between the look and the answer. takeOver
        // still returns true: the old copy is no longer in the folder, so there is nothing left
        // that would be offered again.
        QVERIFY(QFile::remove(again));
        QVERIFY(store.takeOver(*taken));
        QCOMPARE(namesIn(place.folder()), QStringList());
        QCOMPARE(warnings.lines(), QStringList());
    }

    // An answered copy in a folder the user cannot write: one line says it
    // stays, and it is passed over for the rest of the run (the next older
    // copy is offered, then none); a new run offers it again. Alike for a
    // copy discarded and one restored.
    void aCopyThatCannotBeRemoved_data()
    {
        QTest::addColumn<bool>("restored");
        QTest::newRow("Verwerfen") << false;
        QTest::newRow("Wiederherstellen") << true;
    }
    void aCopyThatCannotBeRemoved()
    {
        QFETCH(bool, restored);
        // Both answers return false if the copy had to stay, so one body can check them alike.
        const auto answer = [restored](RescueStore &store, const RescueStore::Found &found) {
            return restored ? store.takeOver(found) : store.removeFound(found);
        };
        Place place;
        const QString older = place.writeCopy(endedRun(41), stateNumber(41), 1000000);
        const QString newest = place.writeCopy(endedRun(42), stateNumber(42), 2000000);
        QVERIFY(!older.isEmpty() && !newest.isEmpty());
        // The copies were written by whoever runs the test. They and their folder must pass to the
        // ordinary user before the switch, or that user could not change the folder's mode below.
        QVERIFY(AsOrdinaryUser::handOver(place.base()));
        const QByteArray folder = QFile::encodeName(place.folder());
        CapturedWarnings warnings;
        {
            AsOrdinaryUser ordinary;
            QVERIFY(ordinary.holds());
            RescueStore store(place.folder(), endedRun(99));
            std::optional<RescueStore::Found> found = store.findOffer();
            QVERIFY(found);
            QCOMPARE(found->path, newest);
            // Taken away only after the look, and once more after the next look further down,
            // because findOffer gives the folder its 0700 back. That is also why the next run can
            // remove a copy at the end without the test changing the mode again.
            QVERIFY(::chmod(folder.constData(), 0500) == 0);
            QVERIFY(!answer(store, *found));
            // Both copies keep their own names: a failed takeOver must not leave a half-done move,
            // and hasOwn must stay false in that case too.
            QCOMPARE(namesIn(place.folder()), (QStringList{Processes::copyName(endedRun(41)),
                                                           Processes::copyName(endedRun(42))}));
            QVERIFY(!store.hasOwn());
            QCOMPARE(warnings.lines().size(), 1);
            const QString line = warnings.lines().first();
            QVERIFY2(line.startsWith(
                         QStringLiteral("mustergenerator: Die Notkopie „%1“ lässt sich nicht "
                                        "entfernen: ")
                             .arg(newest)),
                     qPrintable(line));
            QVERIFY2(
                line.endsWith(QStringLiteral("Sie wird beim nächsten Start wieder angeboten.")),
                qPrintable(line));

            // The newest copy is still in the folder, but this store has noted that it was
            // answered, and goes on to the older one.
            found = store.findOffer();
            QVERIFY(found);
            QCOMPARE(found->path, older);
            QVERIFY(::chmod(folder.constData(), 0500) == 0);
            QVERIFY(!answer(store, *found));
            QVERIFY(!store.findOffer());
            // One line for each copy that stays, here two, unlike failed writes, which are
            // reported once per run.
            QCOMPARE(warnings.lines().size(), 2);

            // What was passed over is remembered in the store object and not on disk, so a new
            // store starts afresh and offers the newest copy again.
            RescueStore nextRun(place.folder(), endedRun(100));
            found = nextRun.findOffer();
            QVERIFY(found);
            QCOMPARE(found->path, newest);
            QVERIFY(nextRun.removeFound(*found));
            QVERIFY(!QFileInfo::exists(newest));
            // One that went meanwhile is gone, as wanted: no line.
            found = nextRun.findOffer();
            QVERIFY(found);
            QCOMPARE(found->path, older);
            QVERIFY(QFile::remove(older));
            QVERIFY(nextRun.removeFound(*found));
            QCOMPARE(warnings.lines().size(), 2);
        }
    }

    // Two programs at once: neither offers the other's copy, nor its own.
    void neverOffersACopyOfARunningProgram()
    {
        Place place;
        RunningChild child;
        // A real process is needed here, as an invented identity would count as ended.
        const std::optional<ProcessIdentity> running = child.identity();
        QVERIFY(running);
        const QString copy = place.writeCopy(*running, stateNumber(5), 2000000);
        QVERIFY(!copy.isEmpty());
        const std::optional<ProcessIdentity> self = Processes::self();
        QVERIFY(self);
        // This store has the test's own real identity. Its copy is the newer of the two, written
        // now against the other's time of 2000000, so it would be offered first if it were not
        // left out.
        RescueStore store(place.folder(), *self);
        QVERIFY(store.write(stateNumber(6)));
        QVERIFY(!store.findOffer());
        QCOMPARE(namesIn(place.folder()).size(), 2);

        // The same store now finds the copy it passed over before: whether a program still runs is
        // looked up at each search and not remembered. The child must be fully gone first, which
        // end() waits for.
        QVERIFY(child.end());
        const std::optional<RescueStore::Found> found = store.findOffer();
        QVERIFY(found);
        QCOMPARE(found->path, copy);
        QVERIFY(found->state == stateNumber(5));
    }

    // Temporary files of a write stopped by a signal are removed at the
    // next start, never read (a pipe among them would block a read); those
    // of programs still running, and everything else, are left alone.
    void removesLeftoverTemporaryFiles()
    {
        Place place;
        // The files below are put there by the test itself before any store has made the folder.
        QVERIFY(place.make());
        RunningChild child;
        const std::optional<ProcessIdentity> running = child.identity();
        QVERIFY(running);
        const QString ended = Processes::copyName(endedRun(21));
        const QString endedPipe = Processes::copyName(endedRun(22));
        const QString alive = Processes::copyName(*running);
        // Each kept name has a six-character ending, as temporary files do, except the foreign
        // one, which follows no copy name at all. So the length of the ending is not enough:
        // .Ab12Cd stays because its program runs, .defekt because it marks a copy moved aside, and
        // .ordner because it is a folder.
        const QStringList kept = {alive + QStringLiteral(".Ab12Cd"),
                                  ended + QStringLiteral(".defekt"), QStringLiteral("notizen.txt"),
                                  ended + QStringLiteral(".ordner")};
        QVERIFY(writeFileAt(place.path(ended + QStringLiteral(".xY34zW")), "Mustergenerator-Notk"));
        // Opening a pipe for reading waits for a writer that never comes, so the test would hang
        // here if the store opened leftovers before removing them.
        QVERIFY(makePipe(place.path(endedPipe + QStringLiteral(".Qr56St"))));
        QVERIFY(writeFileAt(place.path(kept.at(0)), "halb"));
        QVERIFY(writeFileAt(place.path(kept.at(1)), "defekt"));
        QVERIFY(writeFileAt(place.path(kept.at(2)), "eigene Datei"));
        QVERIFY(QDir().mkdir(place.path(kept.at(3))));
        CapturedWarnings warnings;
        RescueStore store(place.folder(), endedRun(99));
        QVERIFY(!store.findOffer());
        // kept is in the order of the cases, while namesIn returns sorted names.
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(namesIn(place.folder()), expected);
        QCOMPARE(warnings.lines(), QStringList());
    }

    // A copy that cannot be read is moved aside once with one line, never
    // opened beyond the load's checks, and the next copy is offered.
    void movesUnreadableCopiesAside_data()
    {
        QTest::addColumn<QString>("kind");
        // A piece of the warning line that must appear for this kind, so that a copy refused for
        // the wrong reason fails the test.
        QTest::addColumn<QString>("why");
        QTest::newRow("garbage") << QStringLiteral("garbage")
                                 << QStringLiteral("„Mustergenerator-Notkopie 1“ erwartet");
        QTest::newRow("cut short") << QStringLiteral("cut") << QStringLiteral("abgeschnitten");
        QTest::newRow("too large")
            << QStringLiteral("large") << QStringLiteral("größer als 16 MiB");
        QTest::newRow("a pipe") << QStringLiteral("pipe")
                                << QStringLiteral("keine gewöhnliche Datei");
        QTest::newRow("a link to a good copy")
            << QStringLiteral("link") << QStringLiteral("Verknüpfung");
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << QStringLiteral("keine gewöhnliche Datei");
        QTest::newRow("another user's file")
            << QStringLiteral("owner") << QStringLiteral("anderen Benutzer");
    }
    void movesUnreadableCopiesAside()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        if (kind == QLatin1String("owner") && !isSuperuser())
            QSKIP("making another user's file needs the superuser (as in CI)");
        Place place;
        // The good copy is the older one, 1000000 against 2000000 for the bad one. The store
        // therefore meets the bad copy first and has to go on past it.
        const QString good = place.writeCopy(endedRun(31), stateNumber(31), 1000000);
        QVERIFY(!good.isEmpty());
        const QString bad = place.path(Processes::copyName(endedRun(32)));
        const QString elsewhere = place.base() + QStringLiteral("/gute-kopie");
        if (kind == QLatin1String("garbage")) {
            // The length is given because the bytes begin with a zero, where a plain literal would
            // end: 3 control bytes, 11 of text and 2 high ones make 16.
            QVERIFY(writeFileAt(bad, QByteArray("\0\1\2 kein Text \xff\xfe", 16)));
        } else if (kind == QLatin1String("cut")) {
            QFile file(good);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A good copy without its last 7 bytes: the start is right, so only a check of the end
            // can notice it.
            QVERIFY(writeFileAt(bad, file.readAll().chopped(7)));
        } else if (kind == QLatin1String("large")) {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(
                file.write(*RescueCopy::bytesOf(stateNumber(32), QDateTime::currentDateTimeUtc()))
                > 0);
            // The file begins with a complete good copy and is stretched to one byte over the
            // limit, so its size is the only thing wrong with it.
            QVERIFY(file.resize(RescueCopy::LargestCopy + 1));
        } else if (kind == QLatin1String("pipe")) {
            QVERIFY(makePipe(bad));
        } else if (kind == QLatin1String("link")) {
            // The link leads to a good copy outside the folder. Following it would give a readable
            // state, so it must be refused for being a link.
            QVERIFY(QFile::copy(good, elsewhere));
            QVERIFY(QFile::link(elsewhere, bad));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(bad));
        } else {
            QVERIFY(QFile::copy(good, bad));
        }
        // Set after the file is made, as writing would give it the current time. It makes the bad
        // copy the newest.
        QVERIFY(setChangeTime(bad, 2000000));
        // Remembered before the store runs, to compare with the type after the move: a pipe must
        // still be a pipe and a link still a link, which shows that the entry was renamed and not
        // copied.
        const mode_t type = modeOf(bad) & S_IFMT;

        // The store runs as the ordinary user whose folder it is; under
        // root, the copy of "another user" stays the superuser's, as one
        // left by a run with sudo.
        QVERIFY(AsOrdinaryUser::handOver(place.base()));
        // Has to follow the handing over, which passes everything in the folder to the ordinary
        // user, this copy included.
        if (kind == QLatin1String("owner"))
            QVERIFY(giveTo(bad, 0));
        AsOrdinaryUser ordinary;
        QVERIFY(ordinary.holds());
        CapturedWarnings warnings;
        RescueStore store(place.folder(), endedRun(99));
        std::optional<RescueStore::Found> found = store.findOffer();
        QVERIFY(found);
        QCOMPARE(found->path, good);
        QCOMPARE(warnings.lines().size(), 1);
        const QString line = warnings.lines().first();
        QVERIFY2(line.startsWith(QStringLiteral("mustergenerator: Die Notkopie „%1“").arg(bad)),
                 qPrintable(line));
        QVERIFY2(line.contains(why), qPrintable(line));
        // exists() follows links and is false for one that leads nowhere, so isSymLink is asked as
        // well to be sure that the old name is really gone.
        QVERIFY(!QFileInfo::exists(bad) && !QFileInfo(bad).isSymLink());
        QCOMPARE(modeOf(bad + QStringLiteral(".defekt")) & S_IFMT, type);

        // Once: the next look passes it over in silence.
        found = store.findOffer();
        // The moved copy now ends in .defekt and no longer counts as the name of a copy, so the
        // second look neither tries it again nor adds a line.
        QVERIFY(found);
        QCOMPARE(found->path, good);
        QCOMPARE(warnings.lines().size(), 1);
    }

    void runsOfPrograms()
    {
        const std::optional<ProcessIdentity> self = Processes::self();
        QVERIFY(self);
        QCOMPARE(self->pid, qint64(::getpid()));
        // 32 hexadecimal digits and 4 hyphens.
        QCOMPARE(self->bootId.size(), 36);
        QVERIFY(Processes::stillRuns(*self));

        RunningChild child;
        const std::optional<ProcessIdentity> running = child.identity();
        QVERIFY(running);
        QVERIFY(Processes::stillRuns(*running));
        // The system gives a pid to a new process once the old one is gone. The same pid with
        // another start time is therefore another program, and a difference of 1 must already
        // count.
        ProcessIdentity otherStart = *running;
        otherStart.startTime += 1;
        QVERIFY(!Processes::stillRuns(otherStart));
        // Pids and start times can come again after a restart of the machine, so both count only
        // together with the boot id.
        ProcessIdentity otherBoot = *running;
        otherBoot.bootId = endedRun(1).bootId;
        QVERIFY(!Processes::stillRuns(otherBoot));
        QVERIFY(child.end());
        QVERIFY(!Processes::stillRuns(*running));
    }

    void copyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isCopy");
        // A copy's name is the boot id, the pid and the start time, joined by underscores, and the
        // suffix .notkopie. The rows below each break one part of this.
        const QString boot = QStringLiteral("0badc0de-0000-4000-8000-000000000001");
        QTest::newRow("a copy") << boot + QStringLiteral("_4242_123456.notkopie") << true;
        QTest::newRow("start 0") << boot + QStringLiteral("_4242_0.notkopie") << true;
        QTest::newRow("no suffix") << boot + QStringLiteral("_4242_123456") << false;
        QTest::newRow("moved aside")
            << boot + QStringLiteral("_4242_123456.notkopie.defekt") << false;
        QTest::newRow("temporary")
            << boot + QStringLiteral("_4242_123456.notkopie.Ab12Cd") << false;
        // A start time of 0 is accepted above, but a pid of 0 is not.
        QTest::newRow("pid 0") << boot + QStringLiteral("_0_123456.notkopie") << false;
        // A lenient number parser would read 04242 and +4242 as 4242. Then several names would
        // stand for the same run, and the name made from the identity would not be the one found
        // in the folder.
        QTest::newRow("leading zero") << boot + QStringLiteral("_04242_123456.notkopie") << false;
        QTest::newRow("sign") << boot + QStringLiteral("_+4242_123456.notkopie") << false;
        QTest::newRow("upper case boot id")
            << boot.toUpper() + QStringLiteral("_4242_123456.notkopie") << false;
        QTest::newRow("short boot id")
            << boot.chopped(1) + QStringLiteral("_4242_123456.notkopie") << false;
        QTest::newRow("a fourth part") << boot + QStringLiteral("_4242_123456_1.notkopie") << false;
        // The name is joined to the folder's path, so a part that leads out of the folder must not
        // pass as a copy.
        QTest::newRow("path") << QStringLiteral("../") + boot
                                     + QStringLiteral("_4242_123456.notkopie")
                              << false;
    }
    void copyNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, isCopy);
        // An accepted name must come back unchanged when it is built again from the identity, so
        // each run has exactly one name. With _4242_123456 the pid is 4242 and the start time
        // 123456, and copyName has to give the same digits.
        const std::optional<ProcessIdentity> run = Processes::identityFromCopyName(name);
        QCOMPARE(bool(run), isCopy);
        if (run)
            QCOMPARE(Processes::copyName(*run), name);
    }

private:
    // Makes the file or empties an existing one. It returns true only if every byte was accepted,
    // and the file is closed on return, so a store that runs next sees all of it.
    static bool writeFileAt(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

// Gives the tests a QCoreApplication without any window system, so they also run on a machine
// without a display.
QTEST_GUILESS_MAIN(RescueStoreTest)
#include "tst_rescue_store.moc"
