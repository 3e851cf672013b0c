// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The load command on the real window, and the round trips through save
// and load: the buttons are clicked and the program's own file dialog and
// message boxes are answered as a user would answer them.
#include "pattern_file_commands_fixture.h"

#include "as_ordinary_user.h"
#include "editor/pattern_document.h"
#include "modal_answerer.h"
#include "non_regular_files.h"
#include "pattern/number_text.h"
#include "pattern/program_lines.h"
#include "sample_patterns.h"
#include "test_files.h"
#include "window/bounded_entry_delegate.h"
#include "window/common_dialog.h"
#include "window/form1.h"
#include "window_state.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>

// Loads pattern files through the real window and checks the byte list, the grid, the program
// lines and the name of the last file. Answers to dialogs are queued on m_answerer before the
// button is clicked, in the order in which the dialogs will appear, because the click runs the
// whole command, dialogs included. Tests of good files compare the window with expected values.
// Tests of refused files go through expectLoadRefused, which compares the window before and after.
// The remaining tests cover round trips, the dialog's folder and filter, and files left open.
class LoadPatternFileTest : public PatternFileCommandsFixture
{
    Q_OBJECT

private slots:
    // Runs once for the class, so all tests share this home folder, while each test and data row
    // gets a new window from init.
    void initTestCase() { useHomeOfItsOwn(); }
    void init() { buildWindow(); }
    void cleanup() { closeWindow(); }

    void loadSetsListGridAndProgramLines_data();
    void loadSetsListGridAndProgramLines();
    void cancelledLoadChangesNothing();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void loadRefusesSpecialFiles_data();
    void loadRefusesSpecialFiles();
    void loadRefusesTooLargeFile_data();
    void loadRefusesTooLargeFile();
    void longEntryKeptWholeButShownShort();
    void takeOverSaveClearLoadRestores();
    void everyByteSurvivesLoadAndSave();
    void dialogOpensInPatternFolder_data();
    void dialogOpensInPatternFolder();
    void saveFilterStaysForLaterOpens();
    void noFileStaysOpen();

private:
    // Chooses `path` in the load dialog while the window shows a pattern of
    // its own; `whenChosen` runs once the dialog has closed. The load must
    // be refused: its message box names the file and says each of
    // `reasons`, and the window stays as it was.
    void expectLoadRefused(const QString &path, const QStringList &reasons,
                           std::function<void()> whenChosen = {});
};

// Fills the window, queues the file choice and the OK for the message box, clicks Load and
// compares. A failed check returns from this helper only, not from the test, so callers make it
// their last step.
void LoadPatternFileTest::expectLoadRefused(const QString &path, const QStringList &reasons,
                                            std::function<void()> whenChosen)
{
    takeOverWithLedsOn({2, 33, 119});
    // A name that no test loads, so a refused load that still changed the last file would be
    // noticed.
    m_form->document().setLastFile(QStringLiteral("/zuletzt/geladen.LED"));
    const WindowState before(*m_form);

    // Two answers for one click: first the file dialog, then the message box. `whenChosen` runs
    // between them, before the command reads the file.
    m_answerer->chooseFile(path, std::move(whenChosen));
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Load);

    // The message box comes after the file dialog, so it is the last dialog seen.
    const SeenDialog message = m_answerer->seen().constLast();
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.title, QStringLiteral("Muster laden"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(path)), qPrintable(message.text));
    for (const QString &reason : reasons)
        QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(WindowState(*m_form), before);
}

void LoadPatternFileTest::loadSetsListGridAndProgramLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("ledsOn");

    const QStringList leds1And10 = leds1And10Entries();
    // LEDs 1 to 10 are the ten rows of column 1.
    QList<int> column1;
    for (int led = 1; led <= 10; ++led)
        column1.append(led);

    QTest::newRow("the 96-byte file") << leds1And10File() << leds1And10 << QList<int>{1, 10};
    // The empty 25th line becomes an entry of its own, but the grid takes only the first 24, two
    // for each of the twelve columns.
    QTest::newRow("25 lines, the last empty: all kept, grid from 24")
        << leds1And10File() + "\r\n"
        << leds1And10 + QStringList{QString()} << QList<int>{1, 10};
    // The last entry would light eight LEDs if it were read; it stays in the list and all LEDs are
    // off.
    QTest::newRow("25 lines, the 25th ignored by the grid")
        << QByteArray(" 0\r\n").repeated(24) + " 255\r\n"
        << QStringList(24, QStringLiteral(" 0")) + QStringList{QStringLiteral(" 255")}
        << QList<int>{};
    // 255 lights rows 1 to 8 and the 3 in the high byte rows 9 and 10, which makes column 1 full.
    // Columns without entries are off.
    QTest::newRow("2 lines: column 1 only")
        << QByteArray(" 255\r\n 3\r\n") << QStringList{QStringLiteral(" 255"), QStringLiteral(" 3")}
        << column1;
    // No bytes give no entries, not one empty entry.
    QTest::newRow("empty file: empty list, all off")
        << QByteArray() << QStringList() << QList<int>{};
    // Here there are 24 entries, each of them empty and read as 0.
    QTest::newRow("24 empty lines: all off")
        << QByteArray("\r\n").repeated(24) << QStringList(24, QString()) << QList<int>{};
    // Entry 1 is the low byte of column 1, so 1 is LED 1. Entry 2 is its high byte, where 2 stands
    // for row 10, LED 10.
    QTest::newRow("LF only") << QByteArray(" 1\n 2\n")
                             << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")}
                             << QList<int>{1, 10};
    QTest::newRow("CR only, last line without line end")
        << QByteArray(" 1\r 2") << QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")}
        << QList<int>{1, 10};
    // The length 14 is given because the data contains a zero byte, at which a plain C string
    // would end. Each byte becomes one Latin-1 character. The third entry is the low byte of
    // column 2, where 4 is row 3, LED 13.
    QTest::newRow("lines that are no numbers read as 0")
        << QByteArray("abc\r\n\xe4\0\xff\r\n 4\r\n", 14)
        << QStringList{QStringLiteral("abc"), QString::fromLatin1("\xe4\0\xff", 3),
                       QStringLiteral(" 4")}
        << QList<int>{13};
}

void LoadPatternFileTest::loadSetsListGridAndProgramLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, ledsOn);

    // A different pattern stands in the window before, so that every part
    // the load must set is seen to change.
    QList<int> allLeds;
    for (int led = 1; led <= Leds::Count; ++led)
        allLeds.append(led);
    // Every LED is on before the load, so LEDs that the file leaves off must be seen to go out.
    takeOverWithLedsOn(allLeds);

    const QString path = inFolder(QStringLiteral("geladen.LED"));
    QVERIFY(writeFile(path, file));
    m_answerer->chooseFile(path);
    click(Command::Load);

    QCOMPARE(m_form->document().entries().toStringList(), entries);
    QCOMPARE(m_form->ledStates(), patternOf(ledsOn));
    // The program lines must match the grid, so they are computed here from the same LEDs.
    QCOMPARE(m_form->programLines(), programLines(patternOf(ledsOn)));
    QCOMPARE(m_form->lastFileLabel()->text(), QDir::toNativeSeparators(path));
}

void LoadPatternFileTest::cancelledLoadChangesNothing()
{
    takeOverWithLedsOn({3, 44, 120});
    // With grid and list out of step, a cancelled load that rebuilt one from the other would show.
    m_form->led(50)->setChecked(true); // the grid differs from the list now
    m_form->document().setLastFile(QStringLiteral("/zuletzt/gespeichert.LED"));
    const WindowState before(*m_form);

    m_answerer->cancelFileDialog();
    click(Command::Load);

    QCOMPARE(WindowState(*m_form), before);
}

void LoadPatternFileTest::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("reasons");
    // True for rows that depend on permission bits, which do not stop the superuser.
    QTest::addColumn<bool>("needsPermissions");

    // The file is chosen in the dialog, then changed before the command
    // reads it, as when another program removes it in between.
    QTest::newRow("missing file") << "nothing"
                                  << QStringList{QStringLiteral("Die Datei gibt es nicht.")}
                                  << false;
    QTest::newRow("a folder") << "folder"
                              << QStringList{QStringLiteral("ist ein Ordner, keine Datei.")}
                              << false;
    QTest::newRow("no read permission")
        << "unreadable" << QStringList{QStringLiteral("keine Leseberechtigung")} << true;
    // The system's own reason, in its own words, not "missing".
    QTest::newRow("a link to itself")
        << "loop"
        << QStringList{QStringLiteral("führt über symbolische Links im Kreis"),
                       QStringLiteral("Meldung des Systems: ") + qt_error_string(ELOOP)}
        << false;
    // %1 stands for the test's folder, known only at run time; the test fills it in.
    QTest::newRow("a link to nothing")
        << "dangling"
        << QStringList{QStringLiteral("verweist auf „%1/fehlt/nichts.LED“, und das gibt es nicht.")}
        << false;
}

void LoadPatternFileTest::failedLoadChangesNothing()
{
    QFETCH(QString, replacement);
    QFETCH(QStringList, reasons);
    QFETCH(bool, needsPermissions);

    const QString path = inFolder(QStringLiteral("weg.LED"));
    // A proper pattern of 24 lines is there while the dialog is open; the callback below puts
    // something else in its place.
    QVERIFY(writeFile(path, QByteArray(" 255\r\n").repeated(24)));
    // %1: the test's folder.
    for (QString &reason : reasons)
        reason.replace(QLatin1String("%1"), QDir::toNativeSeparators(m_folder->path()));
    // The superuser reads any file: the command runs as the owner of the
    // folder and of the file it makes there.
    QVERIFY(AsOrdinaryUser::handOver(m_folder->path()));
    letOthersIn();
    // Filled only for rows that need permissions, and alive until the end of the test, so that
    // both the exchange of the file and the load run under it.
    std::optional<AsOrdinaryUser> user;
    if (needsPermissions && !user.emplace().holds())
        QSKIP("permission bits do not hold for this user");
    // The callback runs later, from within the click on Load, and so captures copies of the path
    // and the kind.
    expectLoadRefused(path, reasons, [path, replacement] {
        // The old file goes first in every row; for "nothing" that is all.
        QFile::remove(path);
        if (replacement == QLatin1String("folder"))
            QDir().mkdir(path);
        // The target is relative to the link's own folder and names the link itself, so following
        // it never ends.
        if (replacement == QLatin1String("loop"))
            QFile::link(QStringLiteral("weg.LED"), path);
        // The folder "fehlt" is never made, so the link leads nowhere.
        if (replacement == QLatin1String("dangling"))
            QFile::link(QFileInfo(path).path() + QStringLiteral("/fehlt/nichts.LED"), path);
        if (replacement == QLatin1String("unreadable")) {
            // Written anew, so that the file belongs to the user the load runs as. Read permission
            // is taken away only after the content is in.
            writeFile(path, QByteArray(" 255\r\n").repeated(24));
            QFile::setPermissions(path, QFileDevice::WriteOwner);
        }
    });
}

void LoadPatternFileTest::loadRefusesSpecialFiles_data()
{
    // Either `kind` names something the test makes itself, or `path` names a device of the system;
    // the other one is empty.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path"); // a file of the system, or made here
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason");

    // A pipe without a writer would block open() for good; the two devices
    // never end.
    QTest::newRow("named pipe") << "pipe"
                                << "" << false << "sondern eine benannte Pipe.";
    QTest::newRow("link to a named pipe") << "pipe"
                                          << "" << true << "sondern eine benannte Pipe.";
    QTest::newRow("socket") << "socket"
                            << "" << false << "sondern ein Socket.";
    QTest::newRow("/dev/zero") << ""
                               << "/dev/zero" << false << "sondern ein Gerät.";
    QTest::newRow("/dev/urandom") << ""
                                  << "/dev/urandom" << false << "sondern ein Gerät.";
    QTest::newRow("link to /dev/zero") << ""
                                       << "/dev/zero" << true << "sondern ein Gerät.";
}

void LoadPatternFileTest::loadRefusesSpecialFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("pipes, sockets and device nodes as used here exist on Unix only");
#else
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);

    QString special = path;
    // Only files of the system may be missing, and then the row is skipped. A file that the test
    // cannot make itself is a failure.
    if (!kind.isEmpty()) {
        special = inFolder(QStringLiteral("spezial.LED"));
        QVERIFY(makeSpecialFile(kind, special));
    } else if (!QFileInfo::exists(special)) {
        QSKIP("the device is missing here");
    }
    // When a link is chosen, the message has to name the link, since expectLoadRefused looks for
    // the chosen path and not for its target.
    const QString chosen = throughLink ? inFolder(QStringLiteral("verweis.LED")) : special;
    if (throughLink)
        QVERIFY(QFile::link(special, chosen));

    expectLoadRefused(chosen, {reason});
#endif
}

void LoadPatternFileTest::loadRefusesTooLargeFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("sizes");

    // The first factor is a qint64, so the product is computed in 64 bits; 2147483648 is one more
    // than a 32-bit int can hold.
    QTest::newRow("2 GiB")
        << qint64(2) * 1024 * 1024 * 1024
        << "Sie ist 2.147.483.648 Bytes (2,0 GiB) groß; eine Musterdatei ist nie größer als "
           "8.388.608 Bytes (8,0 MiB).";
    // Both round to 8,0 MiB, which would not tell them apart.
    QTest::newRow("one byte over 8 MiB")
        << qint64(8 * 1024 * 1024 + 1)
        << "Sie ist 8.388.609 Bytes groß; eine Musterdatei ist nie größer als 8.388.608 Bytes.";
}

void LoadPatternFileTest::loadRefusesTooLargeFile()
{
    QFETCH(qint64, size);
    QFETCH(QString, sizes);

    // Sparse: the file takes no room on the disk.
    const QString path = inFolder(QStringLiteral("riesig.LED"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file starts with a proper line, so its size is the only ground for refusing it.
    QVERIFY(file.write(" 255\r\n") == 6);
    // Stretches the file to its full size without writing the rest; reading the gap would give
    // zero bytes.
    QVERIFY(file.resize(size));
    file.close();

    expectLoadRefused(path, {sizes});
}

// The largest file that is read: one line of 8 MiB. The entry stays whole
// for the number rule and the save; the list shows its beginning only.
void LoadPatternFileTest::longEntryKeptWholeButShownShort()
{
    // The 10 bytes left out make room for the 8 bytes of the two line ends and two short lines
    // added below, and 2 more. The file is therefore 2 bytes short of 8 MiB.
    QByteArray longLine(8 * 1024 * 1024 - 10, '7');
    longLine.replace(0, 4, " 259"); // column 1 low byte 3, the rest is text
    // Ends the number after 259; otherwise the sevens that follow would belong to it.
    longLine[4] = 'x';
    const QByteArray file = longLine + "\r\n 1\r\n 2";
    QCOMPARE(file.size(), 8 * 1024 * 1024 - 2);
    const QString path = inFolder(QStringLiteral("lang.LED"));
    QVERIFY(writeFile(path, file));

    m_answerer->chooseFile(path);
    click(Command::Load);

    const QStringList entries = m_form->document().entries().toStringList();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].size(), longLine.size());
    // QVERIFY and not QCOMPARE, so a mismatch does not try to print entries of 8 MiB.
    QVERIFY(entries[0] == QLatin1String(longLine));
    // entryValue counts entries from 1, so this is entries[0]. The value is 259 in full; only the
    // grid cuts it down to a byte.
    QCOMPARE(entryValue(entries, 1), std::int16_t(259));
    // Of 259 the low byte holds 3 (LEDs 1 and 2); entry 2, " 1", is LED 9,
    // entry 3, " 2", LED 12.
    QCOMPARE(m_form->ledStates(), patternOf({1, 2, 9, 12}));

    // The model holds the whole text and the delegate shortens it for display, so the delegate is
    // asked directly what it would show.
    auto *delegate = qobject_cast<QStyledItemDelegate *>(m_form->byteListBox()->itemDelegate());
    QVERIFY(delegate);
    const QModelIndex first = m_form->byteList()->index(0);
    const QString shown = delegate->displayText(first.data(), QLocale());
    // One character more than the limit: the ellipsis, U+2026, checked below. The short second
    // entry is shown without one.
    QCOMPARE(shown.size(), BoundedEntryDelegate::ShownCharacters + 1);
    QVERIFY(entries[0].startsWith(shown.chopped(1)));
    QCOMPARE(shown.back(), QChar(0x2026));
    QCOMPARE(delegate->displayText(m_form->byteList()->index(1).data(), QLocale()),
             QStringLiteral(" 1"));
    // Paints at once, so the list really has to draw the long entry here.
    m_form->byteListBox()->viewport()->repaint();

    m_answerer->chooseFile(inFolder(QStringLiteral("kopie.LED")));
    click(Command::Save);
    // Save ends the third line, which had no line end, and fills up to 24 lines with 21 empty
    // ones.
    QCOMPARE(contentOf(inFolder(QStringLiteral("kopie.LED"))),
             file + "\r\n" + QByteArray("\r\n").repeated(21));
}

void LoadPatternFileTest::takeOverSaveClearLoadRestores()
{
    const QList<int> leds{1, 10, 15, 28, 60, 99, 111, 120};
    takeOverWithLedsOn(leds);
    const WindowState before(*m_form);

    // Chosen without an extension; the load below finds the file as lauf.LED, so saving has to add
    // it.
    m_answerer->chooseFile(inFolder(QStringLiteral("lauf")));
    click(Command::Save);
    click(Command::Clear);
    // List and grid must both be empty first, or the load would have nothing to restore.
    QVERIFY(m_form->document().entries().isEmpty());
    QCOMPARE(m_form->ledStates(), Pattern{});

    const QString path = inFolder(QStringLiteral("lauf.LED"));
    // Replaces the name that the save left behind, so that the last check sees the load set it
    // again.
    m_form->document().setLastFile(QStringLiteral("C:\\LEDs\\"));
    m_answerer->chooseFile(path);
    click(Command::Load);

    QCOMPARE(m_form->document().entries().toStringList(), before.entries);
    QCOMPARE(m_form->ledStates(), patternOf(leds));
    QCOMPARE(m_form->programLines(), before.programLines);
    QCOMPARE(m_form->lastFileLabel()->text(), QDir::toNativeSeparators(path));
}

void LoadPatternFileTest::everyByteSurvivesLoadAndSave()
{
    QByteArray file;
    for (int line = 0; line < 24; ++line) {
        QByteArray text;
        for (int b = 0; b < 256; ++b)
            if (b % 24 == line && b != '\r' && b != '\n')
                text += static_cast<char>(b);
        file += text + "\r\n";
    }
    const QString original = inFolder(QStringLiteral("alle Bytes.LED"));
    QVERIFY(writeFile(original, file));

    m_answerer->chooseFile(original);
    click(Command::Load);
    m_answerer->chooseFile(inFolder(QStringLiteral("kopie.LED")));
    click(Command::Save);

    QCOMPARE(contentOf(inFolder(QStringLiteral("kopie.LED"))), file);
}

void LoadPatternFileTest::dialogOpensInPatternFolder_data()
{
    QTest::addColumn<bool>("ledsFolderExists");
    QTest::newRow("~/LEDs exists") << true;
    QTest::newRow("no ~/LEDs: home") << false;
}

void LoadPatternFileTest::dialogOpensInPatternFolder()
{
    QFETCH(bool, ledsFolderExists);
    const QString ledsFolder = QDir(m_home.path()).filePath(QStringLiteral("LEDs"));
    if (ledsFolderExists)
        QVERIFY(QDir().mkpath(ledsFolder));
    // Without the LEDs folder the dialogs fall back to the home folder.
    const QString expected = ledsFolderExists ? ledsFolder : QDir(m_home.path()).absolutePath();

    // Also after a file elsewhere has been chosen, both dialogs open there.
    m_answerer->chooseFile(inFolder(QStringLiteral("woanders")));
    click(Command::Save);
    const QString saved = inFolder(QStringLiteral("woanders.LED"));
    // Only the name without extension was chosen for saving, so the load takes the file with .LED
    // added.
    m_answerer->chooseFile(saved);
    click(Command::Load);
    m_answerer->cancelFileDialog();
    click(Command::Save);
    m_answerer->cancelFileDialog();
    click(Command::Load);

    const QList<SeenDialog> &seen = m_answerer->seen();
    // Two saves and two loads, each with one file dialog. A message box from a failed command
    // would raise the count.
    QCOMPARE(seen.size(), 4);
    for (const SeenDialog &dialog : seen)
        QCOMPARE(dialog.directory, expected);
    // The home folder is shared by the whole class, so the next row has to find it without LEDs.
    QDir(ledsFolder).removeRecursively();
}

void LoadPatternFileTest::saveFilterStaysForLaterOpens()
{
    // The filters of a plain QFileDialog, which the first load must show because no filter has
    // been set yet.
    const QStringList filterOfAnyDialog = QFileDialog().nameFilters();

    m_answerer->cancelFileDialog();
    click(Command::Load);
    // Opening the save dialog sets the filter; it stays even though the dialog is cancelled.
    m_answerer->cancelFileDialog();
    click(Command::Save);
    m_answerer->cancelFileDialog();
    click(Command::Load);

    const QList<SeenDialog> &seen = m_answerer->seen();
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].objectName, QLatin1String(CommonDialog::DialogObjectName));
    QVERIFY(!seen[0].forSaving);
    QCOMPARE(seen[0].nameFilters, filterOfAnyDialog);
    QVERIFY(seen[1].forSaving);
    QCOMPARE(seen[1].nameFilters, QStringList{QStringLiteral("*.LED")});
    QVERIFY(!seen[2].forSaving);
    // The second load no longer shows the default filters but the one left by the save.
    QCOMPARE(seen[2].nameFilters, QStringList{QStringLiteral("*.LED")});
    QCOMPARE(m_form->cmDialog1()->filter(), QStringLiteral("*.LED"));
}

// After loads and saves that work and that fail, no file descriptor of the
// process points into the folder of the pattern files.
void LoadPatternFileTest::noFileStaysOpen()
{
#ifndef Q_OS_LINUX
    QSKIP("open files are listed in /proc/self/fd on Linux only");
#else
    const QString good = inFolder(QStringLiteral("gut.LED"));
    // A regular file where a folder would be needed: saving to datei/neu.LED must fail.
    QVERIFY(writeFile(inFolder(QStringLiteral("datei")), "kein Ordner"));

    m_answerer->chooseFile(good);
    click(Command::Save);
    m_answerer->chooseFile(good);
    click(Command::Load);
    m_answerer->chooseFile(inFolder(QStringLiteral("datei/neu.LED")));
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Save);
    // The file disappears after it has been chosen, so this load fails.
    m_answerer->chooseFile(good, [good] { QFile::remove(good); });
    m_answerer->clickMessageBox(QMessageBox::Ok);
    click(Command::Load);
    // Four file dialogs and two message boxes, which shows that exactly two of the four commands
    // reported a failure.
    QCOMPARE(m_answerer->seen().size(), 6);

    // Links in /proc/self/fd show resolved paths. If the temporary folder were reached through a
    // link, its plain path would never match.
    const QString folder = QDir(m_folder->path()).canonicalPath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed to list links whose target does not exist as a file, as with pipes
    // and sockets.
    const QFileInfoList open =
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // An empty listing would let the loop below pass without checking anything.
    QVERIFY(!open.isEmpty()); // at least the standard streams
    // A file deleted while still open is found too, since its link keeps the old path at the
    // start.
    for (const QFileInfo &descriptor : open)
        QVERIFY2(!descriptor.symLinkTarget().startsWith(folder),
                 qPrintable(descriptor.symLinkTarget()));
#endif
}

QTEST_MAIN(LoadPatternFileTest)
#include "tst_load_pattern_file.moc"
