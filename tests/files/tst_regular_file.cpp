// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a named file whole, only when it is a regular file within the size
// limit, and writing one whole under a name's own bytes, on small files made
// for each case.
#include "files/regular_file.h"

#include "as_ordinary_user.h"
#include "small_disk.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Tests RegularFile on real files: read() must give a whole file or an outcome that says why not,
// and writeWhole() must replace a file completely or leave everything as it was. The rows come
// from the _data functions; the Outcome column needs the metatype declared here. On Unix the names
// hold bytes that are not UTF-8, so small helpers look at content, permissions and folder entries
// through the system's own calls, by bytes. A write test prepares a folder, writes once, and then
// compares the content and the list of entries.
Q_DECLARE_METATYPE(RegularFile::Outcome)

class RegularFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    void sizeLimit_data();
    void sizeLimit();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
#ifdef Q_OS_UNIX
    void writesUnderTheNamesOwnBytes_data();
    void writesUnderTheNamesOwnBytes();
    void refusedWriteLeavesEverythingAsItWas_data();
    void refusedWriteLeavesEverythingAsItWas();
    void fullDiskKeepsTheOldFile();
#endif

private:
    QTemporaryDir m_folder;
};

void RegularFileTest::sizeLimit_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<RegularFile::Outcome>("outcome");

    // The limit itself is still allowed: with a limit of 10, files of 9 and 10 bytes are read and
    // one of 11 is too large.
    QTest::newRow("empty") << QByteArray() << qint64(10) << RegularFile::Outcome::Read;
    QTest::newRow("one below the limit")
        << QByteArray(9, '1') << qint64(10) << RegularFile::Outcome::Read;
    QTest::newRow("at the limit") << QByteArray(10, '1') << qint64(10)
                                  << RegularFile::Outcome::Read;
    QTest::newRow("one over the limit")
        << QByteArray(11, '1') << qint64(10) << RegularFile::Outcome::TooLarge;
    // Larger than the first piece read, so that the reading goes on.
    QByteArray large(100'000, '\0');
    // As 7 and 256 have no common factor, 256 neighbouring bytes take every value once: byte 37 is
    // 259, cut to 3. A lost or shifted piece would therefore show, as would a zero or line end
    // treated specially.
    for (int i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7);
    QTest::newRow("100 kB, every byte") << large << qint64(1'000'000) << RegularFile::Outcome::Read;
}

void RegularFileTest::sizeLimit()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, limit);
    QFETCH(RegularFile::Outcome, outcome);

    const QString path = m_folder.filePath(QStringLiteral("datei"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const RegularFile::Contents contents = RegularFile::read(path, limit);
    QCOMPARE(contents.outcome, outcome);
    // The size is reported for a refused file too: 11 in the row over the limit, although no bytes
    // are handed out.
    QCOMPARE(contents.size, content.size());
    if (outcome == RegularFile::Outcome::Read)
        QVERIFY(contents.bytes == content);
    else
        QVERIFY(contents.bytes.isEmpty());
}

void RegularFileTest::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<RegularFile::Outcome>("outcome");

    QTest::newRow("missing") << "fehlt" << RegularFile::Outcome::Failed;
    QTest::newRow("folder") << "ordner" << RegularFile::Outcome::NotRegular;
#ifdef Q_OS_UNIX
    // Merely opening such a pipe for reading would block, so this row would hang if its kind were
    // found out too late.
    QTest::newRow("pipe without writer") << "rohr" << RegularFile::Outcome::NotRegular;
    // A device that delivers zeros without end; reading until the end of the file would never
    // finish.
    QTest::newRow("/dev/zero") << "/dev/zero" << RegularFile::Outcome::NotRegular;
#endif
}

void RegularFileTest::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, name);
    QFETCH(RegularFile::Outcome, outcome);

    // An absolute name is used as it is, the others lie in the test's folder. For "fehlt" nothing
    // is made, which is its case.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : m_folder.filePath(name);
    if (name == QLatin1String("ordner"))
        QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
    if (name == QLatin1String("rohr"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif

    const RegularFile::Contents contents = RegularFile::read(path, 1'000'000);
    QCOMPARE(contents.outcome, outcome);
    QVERIFY(contents.bytes.isEmpty());
    // Only a failed system call has a message to pass on; for a wrong kind of file the outcome
    // says it all.
    if (outcome == RegularFile::Outcome::Failed)
        QVERIFY(!contents.systemMessage.isEmpty());
}

#ifdef Q_OS_UNIX
namespace {

// The whole content of a file named by bytes; empty when it cannot be read.
QByteArray bytesIn(const QByteArray &name)
{
    const RegularFile::Contents contents = RegularFile::read(name, 1'000'000);
    return contents.bytes;
}

// Looks at the name itself and does not follow a link. The mask removes the file type, and the
// value for a failure equals no possible permissions, so a missing file cannot pass a comparison.
mode_t permissionsOf(const QByteArray &name)
{
    struct stat status
    {
    };
    return ::lstat(name.constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// The entries of a folder by their bytes ("." and ".." left out), sorted;
// QDir would give them as text, and a name that is no UTF-8 would change.
QList<QByteArray> entriesOf(const QByteArray &folder)
{
    QList<QByteArray> entries;
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return entries;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            entries << name;
    }
    ::closedir(listing);
    // readdir promises no order, so two lists of the same folder could differ without this.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The umask can only be read by setting it, so it is 0 for a moment and then put back. A file made
// by another thread in between would get wider permissions.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

void RegularFileTest::writesUnderTheNamesOwnBytes_data()
{
    // "how" selects the preparation in the test; an empty "old" means that no file is there before
    // the write.
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QByteArray>("old");
    // "aus\xff" decodes to "aus\uFFFD": a name as text would miss it.
    QTest::newRow("a new file, its mode as the umask gives it")
        << QByteArray("new") << QByteArray();
    QTest::newRow("an existing file keeps its mode")
        << QByteArray("existing") << QByteArray("alt, und länger als neu");
    QTest::newRow("a link: the file it leads to is replaced, the link stays")
        << QByteArray("link") << QByteArray("alt");
    QTest::newRow("a link to nothing yet: the file is made at its end")
        << QByteArray("dangling") << QByteArray();
    QTest::newRow("a bare name, in the working folder") << QByteArray("bare") << QByteArray();
}

void RegularFileTest::writesUnderTheNamesOwnBytes()
{
    QFETCH(QByteArray, how);
    QFETCH(QByteArray, old);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + "/ordner\xe4";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    // Removes the entries by their bytes, since their names may not survive as text. Declared
    // after "dir", it runs before the temporary folder is removed.
    const auto removeFolder = qScopeGuard([&] {
        for (const QByteArray &entry : entriesOf(folder))
            ::unlink((folder + '/' + entry).constData());
        ::rmdir(folder.constData());
    });
    const QByteArray file = folder + "/aus\xff";
    QByteArray name = file;
    // Gives the old file a second name, "zweiter". When the block ends, "made" takes the first
    // name away, but the file lives on under the second.
    if (!old.isEmpty()) {
        const FileNamedByBytes made(file, old);
        QVERIFY(made.isMade());
        QVERIFY(::link(file.constData(), (folder + "/zweiter").constData()) == 0);
    } // the second name holds the old file now
    // link() fails on a name that exists, so it needs the first name to be gone. Now both names
    // mean one file: writing into it in place would change "zweiter" too, while a replacement
    // leaves the old content there.
    if (how == "existing")
        QVERIFY(::link((folder + "/zweiter").constData(), file.constData()) == 0
                && ::chmod(file.constData(), 0640) == 0);
    // For "dangling" the target is not made, so the link leads to a name that the write has to
    // create.
    if (how == "link" || how == "dangling") {
        if (how == "link")
            QVERIFY(::link((folder + "/zweiter").constData(), file.constData()) == 0);
        // Relative, from the link's folder.
        name = folder + "/verweis\xfe";
        QVERIFY(::symlink("./aus\xff", name.constData()) == 0);
    }
    const QByteArray workingFolder = QFile::encodeName(QDir::currentPath());
    if (how == "bare") {
        QVERIFY(::chdir(folder.constData()) == 0);
        name = "aus\xff";
    }
    const std::optional<QString> why = RegularFile::writeWhole(name, "neu");
    // Before the check, as a failing one returns at once and would leave the later tests in a
    // folder that is being removed.
    QVERIFY(::chdir(workingFolder.constData()) == 0);
    QVERIFY2(!why, qPrintable(*why));

    QCOMPARE(bytesIn(file), QByteArray("neu"));
    // A replaced file must take over 0640 from the old one. A new file gets what the umask leaves:
    // with 022, 0666 becomes 0644.
    const mode_t expected = how == "existing" ? 0640 : 0666 & ~currentUmask();
    QCOMPARE(permissionsOf(file), expected);
    if (!old.isEmpty()) // a complete new file, the old one never written into
        QCOMPARE(bytesIn(folder + "/zweiter"), old);
    if (how == "link" || how == "dangling") {
        struct stat status
        {
        };
        // lstat looks at the link itself; had the write replaced it, an ordinary file would be
        // found here.
        QVERIFY(::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode));
    }
    // Nothing else is left beside it.
    QList<QByteArray> expectedEntries{"aus\xff"};
    if (!old.isEmpty())
        expectedEntries << "zweiter";
    if (how == "link" || how == "dangling")
        expectedEntries << "verweis\xfe";
    std::sort(expectedEntries.begin(), expectedEntries.end());
    QCOMPARE(entriesOf(folder), expectedEntries);
}

void RegularFileTest::refusedWriteLeavesEverythingAsItWas_data()
{
    // "error" is the errno value whose message the refused write must return.
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<int>("error");
    QTest::newRow("a folder that takes no new file, as an ordinary user")
        << QByteArray("read-only folder") << EACCES;
    QTest::newRow("a file that may not be written, as an ordinary user")
        << QByteArray("read-only file") << EACCES;
    QTest::newRow("a folder under the name") << QByteArray("folder") << EISDIR;
    QTest::newRow("a circle of links") << QByteArray("circle") << ELOOP;
    QTest::newRow("a folder that is not there") << QByteArray("no folder") << ENOENT;
}

void RegularFileTest::refusedWriteLeavesEverythingAsItWas()
{
    QFETCH(QByteArray, how);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    QByteArray name = folder + "/alt\xff";
    const FileNamedByBytes old(name, "alt");
    QVERIFY(old.isMade());
    // The write runs as the ordinary user. If he could not enter the folder, each row would end in
    // EACCES, and EISDIR, ELOOP and ENOENT would never be seen.
    QVERIFY(AsOrdinaryUser::handOver(dir.path()));
    if (how == "read-only folder")
        QVERIFY(::chmod(folder.constData(), 0555) == 0);
    // Renaming a new file over this one needs permission only for the folder, so the refusal
    // expected here has to come from looking at the old file's own permissions.
    if (how == "read-only file")
        QVERIFY(::chmod(name.constData(), 0444) == 0);
    // Declared after "dir" and "old", so it runs before both are destroyed, and their files can be
    // removed again.
    const auto writableAgain = qScopeGuard([&] { ::chmod(folder.constData(), 0755); });
    if (how == "folder") {
        name = folder + "/ordner\xff";
        QVERIFY(::mkdir(name.constData(), 0755) == 0);
    }
    if (how == "circle") {
        name = folder + "/kreis\xff";
        // The link names itself, so following it never arrives at a file.
        QVERIFY(::symlink("kreis\xff", name.constData()) == 0);
    }
    if (how == "no folder")
        name = folder + "/fehlt\xff/alt";
    // Taken after all preparation, so that any difference later comes from the write.
    const QList<QByteArray> before = entriesOf(folder);

    // Outside the block, because the result is checked only after the rights are back.
    std::optional<QString> why;
    {
        const AsOrdinaryUser user;
        why = RegularFile::writeWhole(name, "neu");
    }
    QVERIFY(why);
    QCOMPARE(*why, qt_error_string(error));
    // "name" may mean something else by now, so the old file is asked for its own name.
    QCOMPARE(bytesIn(old.name()), QByteArray("alt"));
    QCOMPARE(entriesOf(folder), before);
    // Removed by bytes here, as the temporary folder's own clearing goes by text names.
    if (how == "circle")
        ::unlink(name.constData());
    if (how == "folder")
        ::rmdir(name.constData());
}

// On a full disk the new file cannot be written whole: the old one stays,
// and no temporary file is left beside it.
void RegularFileTest::fullDiskKeepsTheOldFile()
{
#ifndef Q_OS_LINUX
    QSKIP("the full disk is a tmpfs, on Linux only");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString diskFolder = dir.filePath(QStringLiteral("voll"));
    const SmallDisk disk(diskFolder);
    if (!disk.isMounted())
        QSKIP("a tmpfs cannot be mounted here (needs the superuser)");
    const QByteArray name = QFile::encodeName(diskFolder) + "/alt\xff";
    // No value means success, so this makes the old file while there is still room.
    QVERIFY(!RegularFile::writeWhole(name, "alt"));
    QVERIFY(disk.fill());
    // Listed after filling, so whatever fill() put there counts as present before the write.
    const QList<QByteArray> before = entriesOf(QFile::encodeName(diskFolder));

    // More than the old file's page would give back.
    const std::optional<QString> why = RegularFile::writeWhole(name, QByteArray(24'000, 'x'));
    QVERIFY(why);
    // The reason must be the full disk itself, not an error from clearing up afterwards.
    QCOMPARE(*why, qt_error_string(ENOSPC));
    QCOMPARE(bytesIn(name), QByteArray("alt"));
    QCOMPARE(entriesOf(QFile::encodeName(diskFolder)), before);
#endif
}
#endif

QTEST_MAIN(RegularFileTest)
#include "tst_regular_file.moc"
