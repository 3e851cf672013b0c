// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The reasons the message boxes give when a pattern file cannot be saved or
// loaded, found on a small tree of files and folders.
#include "as_ordinary_user.h"
#include "files/file_failure_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

// Checks the German sentences that explain a failed save or load against real files, folders and
// links. One temporary tree serves every case: initTestCase() builds it, the table functions put
// its paths into the expected sentences, and the test functions ask FileFailureText about the same
// paths. Rows that depend on permission bits ask as an ordinary user and are skipped where that
// cannot be had. The cases only look at the tree and never change it, so they do not depend on
// each other's order; the last ones check how control characters in a name are shown.
class FileProblemTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void whySaveFailed_data();
    void whySaveFailed();
    void saveFailedForNoVisibleReason_data();
    void saveFailedForNoVisibleReason();
    void whyLoadFailed_data();
    void whyLoadFailed();
    void messagesNamePathReasonAndSystemText();
    void namesShowTheirControlCharacters_data();
    void namesShowTheirControlCharacters();
    void messagesShowANameInItsOneForm();

private:
    // Returns nothing because QVERIFY leaves a function by a plain return. The permissions replace
    // the file's whole set, so a bit that is not passed is taken away.
    void makeFile(const QString &name, QFileDevice::Permissions permissions);
    // The sentence for a link loop, shared by the save and the load table because both expect the
    // same wording.
    QString loopReason(const QString &name) const;

    // plain.txt: a file; folder/: a folder; readonly.LED: a file nobody may
    // write; secret.LED: a file nobody may read; locked/: a folder nobody
    // may write into; closed/: a folder nobody may enter; dangling.LED and
    // chain.LED: links into a missing folder; loop1.LED and loop2.LED: links
    // to each other. All of it belongs to the ordinary user the cases that
    // need permission bits run as.
    QTemporaryDir m_tree;
};

void FileProblemTest::makeFile(const QString &name, QFileDevice::Permissions permissions)
{
    // Opened and filled while the file still has its default permissions. With only ReadOwner set
    // beforehand, as readonly.LED gets it, opening for writing would fail for an ordinary user.
    QFile file(m_tree.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(" 1\r\n");
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

// The order matters: contents first, then the permissions that shut a folder, and handing over the
// tree last, when everything in it exists.
void FileProblemTest::initTestCase()
{
    QVERIFY(m_tree.isValid());
    const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    makeFile(QStringLiteral("plain.txt"), readWrite);
    makeFile(QStringLiteral("readonly.LED"), QFileDevice::ReadOwner);
    makeFile(QStringLiteral("secret.LED"), QFileDevice::WriteOwner);
    QDir tree(m_tree.path());
    QVERIFY(tree.mkdir(QStringLiteral("folder")));
    QVERIFY(tree.mkdir(QStringLiteral("locked")));
    // Read and execute without write: names in the folder can be looked up, but no new file can be
    // made there.
    QVERIFY(QFile::setPermissions(m_tree.filePath(QStringLiteral("locked")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // inside.LED has to be made before the folder loses its write and execute bits. What stays is
    // the read bit: the names can be listed, but nothing behind them can be reached.
    QVERIFY(tree.mkdir(QStringLiteral("closed")));
    makeFile(QStringLiteral("closed/inside.LED"), readWrite);
    QVERIFY(
        QFile::setPermissions(m_tree.filePath(QStringLiteral("closed")), QFileDevice::ReadOwner));
    // Links: to a file in a folder that does not exist, a chain to it, and
    // two that point at each other.
    QVERIFY(QFile::link(m_tree.filePath(QStringLiteral("missing/target.LED")),
                        m_tree.filePath(QStringLiteral("dangling.LED"))));
    // QFile::link() takes the target first and the new link second. A relative target counts from
    // the link's own folder, so this one means the dangling.LED beside it.
    QVERIFY(
        QFile::link(QStringLiteral("dangling.LED"), m_tree.filePath(QStringLiteral("chain.LED"))));
    // loop2.LED does not exist yet at this point; a symbolic link can be made without its target,
    // which is what allows the circle.
    QVERIFY(QFile::link(QStringLiteral("loop2.LED"), m_tree.filePath(QStringLiteral("loop1.LED"))));
    QVERIFY(QFile::link(QStringLiteral("loop1.LED"), m_tree.filePath(QStringLiteral("loop2.LED"))));
    QVERIFY(AsOrdinaryUser::handOver(m_tree.path()));
}

// Gives the closed folder its write and execute bits back, since otherwise an ordinary user could
// not delete inside.LED when m_tree removes itself. The locked folder can stay as it is: it is
// empty, and removing it needs write permission in its parent only.
void FileProblemTest::cleanupTestCase()
{
    QFile::setPermissions(m_tree.filePath(QStringLiteral("closed")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString FileProblemTest::loopReason(const QString &name) const
{
    return QStringLiteral("„") + m_tree.filePath(name)
           + QStringLiteral("“ führt über symbolische Links im Kreis (oder über zu viele Links "
                            "hintereinander); dahinter ist keine Datei zu erreichen.");
}

// Names are relative to the tree, and reasons hold full paths with forward slashes, which the test
// turns into native ones. needsPermissions marks the rows whose reason would not arise for a user
// who passes every permission bit.
void FileProblemTest::whySaveFailed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("needsPermissions");

    QTest::newRow("no such folder")
        << QStringLiteral("missing/a.LED")
        << QStringLiteral("Den Ordner „") + m_tree.filePath(QStringLiteral("missing"))
               + QStringLiteral("“ gibt es nicht.")
        << false;
    // The folder named is the one the file would go into, missing/deeper, and not the first
    // missing one on the way, missing.
    QTest::newRow("folder inside a missing folder")
        << "missing/deeper/a.LED"
        << QStringLiteral("Den Ordner „") + m_tree.filePath(QStringLiteral("missing/deeper"))
               + QStringLiteral("“ gibt es nicht.")
        << false;
    QTest::newRow("parent is a file")
        << QStringLiteral("plain.txt/a.LED")
        << QStringLiteral("„") + m_tree.filePath(QStringLiteral("plain.txt"))
               + QStringLiteral("“ ist eine Datei, kein Ordner.")
        << false;
    // The name itself is taken by a folder, so the sentence is about the name and holds no path.
    QTest::newRow("name of a folder") << "folder"
                                      << "Unter diesem Namen gibt es schon einen Ordner." << false;
    QTest::newRow("read-only file") << "readonly.LED"
                                    << "Die Datei ist schreibgeschützt." << true;
    QTest::newRow("folder without write permission")
        << "locked/a.LED"
        << QStringLiteral("Im Ordner „") + m_tree.filePath(QStringLiteral("locked"))
               + QStringLiteral("“ darf nicht geschrieben werden (keine Schreibberechtigung oder "
                                "schreibgeschützter Datenträger).")
        << true;
    // The save writes where the link leads; that folder is the one missing.
    const QString missingTarget =
        QStringLiteral("„%1“ verweist auf „%2“. Den Ordner „%3“ gibt es nicht.")
            .arg(m_tree.filePath(QStringLiteral("dangling.LED")),
                 m_tree.filePath(QStringLiteral("missing/target.LED")),
                 m_tree.filePath(QStringLiteral("missing")));
    QTest::newRow("link into a missing folder") << "dangling.LED" << missingTarget << false;
    // chain.LED leads to dangling.LED and that to missing/target.LED. The sentence names the link
    // asked for and the end of the chain, and leaves out the link between.
    QTest::newRow("chain of links into a missing folder")
        << "chain.LED"
        << QStringLiteral("„%1“ verweist auf „%2“. Den Ordner „%3“ gibt es nicht.")
               .arg(m_tree.filePath(QStringLiteral("chain.LED")),
                    m_tree.filePath(QStringLiteral("missing/target.LED")),
                    m_tree.filePath(QStringLiteral("missing")))
        << false;
    QTest::newRow("link loop") << "loop1.LED" << loopReason(QStringLiteral("loop1.LED")) << false;
    // neu.LED does not exist, but without the execute bit on closed/ nobody can find that out. The
    // reason is therefore the folder that cannot be entered, not a missing file.
    QTest::newRow("in a folder nobody may enter")
        << "closed/neu.LED"
        << QStringLiteral(
               "Ein Ordner auf dem Weg zu „%1“ darf nicht geöffnet werden (keine Berechtigung).")
               .arg(m_tree.filePath(QStringLiteral("closed/neu.LED")))
        << true;
}

void FileProblemTest::whySaveFailed()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(bool, needsPermissions);
    // The superuser passes every permission bit: it asks as the owner.
    std::optional<AsOrdinaryUser> user;
    // The guard is made only for rows that need it, since && stops at a false needsPermissions. If
    // it does not hold, the row is skipped, because the permission bits would not lead to the
    // expected reason.
    if (needsPermissions && !user.emplace().holds())
        QSKIP("permission bits do not hold for this user");
    // Only this question is asked as the other user: the guard is destroyed before the comparison,
    // which may leave the function early.
    const QString why = FileFailureText::whySaveFailed(m_tree.filePath(name));
    user.reset();
    QCOMPARE(why, QDir::toNativeSeparators(reason));
}

// A file that could be made as far as the file system shows (its folder is
// there and may be written): the system's message decides. Only a full
// disk, or no message at all, is called a full disk.
void FileProblemTest::saveFailedForNoVisibleReason_data()
{
    QTest::addColumn<QString>("systemMessage");
    QTest::addColumn<QString>("reason");

    const QString notWritten = QStringLiteral("Die Datei konnte nicht geschrieben werden.");
    const QString diskFull = QStringLiteral(
        "Die Datei konnte nicht vollständig geschrieben werden (ist der Datenträger voll?).");
    // The text alone is tested: "not found" for a folder that plainly exists must not bring up a
    // missing folder, only the general sentence.
    QTest::newRow("not found") << qt_error_string(ENOENT) << notWritten;
    QTest::newRow("not permitted") << qt_error_string(EPERM) << notWritten;
    QTest::newRow("input or output") << qt_error_string(EIO) << notWritten;
    QTest::newRow("no space") << qt_error_string(ENOSPC) << diskFull;
#ifdef EDQUOT
    // EDQUOT is not defined on every system, hence the #ifdef. A used-up quota gets the same
    // sentence as a full disk.
    QTest::newRow("quota") << qt_error_string(EDQUOT) << diskFull;
#endif
    QTest::newRow("no message") << QString() << diskFull;
}

void FileProblemTest::saveFailedForNoVisibleReason()
{
    QFETCH(QString, systemMessage);
    QFETCH(QString, reason);
    // The folder exists and the name in it is free, so none of the visible reasons applies and
    // systemMessage alone makes the difference between the rows.
    const QString name = m_tree.filePath(QStringLiteral("folder/neu.LED"));
    QCOMPARE(FileFailureText::whySaveFailed(name, false, systemMessage), reason);
    const QString message = FileFailureText::saveMessage(name, systemMessage);
    // The reason has to be a paragraph of its own, with a blank line on either side, and the
    // system's text has to come last. For the row without a message the second check holds by
    // itself, as every string ends with the empty one.
    QVERIFY2(message.contains(QStringLiteral("\n\n") + reason + QStringLiteral("\n\n")),
             qPrintable(message));
    QVERIFY2(message.endsWith(systemMessage), qPrintable(message));
}

// Uses the same tree as the save table, but several paths get another sentence here: saving needs
// a folder to write into, loading needs a file that is there.
void FileProblemTest::whyLoadFailed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("needsPermissions");

    QTest::newRow("missing file") << "missing.LED"
                                  << "Die Datei gibt es nicht." << false;
    // Unlike saving, loading does not name the missing folder: the sentence is the same as for a
    // missing file in an existing folder.
    QTest::newRow("in a missing folder") << "missing/a.LED"
                                         << "Die Datei gibt es nicht." << false;
    QTest::newRow("a folder") << QStringLiteral("folder")
                              << QStringLiteral("„") + m_tree.filePath(QStringLiteral("folder"))
                                     + QStringLiteral("“ ist ein Ordner, keine Datei.")
                              << false;
    QTest::newRow("no read permission")
        << "secret.LED"
        << "Die Datei darf nicht gelesen werden (keine Leseberechtigung)." << true;
    QTest::newRow("link loop") << "loop1.LED" << loopReason(QStringLiteral("loop1.LED")) << false;
    // Loading stops at the missing target itself, where saving to the same link goes on to name
    // the target's missing folder.
    QTest::newRow("link to nothing")
        << "dangling.LED"
        << QStringLiteral("„%1“ verweist auf „%2“, und das gibt es nicht.")
               .arg(m_tree.filePath(QStringLiteral("dangling.LED")),
                    m_tree.filePath(QStringLiteral("missing/target.LED")))
        << false;
    // inside.LED exists and its own bits allow reading; the folder above it is what keeps it out
    // of reach.
    QTest::newRow("in a folder nobody may enter")
        << "closed/inside.LED"
        << QStringLiteral(
               "Ein Ordner auf dem Weg zu „%1“ darf nicht geöffnet werden (keine Berechtigung).")
               .arg(m_tree.filePath(QStringLiteral("closed/inside.LED")))
        << true;
    // Here the whole path is quoted, while saving to the same name points at plain.txt as the file
    // that is no folder.
    QTest::newRow("a file where a folder should be")
        << "plain.txt/a.LED"
        << QStringLiteral("Im Pfad „%1“ steht eine Datei, wo ein Ordner sein müsste.")
               .arg(m_tree.filePath(QStringLiteral("plain.txt/a.LED")))
        << false;
}

void FileProblemTest::whyLoadFailed()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(bool, needsPermissions);
    // The superuser passes every permission bit: it asks as the owner.
    std::optional<AsOrdinaryUser> user;
    // As in whySaveFailed(), the guard lives only for rows that need it and only until the
    // question is answered.
    if (needsPermissions && !user.emplace().holds())
        QSKIP("permission bits do not hold for this user");
    const QString why = FileFailureText::whyLoadFailed(m_tree.filePath(name));
    user.reset();
    QCOMPARE(why, QDir::toNativeSeparators(reason));
}

void FileProblemTest::messagesNamePathReasonAndSystemText()
{
    const QString missing = m_tree.filePath(QStringLiteral("missing/a.LED"));
    const QString save =
        FileFailureText::saveMessage(missing, QStringLiteral("No such file or directory"));
    QVERIFY2(save.startsWith(QStringLiteral("Das Muster konnte nicht in die Datei\n")
                             + QDir::toNativeSeparators(missing)
                             + QStringLiteral("\ngespeichert werden.")),
             qPrintable(save));
    // The box must hold the very sentence that whySaveFailed() gives for the path alone. The
    // system's text changes nothing here, because the missing folder is a visible reason.
    QVERIFY(save.contains(FileFailureText::whySaveFailed(missing)));
    QVERIFY(save.endsWith(QStringLiteral("Meldung des Systems: No such file or directory")));

    const QString load = FileFailureText::loadMessage(missing, QString());
    QVERIFY2(load.startsWith(QStringLiteral("Die Datei\n") + QDir::toNativeSeparators(missing)
                             + QStringLiteral("\nkonnte nicht geladen werden.")),
             qPrintable(load));
    QVERIFY(load.contains(FileFailureText::whyLoadFailed(missing)));
    // Without a text from the system its label has to go too, or the box would end in an empty
    // detail.
    QVERIFY2(!load.contains(QStringLiteral("Meldung des Systems")), "no empty system detail");
}

void FileProblemTest::namesShowTheirControlCharacters_data()
{
    QTest::addColumn<QByteArray>("nativeName"); // as the file system spells it
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QByteArray("/a/b c.LED") << QStringLiteral("/a/b c.LED");
    QTest::newRow("umlauts and quotes stay")
        << QByteArray("M\xC3\xBCster „x“.LED") << QStringLiteral("Müster „x“.LED");
    QTest::newRow("two line feeds")
        << QByteArray("a\n\nb.LED") << QStringLiteral("a\\u000A\\u000Ab.LED");
    // Only the ESC character is replaced. The "[2J" after it is ordinary text and stays, harmless
    // without the ESC.
    QTest::newRow("an escape sequence")
        << QByteArray("a\x1B[2Jb") << QStringLiteral("a\\u001B[2Jb");
    QTest::newRow("tab, CR, U+0001 and U+001F")
        << QByteArray("\t\r\x01\x1F") << QStringLiteral("\\u0009\\u000D\\u0001\\u001F");
    QTest::newRow("DEL") << QByteArray("a\x7F") << QStringLiteral("a\\u007F");
    // C1 controls, as UTF-8 writes them; U+0085 ends a line for some
    // programs, U+009B starts a terminal's command.
    QTest::newRow("U+0080, U+0085 and U+009F")
        << QByteArray("\xC2\x80\xC2\x85\xC2\x9F") << QStringLiteral("\\u0080\\u0085\\u009F");
    QTest::newRow("U+009B") << QByteArray("a\xC2\x9B[31m") << QStringLiteral("a\\u009B[31m");
    // U+00A0 comes directly after U+009F, the last C1 control, so this row fixes the upper end of
    // the replaced range.
    QTest::newRow("no-break space and soft hyphen stay")
        << QByteArray("a\xC2\xA0\xC2\xAD") << QStringLiteral("a\u00A0\u00AD");
    // 0xFF cannot occur in UTF-8 and is shown as U+FFFD; the ESC right after it must still be
    // recognised and written out.
    QTest::newRow("a byte that is no character")
        << QByteArray("bad\xFF\x1B.LED") << QStringLiteral("bad\uFFFD\\u001B.LED");
    // The name holds a real backslash followed by u000A, not a line feed. It is neither doubled
    // nor changed.
    QTest::newRow("a backslash stays") << QByteArray("a\\u000A") << QStringLiteral("a\\u000A");
}

void FileProblemTest::namesShowTheirControlCharacters()
{
    QFETCH(QByteArray, nativeName);
    QFETCH(QString, shown);
    // Both forms of a name, the file system's bytes and the decoded string, have to give the same
    // text.
    QCOMPARE(FileFailureText::shownName(nativeName), shown);
    QCOMPARE(FileFailureText::shownName(QFile::decodeName(nativeName)), shown);
}

// Every message that names a file names it so: the path of a box's own line
// too, and the folders and links of a reason.
void FileProblemTest::messagesShowANameInItsOneForm()
{
    // Neither the folder nor the file exists, so the save message names the folder twice: in the
    // path line and in the reason.
    const QString folder = m_tree.filePath(QStringLiteral("gone\nfolder"));
    const QString missing = folder + QStringLiteral("/a\x1B.LED");
    const QString shownFolder = FileFailureText::shownName(folder);
    QVERIFY(shownFolder.endsWith(QStringLiteral("gone\\u000Afolder")));
    const QString save = FileFailureText::saveMessage(missing, QString());
    QVERIFY2(save.startsWith(QStringLiteral("Das Muster konnte nicht in die Datei\n") + shownFolder
                             + QStringLiteral("/a\\u001B.LED\ngespeichert")),
             qPrintable(save));
    QVERIFY2(save.contains(QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(shownFolder)),
             qPrintable(save));
    const QString tooLarge = FileFailureText::tooLargeMessage(missing, 9000000, 8388608);
    QVERIFY2(tooLarge.startsWith(QStringLiteral("Die Datei\n") + shownFolder
                                 + QStringLiteral("/a\\u001B.LED\nkonnte")),
             qPrintable(tooLarge));
    // Two breaks surround the path and two blank lines surround the reason, 2 + 2 + 2 = 6. A raw
    // line feed from the folder's name would make it 8 in the save message, which shows that name
    // twice.
    for (const QString &message : {save, tooLarge, FileFailureText::loadMessage(missing, {})}) {
        QVERIFY2(!message.contains(QChar(0x1B)), qPrintable(message));
        // The box's own six line breaks, none of the name's.
        QCOMPARE(message.count(QLatin1Char('\n')), 6);
    }
}

// Runs without an application object, so the functions tested have to work without one.
QTEST_APPLESS_MAIN(FileProblemTest)
#include "tst_file_failure_text.moc"
