// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The save command on the real window: the button is clicked and the
// program's own file dialog and message boxes are answered as a user would
// answer them.
#include "pattern_file_commands_fixture.h"

#include "as_ordinary_user.h"
#include "modal_answerer.h"
#include "non_regular_files.h"
#include "sample_patterns.h"
#include "small_disk.h"
#include "test_files.h"
#include "window/form1.h"
#include "window_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Saves the pattern through the real window and checks what ends up on disk and what the user is
// told. Each test puts entries into the list, hands m_answerer the answers for the coming dialogs
// and then clicks Save. The answers are queued before the click, in the order in which the dialogs
// appear: the file dialog, then perhaps the question about replacing, then perhaps an error
// message. Afterwards the file's content, the folder listing and the window are compared; a failed
// or cancelled save must leave the window as a WindowState taken before the click.
class SavePatternFileTest : public PatternFileCommandsFixture
{
    Q_OBJECT

private slots:
    // Runs once, before any window is built, so that all tests share this home and none uses the
    // user's own.
    void initTestCase() { useHomeOfItsOwn(); }
    // init and cleanup run around every data row, so each row begins with a window of its own and
    // no entries left from the one before.
    void init() { buildWindow(); }
    void cleanup() { closeWindow(); }

    void saveWritesTheByteList_data();
    void saveWritesTheByteList();
    void saveNames_data();
    void saveNames();
    void cancelledSaveWritesNothing();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void overwriteQuestionNamesWrittenFile_data();
    void overwriteQuestionNamesWrittenFile();
    void saveOnFullDiskKeepsOldFile_data();
    void saveOnFullDiskKeepsOldFile();
    void saveRefusesSpecialFiles_data();
    void saveRefusesSpecialFiles();
    void saveThroughLinkKeepsLink();
    void saveOntoBrokenLinkSaysWhy_data();
    void saveOntoBrokenLinkSaysWhy();
    void saveUnderProcSaysWhatTheSystemSays_data();
    void saveUnderProcSaysWhatTheSystemSays();
    void saveInLockedFolderWritesInPlace();
    void failedSaveInPlaceSaysFileMayBeIncomplete();
};

void SavePatternFileTest::saveWritesTheByteList_data()
{
    QTest::addColumn<QList<int>>("ledsOn");
    QTest::addColumn<bool>("takeOver");
    // The whole expected content. A file has 24 lines; an entry such as " 0" makes a line of four
    // bytes with its CR LF, hence 96 bytes, while a missing entry leaves just the CR LF, hence 48
    // for an empty list.
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("LEDs 1 and 10: 96 bytes") << QList<int>{1, 10} << true << leds1And10File();
    QTest::newRow("all LEDs off") << QList<int>{} << true << QByteArray(" 0\r\n").repeated(24);
    QTest::newRow("LED 111 only") << QList<int>{111} << true
                                  << QByteArray(" 0\r\n").repeated(22) + " 1\r\n 0\r\n";
    // The list, not the grid, is saved: without a take-over it is empty.
    QTest::newRow("empty list: 48 bytes")
        << QList<int>{1, 10} << false << QByteArray("\r\n").repeated(24);
}

void SavePatternFileTest::saveWritesTheByteList()
{
    QFETCH(QList<int>, ledsOn);
    QFETCH(bool, takeOver);
    QFETCH(QByteArray, file);

    // Without the take-over the LEDs are switched on in the grid alone and the list stays empty,
    // which is what the "empty list" row is about.
    if (takeOver)
        takeOverWithLedsOn(ledsOn);
    else
        for (int led : ledsOn)
            m_form->led(led)->setChecked(true);
    const QStringList entriesBefore = m_form->document().entries().toStringList();

    // The name is given without an extension; the checks below look for "muster.LED".
    m_answerer->chooseFile(inFolder(QStringLiteral("muster")));
    click(Command::Save);

    const QString path = inFolder(QStringLiteral("muster.LED"));
    QCOMPARE(contentOf(path), file);
    QCOMPARE(m_form->lastFileLabel()->text(), QDir::toNativeSeparators(path));
    // Saving reads the list and must not change it, for instance by filling it up to 24 entries.
    QCOMPARE(m_form->document().entries().toStringList(), entriesBefore);
}

void SavePatternFileTest::saveNames_data()
{
    // The name given to the file dialog, a file put there beforehand (empty: none), and the name
    // that must be on disk afterwards.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("written");

    QTest::newRow("muster becomes muster.LED") << "muster"
                                               << ""
                                               << "muster.LED";
    QTest::newRow("existing a.LED is replaced, no a.LED.LED") << "a.LED"
                                                              << "a.LED"
                                                              << "a.LED";
    // The extension is recognised in lower case too and kept as typed, so neither "a.led.LED" nor
    // a second file "a.LED" appears.
    QTest::newRow("existing a.led, lower case") << "a.led"
                                                << "a.led"
                                                << "a.led";
    QTest::newRow("new b.LED") << "b.LED"
                               << ""
                               << "b.LED";
    // A foreign extension is not replaced: .LED is added after it.
    QTest::newRow("other extension gets .LED") << "muster.txt"
                                               << ""
                                               << "muster.txt.LED";
    // Qt's dialog would read these as several quoted names.
    QTest::newRow("a quote inside the name") << "2 Quo\"te #1"
                                             << ""
                                             << "2 Quo\"te #1.LED";
    QTest::newRow("a quoted name") << "\"zitat\".LED"
                                   << ""
                                   << "\"zitat\".LED";
}

void SavePatternFileTest::saveNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(QString, written);

    // The old content differs from any pattern file, so a save that wrote nothing would be
    // noticed.
    if (!existing.isEmpty())
        QVERIFY(writeFile(inFolder(existing), "stale\r\n"));
    takeOverWithLedsOn({1, 10});

    m_answerer->chooseFile(inFolder(chosen));
    // The dialog asks before it lets an existing file be replaced.
    if (!existing.isEmpty())
        m_answerer->clickMessageBox(QMessageBox::Yes);
    click(Command::Save);

    // The listing must hold this one name: no second file with a doubled extension and no leftover
    // under the typed name.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(contentOf(inFolder(written)), leds1And10File());
    QCOMPARE(m_form->lastFileLabel()->text(), QDir::toNativeSeparators(inFolder(written)));
}

void SavePatternFileTest::cancelledSaveWritesNothing()
{
    takeOverWithLedsOn({3, 44});
    // Taken after the take-over and before the click, so that any difference later comes from the
    // cancelled save.
    const WindowState before(*m_form);

    m_answerer->cancelFileDialog();
    click(Command::Save);

    QCOMPARE(WindowState(*m_form), before);
    QVERIFY(QDir(m_folder->path()).isEmpty());
    // Nothing may have landed in the home folder either, where a save without a chosen path might
    // go.
    QVERIFY(QDir(m_home.path()).isEmpty(QDir::Files | QDir::NoDotAndDotDot));
}

void SavePatternFileTest::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("oldFile");
    // A part of the expected message; %1 stands for the test's folder, which is not known until
    // the test runs.
    QTest::addColumn<QString>("reason");
    // True where the failure comes from permission bits. These do not stop the superuser, so such
    // rows have to run as an ordinary user.
    QTest::addColumn<bool>("needsPermissions");

    // Fails for every user, the superuser included.
    QTest::newRow("parent is a regular file")
        << "alt.LED/neu.LED"
        << "alt.LED"
        << QStringLiteral("„") + QStringLiteral("%1/alt.LED")
               + QStringLiteral("“ ist eine Datei, kein Ordner.")
        << false;
    // The file exists, so the question about replacing comes first and is answered with Yes; the
    // refusal follows after it.
    QTest::newRow("read-only file")
        << "alt.LED"
        << "alt.LED" << QStringLiteral("Die Datei ist schreibgeschützt.") << true;
    // An existing file there is written in place instead; a new one cannot be.
    QTest::newRow("read-only folder")
        << "fest/neu.LED"
        << "fest/alt.LED" << QStringLiteral("Im Ordner „%1/fest“ darf nicht geschrieben werden")
        << true;
}

void SavePatternFileTest::failedSaveKeepsOldFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, oldFile);
    QFETCH(QString, reason);
    QFETCH(bool, needsPermissions);

    const QByteArray oldContent = leds1And10File();
    // Makes the folder "fest" for the read-only folder row; for the other rows the folder is
    // already there.
    QVERIFY(QDir().mkpath(QFileInfo(inFolder(oldFile)).absolutePath()));
    QVERIFY(writeFile(inFolder(oldFile), oldContent));
    // The bits are taken away after the old file has been written; the other way round the
    // preparation itself could fail.
    if (QTest::currentDataTag() == QByteArray("read-only file"))
        QVERIFY(QFile::setPermissions(inFolder(oldFile), QFileDevice::ReadOwner));
    const QString lockedFolder = inFolder(QStringLiteral("fest"));
    if (QTest::currentDataTag() == QByteArray("read-only folder"))
        QVERIFY(
            QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    takeOverWithLedsOn({5, 6, 7});
    // A path that no save here produces: if the failed save changed the last file, the comparison
    // of the window's state would show it.
    m_form->document().setLastFile(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(inFolder(chosen));
    // Asked of the disk itself: of the three rows just "read-only file" chooses a file that
    // exists, so it alone gets the question.
    if (QFileInfo::exists(inFolder(chosen)))
        m_answerer->clickMessageBox(QMessageBox::Yes); // the dialog's "replace?"
    m_answerer->clickMessageBox(QMessageBox::Ok);
    {
        // The superuser writes anywhere: the save runs as the owner of the
        // folders and files.
        QVERIFY(AsOrdinaryUser::handOver(m_folder->path()));
        // The ordinary user has to be able to pass through to the test's folder, so this comes
        // before the change of user.
        letOthersIn();
        // Left empty for the row that fails for everybody. Otherwise the object lives to the end
        // of this block, so the change of user covers the click and not the checks after it.
        std::optional<AsOrdinaryUser> user;
        // emplace() makes the change of user, and it runs just when the row needs it because &&
        // stops at the first false.
        if (needsPermissions && !user.emplace().holds())
            QSKIP("permission bits do not hold for this user");
        click(Command::Save);
    }
    // Gives the folder its write permission back so that it can be cleared away. In the rows
    // without a folder "fest" the call fails and its result is not looked at.
    QFile::setPermissions(lockedFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The error message is the last dialog, after the file dialog and perhaps the question. It is
    // copied because the second save below adds to the list.
    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(inFolder(chosen))),
             qPrintable(message.text));
    // replace() changes the fetched text itself. The reason of the read-only file has no %1 and
    // stays as it is.
    QVERIFY2(message.text.contains(
                 QDir::toNativeSeparators(reason.replace(QLatin1String("%1"), m_folder->path()))),
             qPrintable(message.text));
    QCOMPARE(contentOf(inFolder(oldFile)), oldContent);
    QCOMPARE(WindowState(*m_form), before);

    // The window stays usable: the next save to a good place works.
    m_answerer->chooseFile(inFolder(QStringLiteral("gut")));
    // LEDs 5, 6 and 7 are bits 4 to 6 of the first byte: 16 + 32 + 64 = 112. Since the list is
    // still the one from before the failure, the other 23 lines are 0.
    click(Command::Save);
    QCOMPARE(contentOf(inFolder(QStringLiteral("gut.LED"))),
             QByteArray(" 112\r\n") + QByteArray(" 0\r\n").repeated(23));
}

void SavePatternFileTest::overwriteQuestionNamesWrittenFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("answer"); // 0: no question expected

    // Zero is no button of QMessageBox, so it can stand for "no question" in the same column as
    // Yes and No.
    const int none = 0;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // Four names with three rows each: no file there, file replaced, file kept. std::pair turns
    // the literals into const char *, as the "%s" of addRow needs.
    for (const auto &[chosen, written] :
         {std::pair{"muster", "muster.LED"}, std::pair{"muster.LED", "muster.LED"},
          std::pair{"muster.led", "muster.led"}, std::pair{"muster.txt", "muster.txt.LED"}}) {
        QTest::addRow("%s, new", chosen) << chosen << "" << written << none;
        QTest::addRow("%s, %s exists, replaced", chosen, written)
            << chosen << written << written << yes;
        QTest::addRow("%s, %s exists, kept", chosen, written) << chosen << written << written << no;
    }
    // The typed name itself is never written, so it is not asked about.
    QTest::newRow("muster.txt exists, muster.txt.LED new") << "muster.txt"
                                                           << "muster.txt"
                                                           << "muster.txt.LED" << none;
}

void SavePatternFileTest::overwriteQuestionNamesWrittenFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(QString, written);
    QFETCH(int, answer);

    const QByteArray stale("stale\r\n");
    if (!existing.isEmpty())
        QVERIFY(writeFile(inFolder(existing), stale));
    takeOverWithLedsOn({1, 10});
    m_form->document().setLastFile(QStringLiteral("/zuletzt/gespeichert.LED"));
    // The state with the invented last file in it; after the answer No it must be found again
    // unchanged.
    const WindowState before(*m_form);

    m_answerer->chooseFile(inFolder(chosen));
    // The answer is queued just where a question is due, so that the count of dialogs below can
    // tell a missing question from an extra one.
    if (answer != 0)
        m_answerer->clickMessageBox(answer);
    click(Command::Save);

    const QList<SeenDialog> &seen = m_answerer->seen();
    // The file dialog itself counts as one; the question, where expected, is the second and last.
    QCOMPARE(seen.size(), answer != 0 ? 2 : 1);
    if (answer != 0) {
        QCOMPARE(seen[1].className, QStringLiteral("QMessageBox"));
        QCOMPARE(seen[1].standardButtons, int(QMessageBox::Yes | QMessageBox::No));
        // The line break after the path matters: it shows that the name ends there. For the typed
        // "muster" the question has to name "muster.LED", not some longer or shorter name.
        QVERIFY2(
            seen[1].text.contains(QDir::toNativeSeparators(inFolder(written)) + QLatin1Char('\n')),
            qPrintable(seen[1].text));
    }

    // The expected listing. A second name joins it in the row where "muster.txt" lies beside the
    // written "muster.txt.LED"; in the others the existing file is the written one.
    QStringList files{written};
    if (!existing.isEmpty() && existing != written)
        files << existing;
    // Sorted to match the order by name that entryList is asked for.
    files.sort();
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files, QDir::Name), files);
    // After No the old content and the whole window must be untouched; after Yes, or without a
    // question, the new content and the new path in the label are expected.
    if (answer == QMessageBox::No) {
        QCOMPARE(contentOf(inFolder(written)), stale);
        QCOMPARE(WindowState(*m_form), before);
    } else {
        QCOMPARE(contentOf(inFolder(written)), leds1And10File());
        QCOMPARE(m_form->lastFileLabel()->text(), QDir::toNativeSeparators(inFolder(written)));
    }
    // The file under the typed name is a bystander and must keep its content.
    if (existing != written && !existing.isEmpty())
        QCOMPARE(contentOf(inFolder(existing)), stale);
}

void SavePatternFileTest::saveOnFullDiskKeepsOldFile_data()
{
    QTest::addColumn<bool>("oldFileExists");
    QTest::newRow("over an existing file") << true;
    QTest::newRow("a new file") << false;
}

void SavePatternFileTest::saveOnFullDiskKeepsOldFile()
{
#ifndef Q_OS_LINUX
    QSKIP("the full disk is a tmpfs, on Linux only");
#else
    QFETCH(bool, oldFileExists);
    const QString diskFolder = inFolder(QStringLiteral("voll"));
    // Mounted on a folder inside the test's own and kept for the whole test, so the checks below
    // still see the disk's files.
    const SmallDisk disk(diskFolder);
    if (!disk.isMounted())
        QSKIP("a tmpfs cannot be mounted here (needs the superuser)");

    const QString path = diskFolder + QStringLiteral("/alt.LED");
    // Nines, so that the old file cannot be mistaken for the new pattern of LEDs 1 and 10.
    const QByteArray oldContent = QByteArray(" 9\r\n").repeated(24);
    if (oldFileExists)
        QVERIFY(writeFile(path, oldContent));
    // The disk is filled after the old file has been written, as there would be no room for it
    // otherwise.
    QVERIFY(disk.fill());
    // Taken after the filling, so that whatever fill() put there is in the list too and does not
    // count as left behind by the save.
    const QStringList filesBefore =
        QDir(diskFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    takeOverWithLedsOn({1, 10});
    m_form->document().setLastFile(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(path);
    // With an old file the question comes before the error, so Yes has to be queued ahead of Ok.
    if (oldFileExists)
        m_answerer->clickMessageBox(QMessageBox::Yes);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("ist der Datenträger voll?")),
             qPrintable(message.text));
    // Expected in both rows, with or without an old file: the sentence speaks of a file that may
    // already be there.
    QVERIFY2(message.text.contains(
                 QStringLiteral("Eine bereits vorhandene Datei dieses Namens bleibt unverändert.")),
             qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
    // No empty or partial file, no temporary file left behind.
    QCOMPARE(QDir(diskFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
    // The old file must still have its nines, and where there was none, the failed save must not
    // leave an empty one.
    if (oldFileExists)
        QCOMPARE(contentOf(path), oldContent);
    else
        QVERIFY(!QFileInfo::exists(path));
#endif
}

void SavePatternFileTest::saveRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("kind");
    // When true, the user chooses a symbolic link and the special file lies behind it; the refusal
    // has to look through the link.
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason");

    QTest::newRow("named pipe") << "pipe" << false << "sondern eine benannte Pipe.";
    QTest::newRow("socket") << "socket" << false << "sondern ein Socket.";
    QTest::newRow("device node") << "device" << false << "sondern ein Gerät.";
    QTest::newRow("link to a named pipe") << "pipe" << true << "sondern eine benannte Pipe.";
    QTest::newRow("link to a device node") << "device" << true << "sondern ein Gerät.";
}

void SavePatternFileTest::saveRefusesSpecialFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("pipes, sockets and device nodes as made here exist on Unix only");
#else
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);

    const QString special = inFolder(QStringLiteral("spezial.LED"));
    // Not every user may make every kind, a device node for instance usually takes the superuser,
    // so a failure here skips the row and gives the system's reason.
    if (!makeSpecialFile(kind, special))
        QSKIP(qPrintable(
            QStringLiteral("cannot make a %1 here: %2").arg(kind, qt_error_string(errno))));
    // Remembered to show later that the special file is still there as the same kind and was not
    // replaced by a regular file.
    const mode_t type = typeOf(special);
    const QString chosen = throughLink ? inFolder(QStringLiteral("verweis.LED")) : special;
    if (throughLink)
        QVERIFY(QFile::link(special, chosen));
    // QDir::System is needed for pipes, sockets and device nodes to be listed at all; Hidden would
    // also reveal a temporary file.
    const QStringList filesBefore =
        QDir(m_folder->path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);

    takeOverWithLedsOn({1, 10});
    m_form->document().setLastFile(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    // Nothing is asked: the target is not a file that could be replaced.
    m_answerer->chooseFile(chosen);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);

    const SeenDialog message = m_answerer->seen().constLast();
    // The file dialog and the refusal: a question about replacing in between would make three.
    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    // The message names the path the user chose, which for the link rows is the link and not what
    // it points to.
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(chosen)), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
    QCOMPARE(typeOf(special), type);
    // The link must still be a link, and a special file chosen directly must not have become one.
    QCOMPARE(QFileInfo(chosen).isSymLink(), throughLink);
    QCOMPARE(QDir(m_folder->path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDir::Name),
             filesBefore);
#endif
}

void SavePatternFileTest::saveThroughLinkKeepsLink()
{
    const QString target = inFolder(QStringLiteral("ziel.LED"));
    const QString link = inFolder(QStringLiteral("verweis.LED"));
    QVERIFY(writeFile(target, "stale\r\n"));
    if (!QFile::link(target, link))
        QSKIP("no symbolic links here");
    takeOverWithLedsOn({1, 10});

    // "verweis" gets its extension first and so becomes the link's name. The question comes
    // because a file exists behind the link.
    m_answerer->chooseFile(inFolder(QStringLiteral("verweis")));
    m_answerer->clickMessageBox(QMessageBox::Yes);
    click(Command::Save);

    // A save that puts a new file in the place of the chosen name would turn the link into a
    // regular file; the link has to stay and its target take the new content.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(contentOf(target), leds1And10File());
    // QDir::Files lists a link to a file as well, so both names are expected, and nothing besides
    // them.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("verweis.LED"), QStringLiteral("ziel.LED")}));
}

void SavePatternFileTest::saveOntoBrokenLinkSaysWhy_data()
{
    QTest::addColumn<QString>("linkTarget"); // relative to the test's folder
    QTest::addColumn<QString>("reason");     // %1: the test's folder

    QTest::newRow("link into a missing folder")
        << "fehlt/ziel.LED"
        << "„%1/verweis.LED“ verweist auf „%1/fehlt/ziel.LED“. Den Ordner „%1/fehlt“ gibt es "
           "nicht.";
    // The target is the link's own name, so following it never arrives at a file.
    QTest::newRow("link to itself")
        << "verweis.LED"
        << "„%1/verweis.LED“ führt über symbolische Links im Kreis (oder über zu viele Links "
           "hintereinander); dahinter ist keine Datei zu erreichen.";
}

// Not a full disk, as the last guess would have it: the reason the system
// gives for the name. The link stays as it was.
void SavePatternFileTest::saveOntoBrokenLinkSaysWhy()
{
    QFETCH(QString, linkTarget);
    QFETCH(QString, reason);

    const QString link = inFolder(QStringLiteral("verweis.LED"));
    // A link can be made although its target does not exist; that is what makes these rows
    // possible.
    if (!QFile::link(inFolder(linkTarget), link))
        QSKIP("no symbolic links here");
    takeOverWithLedsOn({1, 10});
    m_form->document().setLastFile(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    // Nothing is there to be replaced, so nothing is asked before the message.
    m_answerer->chooseFile(link);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);

    // File dialog and message, with no question between them.
    QCOMPARE(m_answerer->seen().size(), 2);
    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    // Both rows name the test's folder more than once, and replace() fills in every %1.
    reason.replace(QLatin1String("%1"), m_folder->path());
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(reason)), qPrintable(message.text));
    QVERIFY2(!message.text.contains(QStringLiteral("Datenträger voll")), qPrintable(message.text));
    // The system's own words follow, as the system has them in the user's language.
    QVERIFY2(message.text.contains(QStringLiteral("\n\nMeldung des Systems: ")),
             qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
    QVERIFY(QFileInfo(link).isSymLink());
    // Neither repaired nor redirected: the link still points to the missing place, or to itself.
    QCOMPARE(QFile::symLinkTarget(link), inFolder(linkTarget));
    // QDir::System makes a broken link show up in the listing. With it alone in the list, neither
    // the missing folder nor a file has been created.
    QCOMPARE(QDir(m_folder->path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("verweis.LED")});
}

// A file that may be written, in a folder that allows no new file: the save
// writes into the file itself.
void SavePatternFileTest::saveUnderProcSaysWhatTheSystemSays_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason"); // empty: the reason depends on the user

    // The path fails already at its folder, for every user alike, so the reason can be fixed here.
    QTest::newRow("a missing folder")
        << "/proc/fehlt/muster.LED" << QString::fromUtf8("Den Ordner „/proc/fehlt“ gibt es nicht.");
    // A folder that is there, and even writable for the superuser, but
    // where the system makes no file.
    QTest::newRow("a new file") << "/proc/muster.LED" << QString();
}

// /proc is there on every Linux machine and takes no new file from
// anybody: the message gives the reason the system gives, never a full
// disk.
void SavePatternFileTest::saveUnderProcSaysWhatTheSystemSays()
{
#ifndef Q_OS_LINUX
    QSKIP("/proc is Linux's");
#else
    QFETCH(QString, path);
    QFETCH(QString, reason);
    takeOverWithLedsOn({1, 10});
    m_form->lastFileLabel()->setText(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->chooseFile(path);
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);

    // Neither path exists, so no question is asked: the file dialog and the message are all.
    QCOMPARE(m_answerer->seen().size(), 2);
    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    // The path has to stand on a line of its own, exactly as chosen, since it already ends in
    // .LED.
    QVERIFY2(message.text.contains(QStringLiteral("\n") + path + QStringLiteral("\n")),
             qPrintable(message.text));
    QVERIFY2(!message.text.contains(QStringLiteral("Datenträger voll")), qPrintable(message.text));
    // For the new file directly in /proc the reason differs from user to user; there the checks
    // around this one have to do.
    if (!reason.isEmpty())
        QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("\n\nMeldung des Systems: ")),
             qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
    QVERIFY(!QFileInfo::exists(path));
#endif
}

void SavePatternFileTest::saveInLockedFolderWritesInPlace()
{
#ifndef Q_OS_UNIX
    QSKIP("folder permissions as used here exist on Unix only");
#else
    const QString locked = inFolder(QStringLiteral("fest"));
    const QString path = locked + QStringLiteral("/alt.LED");
    QVERIFY(QDir().mkpath(locked));
    // 30 lines of four bytes are 120 bytes, longer than the 96 of the new content. Writing in
    // place without cutting the file off would leave 24 old bytes at its end.
    QVERIFY(writeFile(path, QByteArray(" 9\r\n").repeated(30)));
    // The inode tells the two ways of saving apart: writing into the file keeps it, while putting
    // a new file in its place would change it.
    const ino_t inode = inodeOf(path);
    // Others may write too, because the ordinary user taken on below need not be the file's owner.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther));
    // Nobody gets the right to write to the folder, so no new file can be made beside the old one,
    // while the file itself stays writable.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther));
    letOthersIn();
    takeOverWithLedsOn({1, 10});

    {
        // Lives to the end of the block, so the dialogs and the save run as the ordinary user and
        // the permissions are restored afterwards with the old rights.
        const AsOrdinaryUser user;
        if (!user.holds())
            QSKIP("permissions do not hold for this user");
        m_answerer->chooseFile(path);
        m_answerer->clickMessageBox(QMessageBox::Yes);
        click(Command::Save);
    }
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // File dialog and question: the save in place succeeds without any message of its own.
    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(contentOf(path), leds1And10File());
    QCOMPARE(inodeOf(path), inode);
    // The listing includes hidden files, so a temporary file left in the folder would show.
    QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("alt.LED")});
    QCOMPARE(m_form->lastFileLabel()->text(), QDir::toNativeSeparators(path));
#endif
}

// Only when the file is written in place can a failure leave it changed;
// the message says so.
void SavePatternFileTest::failedSaveInPlaceSaysFileMayBeIncomplete()
{
#ifndef Q_OS_LINUX
    QSKIP("the full disk is a tmpfs, on Linux only");
#else
    const QString diskFolder = inFolder(QStringLiteral("voll"));
    const SmallDisk disk(diskFolder);
    if (!disk.isMounted())
        QSKIP("a tmpfs cannot be mounted here (needs the superuser)");
    letOthersIn();
    const QString path = diskFolder + QStringLiteral("/alt.LED");
    // Written while there is still room; its size matters little, as the entry saved below is
    // larger than the whole disk.
    QVERIFY(writeFile(path, QByteArray(" 9\r\n").repeated(24)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther));
    QVERIFY(disk.fill());
    // Locked last, after the file and the filling are in place. Without the right to make a new
    // file here, the save has to write into the old one, and there it runs out of room.
    QVERIFY(QFile::setPermissions(diskFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));

    // An entry larger than the whole disk.
    m_form->document().setEntries(EntryList::fromTexts({QString(100'000, QLatin1Char('7'))}));
    m_form->document().setLastFile(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);
    {
        const AsOrdinaryUser user;
        if (!user.holds())
            QSKIP("permissions do not hold for this user");
        // Three answers, in this order: the file, Yes to replacing it, and Ok to the error that
        // follows.
        m_answerer->chooseFile(path);
        m_answerer->clickMessageBox(QMessageBox::Yes);
        m_answerer->clickMessageBox(QMessageBox::Ok);
        click(Command::Save);
    }

    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.title, QStringLiteral("Muster speichern"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    // The opposite of the promise in saveOnFullDiskKeepsOldFile: part of the file may already be
    // overwritten, so the message must not claim that it is unchanged. The content itself is not
    // compared, as it is not fixed.
    QVERIFY2(message.text.contains(QStringLiteral("womöglich unvollständig")),
             qPrintable(message.text));
    QVERIFY2(!message.text.contains(QStringLiteral("bleibt unverändert")),
             qPrintable(message.text));
    // Even though the file may have suffered, the window keeps its entries and the last file from
    // before.
    QCOMPARE(WindowState(*m_form), before);
#endif
}

QTEST_MAIN(SavePatternFileTest)
#include "tst_save_pattern_file.moc"
