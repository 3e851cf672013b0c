// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The files used last and the port opened last, as the settings file keeps
// them: order, limit, names of any bytes, files gone, sequence files, and a
// settings file that cannot be used.

#include "as_ordinary_user.h"
#include "files/recent_files.h"
#include "files/settings_file.h"
#include "hang_guard.h"
#include "link/last_port.h"
#include "own_settings.h"
#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Reduces the list to its names, in the same order, for the tests where it does not matter whether
// a file is a sequence.
QList<QByteArray> names(const QList<RecentFile> &files)
{
    QList<QByteArray> list;
    for (const RecentFile &file : files)
        list << file.nativeName;
    return list;
}

// The settings file's kind and bytes, to see that nothing touched it.
QByteArray whatIsThere(const QString &path)
{
    // QFileInfo follows links, so the answer is about what a link leads to.
    const QFileInfo info(path);
    if (!info.exists())
        return "nothing";
    if (info.isDir())
        return "a folder";
    // A pipe has to be answered here, before its content is asked for: opening one for reading
    // waits until somebody writes to it.
    if (!info.isFile())
        return "a special file";
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    // The mask drops the file type and keeps the permission bits, written in octal: 0100644
    // becomes "644". A changed mode therefore shows up as well as a changed byte.
    return "a file, mode " + QByteArray::number(status.st_mode & 07777, 8) + ": " + contentOf(path);
}

} // namespace

// Runs RecentFiles and LastPort against real settings files and real pattern files, all in
// temporary folders. initTestCase first moves the configuration folder away from the user's own;
// most tests then take an OwnSettings for themselves. The usual path is to make files with
// patternFile, remember them, read the list back and compare it whole, order included. The pattern
// folder is shared by all tests, so a file made in one may still be there in the next.
class RecentFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before any QSettings: it keeps the folder it first found.
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
        QVERIFY(m_patterns.isValid());
        // Open to "nobody" for the tests that drop the superuser's rights.
        QVERIFY(QFile::setPermissions(m_patterns.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther));
    }

    void theSettingsAreWhereQSettingsKeepsThem()
    {
        QCOMPARE(SettingsFile::path(),
                 QSettings(QStringLiteral("mustergenerator"), QStringLiteral("mustergenerator"))
                     .fileName());
        // There is no OwnSettings here: the port goes to the folder that initTestCase put into
        // XDG_CONFIG_HOME.
        LastPort::remember(QStringLiteral("/dev/serial/by-id/usb-FTDI-if00"));
        QCOMPARE(LastPort::read(), QStringLiteral("/dev/serial/by-id/usb-FTDI-if00"));
        // Opened by name, as QSettings would do it without SettingsFile, so the port must really
        // be in the file under "port/last".
        const QSettings byName(QStringLiteral("mustergenerator"),
                               QStringLiteral("mustergenerator"));
        QCOMPARE(byName.value(QStringLiteral("port/last")).toString(),
                 QStringLiteral("/dev/serial/by-id/usb-FTDI-if00"));
    }

    void theNewestComesFirst_data()
    {
        // The numbers stand for the files patternFile makes: 3 is "3.LED". "used" runs from the
        // oldest use to the newest, "offered" the other way round.
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<QList<int>>("offered");
        QTest::newRow("newest first") << QList<int>{1, 2, 3} << QList<int>{3, 2, 1};
        // After 1, 2, 3 the list is 3, 2, 1; using 1 again moves it to the front and leaves no
        // second entry behind: 1, 3, 2.
        QTest::newRow("used again, it moves to the front")
            << QList<int>{1, 2, 3, 1} << QList<int>{1, 3, 2};
        QTest::newRow("the newest used again") << QList<int>{1, 2, 2} << QList<int>{2, 1};
        // Ten files are used and the limit is eight, so the two oldest, 1 and 2, drop out.
        QTest::newRow("eight kept")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << QList<int>{10, 9, 8, 7, 6, 5, 4, 3};
    }
    void theNewestComesFirst()
    {
        QFETCH(QList<int>, used);
        QFETCH(QList<int>, offered);
        // The whole list is compared below, so a file remembered by an earlier row would make this
        // one fail.
        const OwnSettings settings;
        // patternFile also makes each file; without that, read() would leave it out as gone.
        for (int file : used)
            RecentFiles::remember(patternFile(file));
        QList<QByteArray> expected;
        for (int file : offered)
            expected << patternFile(file);
        QCOMPARE(names(RecentFiles::read()), expected);
    }

    void filesGoneOrOfAnotherKindAreLeftOut()
    {
        const OwnSettings settings;
        const QByteArray gone = patternFile(1);
        const QString folder = m_patterns.filePath(QStringLiteral("a folder"));
        const QString pipe = m_patterns.filePath(QStringLiteral("a pipe.LED"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0);
        // Remembering takes all four; the sorting out is expected of read(). The file 1 is deleted
        // only after it was remembered.
        RecentFiles::remember(gone);
        RecentFiles::remember(QFile::encodeName(folder));
        RecentFiles::remember(QFile::encodeName(pipe));
        RecentFiles::remember(patternFile(2));
        QVERIFY(QFile::remove(QFile::decodeName(gone)));
        {
            // A reader that opened the pipe to look at its first line could wait forever, as
            // nobody writes to it. The guard sets a limit of five seconds.
            const HangGuard guard(5s, "reading the files used last with a pipe among them");
            QCOMPARE(names(RecentFiles::read()), QList<QByteArray>{patternFile(2)});
        }
        // Still remembered: a file back in its place is offered again.
        patternFile(1);
        // The file 1 is back at its old place, behind 2: it was not remembered anew, so its entry
        // must have outlasted the read that left it out.
        QCOMPARE(names(RecentFiles::read()), (QList<QByteArray>{patternFile(2), gone}));
        // The folder is shared with the other tests, and mkfifo fails on a name that exists.
        QVERIFY(QFile::remove(pipe));
    }

    void namesOfAnyBytesComeBackAsTheyWere()
    {
        const OwnSettings settings;
        // The byte 0xFF occurs in no UTF-8 text, so a name that went through a QString could come
        // back changed. The space, "&" and "%" are there for the encoding checked below.
        const QByteArray name = QFile::encodeName(m_patterns.path()) + "/bad\xff name & 100%.LED";
        const FileNamedByBytes file(name, " 1\r\n");
        QVERIFY(file.isMade());
        RecentFiles::remember(name);
        QCOMPARE(names(RecentFiles::read()), QList<QByteArray>{name});
        // Stored percent-encoded, readable where the name is plain.
        const QByteArray stored = contentOf(settings.file());
        // Byte by byte: 0xFF becomes %FF, a space %20, "&" %26 and "%" itself %25, so that
        // decoding is unambiguous. The slash and plain letters stay.
        QVERIFY2(stored.contains("/bad%FF%20name%20%26%20100%25.LED"), stored.constData());
        QVERIFY(!stored.contains('\xff'));
    }

    void aRelativeNameIsKeptAbsolute()
    {
        const OwnSettings settings;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_patterns.path()));
        patternFile(3);
        RecentFiles::remember("3.LED");
        // Back in the old folder before reading: "3.LED" could not be found from here, so the name
        // must have been made absolute when it was remembered.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(names(RecentFiles::read()), QList<QByteArray>{patternFile(3)});
    }

    void aSequenceFileIsToldByItsNameOrFirstLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("isSequence");
        const QString led = QStringLiteral("file.LED");
        QTest::newRow("sequence, CR LF")
            << led << QByteArray("Mustergenerator-Ablauf 1\r\nx\r\n") << true;
        QTest::newRow("sequence, LF") << led << QByteArray("Mustergenerator-Ablauf 1\nx\n") << true;
        QTest::newRow("sequence, that line alone")
            << led << QByteArray("Mustergenerator-Ablauf 1") << true;
        // Read as a sequence, and then refused as one.
        QTest::newRow("another version")
            << led << QByteArray("Mustergenerator-Ablauf 12\r\n") << true;
        // The three bytes EF BB BF before the first line must not hide it.
        QTest::newRow("after a byte-order mark")
            << led << QByteArray("\xEF\xBB\xBFMustergenerator-Ablauf 1\r\n") << true;
        // Only the first line counts, not the same text in a later one.
        QTest::newRow("the line further down")
            << led << QByteArray(" 1\r\nMustergenerator-Ablauf 1\r\n") << false;
        QTest::newRow("pattern") << led << QByteArray(" 1\r\n 2\r\n") << false;
        QTest::newRow("empty file") << led << QByteArray() << false;
        // The extension .leda is enough, in either case and whatever the file holds; the first
        // line matters only for other names.
        QTest::newRow("empty, named as a sequence")
            << QStringLiteral("file.leda") << QByteArray() << true;
        QTest::newRow("a pattern named as a sequence")
            << QStringLiteral("file.LEDA") << QByteArray(" 1\r\n 2\r\n") << true;
    }
    void aSequenceFileIsToldByItsNameOrFirstLine()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, isSequence);
        const OwnSettings settings;
        const QString path = m_patterns.filePath(name);
        // Several rows use the same name, so the content has to be replaced each time.
        QVERIFY(writeFile(path, content));
        RecentFiles::remember(QFile::encodeName(path));
        // Compares the flag together with the name, and the list must hold this one file only.
        QCOMPARE(RecentFiles::read(),
                 QList<RecentFile>{(RecentFile{QFile::encodeName(path), isSequence})});
    }

    void unusableSettingsArePassedOverInSilence_data()
    {
        QTest::addColumn<QByteArray>("settingsFile");
        QTest::newRow("unreadable file") << QByteArray("unreadable");
        QTest::newRow("folder without write permission") << QByteArray("unwritable");
        QTest::newRow("a pipe") << QByteArray("pipe");
        QTest::newRow("a folder") << QByteArray("folder");
    }
    void unusableSettingsArePassedOverInSilence()
    {
        QFETCH(QByteArray, settingsFile);
        const OwnSettings settings;
        // The ordinary user below must be able to pass through this folder; otherwise every row
        // would fail at the way to the settings, not at the settings themselves.
        QVERIFY(QFile::setPermissions(settings.home(),
                                      QFile::permissions(settings.home()) | QFileDevice::ExeOther));
        QVERIFY(settings.makeFolder());
        const QByteArray kept = "[port]\nlast=USB0\n";
        if (settingsFile == "unreadable") {
            QVERIFY(writeFile(settings.file(), kept));
            // Writable but not readable: code that took the file for empty and wrote it anew would
            // lose the port in it, and the comparison with "before" would show that.
            QVERIFY(QFile::setPermissions(settings.file(),
                                          QFileDevice::WriteOwner | QFileDevice::WriteOther));
        } else if (settingsFile == "unwritable") {
            // No file can be made in this folder. None is put there beforehand either, so "before"
            // is "nothing" and the folder is expected to stay empty.
            QVERIFY(QFile::setPermissions(settings.folder(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther));
        } else if (settingsFile == "pipe") {
            QVERIFY(::mkfifo(QFile::encodeName(settings.file()).constData(), 0666) == 0);
        } else {
            QVERIFY(QDir().mkpath(settings.file()));
        }
        const QByteArray before = whatIsThere(settings.file());
        // Made while the rights are still there: the pattern folder gives others no write
        // permission.
        const QByteArray pattern = patternFile(1);
        {
            const AsOrdinaryUser user;
            // These two rows rest on permissions alone, which do not stop the superuser. The pipe
            // and the folder are unusable for anyone.
            if (settingsFile == "unreadable" || settingsFile == "unwritable") {
                if (!user.holds())
                    QSKIP("permissions do not hold for this user");
            }
            const HangGuard guard(5s, "using settings that cannot be used");
            QCOMPARE(LastPort::read(), QString());
            QCOMPARE(RecentFiles::read(), QList<RecentFile>{});
            LastPort::remember(QStringLiteral("ACM0"));
            RecentFiles::remember(pattern);
            // The pattern file exists, so an entry would be offered if one had been kept, in
            // memory or elsewhere.
            QCOMPARE(RecentFiles::read(), QList<RecentFile>{});
        }
        // Looked at after the block, when the rights are back, so that the content of the
        // unreadable file can be compared too.
        QCOMPARE(whatIsThere(settings.file()), before);
        // No lock or temporary file left behind either.
        QCOMPARE(
            QDir(settings.folder())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
            settingsFile == "unwritable" ? QStringList{}
                                         : QStringList{QStringLiteral("mustergenerator.conf")});
        // Gives the owner write permission again, without which nothing in the folder could be
        // removed.
        QFile::setPermissions(settings.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner);
    }

private:
    // "<n>.LED" among the patterns, made when it is not there.
    QByteArray patternFile(int n) const
    {
        const QString path = m_patterns.filePath(QString::number(n) + QStringLiteral(".LED"));
        // An existing file is left alone, so calling this again merely to get the name changes
        // nothing on disk.
        if (!QFileInfo::exists(path))
            writeFile(path, " 1\r\n");
        return QFile::encodeName(path);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_patterns;
};

QTEST_GUILESS_MAIN(RecentFilesTest)
#include "tst_recent_files.moc"
