// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// "Zuletzt verwendet" in the grid's menu: the files loaded and saved last,
// each loaded from there as "Muster laden" loads the file chosen in its
// dialog; and the settings behind it, read only when the menu or the port
// list opens, never at start, and passed over in silence when unusable.

#include "as_ordinary_user.h"
#include "commands/pattern_file_commands.h"
#include "commands/sequence_editor.h"
#include "commands/sequence_file_commands.h"
#include "form1_fixture.h"
#include "hang_guard.h"
#include "inotify_watch.h"
#include "modal_answerer.h"
#include "own_settings.h"
#include "pattern_file_commands_fixture.h"
#include "sample_patterns.h"
#include "test_files.h"
#include "window/recent_files_menu.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

// Runs the whole main window on settings of its own and checks what the recent files menu offers
// after files are loaded, saved, deleted or chosen. init makes the settings before the window, and
// cleanup closes the window before it drops them, because the window reads and writes them while
// it lives. offered opens the menu and returns its entries; choose opens it and clicks one.
// Dialogs and message boxes are answered by m_answerer, which must be given its answer before the
// click that brings them up. Two tests watch a folder through inotify to see which files are
// really opened.
class RecentFilesMenuTest : public PatternFileCommandsFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { useHomeOfItsOwn(); }
    void init()
    {
        m_settings = std::make_unique<OwnSettings>();
        buildWindow();
    }
    void cleanup()
    {
        closeWindow();
        m_settings.reset();
    }

    void filesLoadedAndSavedAreOfferedNewestFirst()
    {
        QCOMPARE(offered(), QStringList{QStringLiteral("Keine Dateien")});
        // The placeholder is an action like the files, so it is its disabled state that keeps it
        // from being chosen.
        QVERIFY(!menu()->actions().first()->isEnabled());

        const QString loaded = inFolder(QStringLiteral("geladen.LED"));
        QVERIFY(writeFile(loaded, leds1And10File()));
        m_answerer->chooseFile(loaded);
        click(Command::Load);
        // Chosen without a suffix. The file is written as gespeichert.LED, and the menu has to
        // offer that name, not the one typed.
        m_answerer->chooseFile(inFolder(QStringLiteral("gespeichert")));
        click(Command::Save);
        const QString saved = inFolder(QStringLiteral("gespeichert.LED"));
        QCOMPARE(offered(), (QStringList{saved, loaded}));

        // A file gone is left out.
        QVERIFY(QFile::remove(saved));
        // offered opens the menu anew each time, so a file that has gone drops out at the next
        // opening, without any load or save between.
        QCOMPARE(offered(), QStringList{loaded});
        QVERIFY(QFile::remove(loaded));
        QCOMPARE(offered(), QStringList{QStringLiteral("Keine Dateien")});
    }

    // Sequence files join the same list, when opened and when saved, and
    // open in "Ablauf" from there.
    void sequenceFilesAreOfferedAndOpenInTheirWindow()
    {
        const QString opened = inFolder(QStringLiteral("lauf.LEDA"));
        QVERIFY(writeFile(opened, "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n"
                                  "500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"));
        auto &editor = *m_form->findChild<SequenceEditor *>();
        QVERIFY(editor.openFile(QFile::encodeName(opened)));
        const QString saved = inFolder(QStringLiteral("kopie"));
        // Here too the name is given without a suffix, and .LEDA is added on saving.
        QVERIFY(saveSequenceTo(editor.window(), saved));
        const QString savedFile = saved + QStringLiteral(".LEDA");
        QCOMPARE(offered(), (QStringList{savedFile, opened}));

        // A pattern file chosen after them still loads as a pattern.
        const QString pattern = inFolder(QStringLiteral("muster.LED"));
        QVERIFY(writeFile(pattern, leds1And10File()));
        QVERIFY(loadPatternFrom(*m_form, QFile::encodeName(pattern)));
        QCOMPARE(offered(), (QStringList{pattern, savedFile, opened}));

        // Closed first, so that the window being visible again can only come from choosing the
        // file in the menu.
        editor.window().close();
        choose(opened);
        QTRY_VERIFY(editor.window().isVisible());
        QCOMPARE(editor.window().document()->filePath(), opened);
        // The file has one line of LEDs after its header, hence one frame.
        QCOMPARE(editor.window().document()->frameCount(), 1);
        // The pattern in the editor is not touched by opening a sequence.
        QCOMPARE(Form1Fixture::entries(*m_form), leds1And10Entries());
    }

    void choosingOneLoadsItAsTheLoadCommandDoes()
    {
        const QString file = inFolder(QStringLiteral("herz.LED"));
        QVERIFY(writeFile(file, leds1And10File()));
        m_answerer->chooseFile(file);
        click(Command::Load);
        // Builds a state unlike the file's: LED 60 taken over as an entry, LED 61 lit but not
        // taken over. Undo at the end has to bring back the entries and the lit LEDs 60 and 61
        // alike.
        click(Command::Clear);
        Form1Fixture::click(m_form->led(60));
        click(Command::TakeOver);
        Form1Fixture::click(m_form->led(61));
        const QStringList before = Form1Fixture::entries(*m_form);

        choose(file);
        QCOMPARE(Form1Fixture::entries(*m_form), leds1And10Entries());
        QCOMPARE(Form1Fixture::ledsOn(*m_form), (QList<int>{1, 10}));
        // LEDs 1 and 10 are bits 0 and 9 of the first number: 1 + 512 = 513. The second number has
        // no LED on.
        QVERIFY(m_form->programLines().startsWith(QLatin1String("Leds(1) = 513\r\nLeds(2) = 0")));
        QCOMPARE(m_form->lastFileLabel()->text(), file);
        // As last loaded: closing does not ask.
        QVERIFY(m_form->close());
        // Closing has only hidden the form, which is still used for the undo, so it is shown
        // again.
        m_form->show();
        // One step: undo brings back what the window held.
        m_form->findChild<QAction *>(QStringLiteral("undo"))->trigger();
        QCOMPARE(Form1Fixture::entries(*m_form), before);
        QCOMPARE(Form1Fixture::ledsOn(*m_form), (QList<int>{60, 61}));
    }

    void aNameThatIsNoUtf8IsOfferedAndLoaded()
    {
        // The byte 0xff occurs in no valid UTF-8. The dot behind it also ends the hex escape; a
        // hex digit there would be read as part of it.
        const QByteArray name = QFile::encodeName(m_folder->path()) + "/bad\xff.LED";
        const FileNamedByBytes file(name, leds1And10File());
        QVERIFY(file.isMade());
        QVERIFY(loadPatternFrom(*m_form, name));
        click(Command::Clear);

        const QString shown = QFile::decodeName(name);
        // The shown text has a replacement character where the byte was, and the byte cannot be
        // won back from it. That the file still loads means the menu keeps the name as bytes and
        // not as the text it shows.
        QVERIFY(shown.contains(QChar::ReplacementCharacter));
        QCOMPARE(offered(), QStringList{shown});
        choose(shown);
        QCOMPARE(Form1Fixture::entries(*m_form), leds1And10Entries());
        QCOMPARE(m_form->lastFileLabel()->text(), shown);
    }

    void aFileGoneAfterTheMenuOpenedBringsTheLoadMessage()
    {
        const QString file = inFolder(QStringLiteral("weg.LED"));
        QVERIFY(writeFile(file, leds1And10File()));
        QVERIFY(loadPatternFrom(*m_form, file));
        click(Command::Clear);
        m_answerer->clickMessageBox(QMessageBox::Ok);
        // Removed between opening the menu and the click. Removed any earlier, the file would not
        // be offered at all and there would be nothing to click.
        choose(file, [&file] { QVERIFY(QFile::remove(file)); });
        QCOMPARE(m_answerer->seen().size(), 1);
        QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Muster laden"));
        // Empty since the Clear above: the failed load leaves the editor as it was.
        QCOMPARE(Form1Fixture::entries(*m_form), QStringList{});
    }

    void aFileOpenedFromOutsideIsReadOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isSequence");
        const QByteArray sequence = "Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n"
                                    "500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
        QTest::newRow("pattern") << QStringLiteral("herz.LED") << leds1And10File() << false;
        QTest::newRow("sequence by its name") << QStringLiteral("lauf.LEDA") << sequence << true;
        // The same bytes under a pattern's suffix: what the file contains decides, not its name.
        QTest::newRow("sequence by its first line")
            << QStringLiteral("lauf.LED") << sequence << true;
    }

    void aFileOpenedFromOutsideIsReadOnce()
    {
        // Dropped, named on the command line or chosen among the files used
        // last, a file is opened once: its first line decides, and the
        // bytes read then are loaded.
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isSequence);
        const QString path = inFolder(name);
        QVERIFY(writeFile(path, bytes));
        // Set up after the file is written, so that the test's own writing does not count.
        InotifyWatch opened(QFileInfo(path).absolutePath(), IN_OPEN | IN_CREATE | IN_MODIFY);
        QVERIFY(opened.isWatching());

        emit m_form->patternFileDropped(QFile::encodeName(path));
        auto &editor = *m_form->findChild<SequenceEditor *>();
        if (isSequence) {
            QTRY_VERIFY(editor.window().isVisible());
            QCOMPARE(editor.window().document()->frameCount(), 1);
        } else {
            QCOMPARE(Form1Fixture::entries(*m_form), leds1And10Entries());
        }
        // Looking at the first line and then opening the file again to load it would give 2 here.
        QCOMPARE(opened.touched().count(name), 1);
    }

    void theStartReadsNoSettings()
    {
        closeWindow();
        // inotify can only watch a folder that exists, so it is made, and the settings written,
        // before the watch begins.
        QVERIFY(m_settings->makeFolder());
        QVERIFY(writeFile(m_settings->file(), "[port]\nlast=USB0\n"));
        InotifyWatch opened(m_settings->folder(), IN_OPEN | IN_CREATE | IN_MODIFY);
        QVERIFY(opened.isWatching());

        buildWindow();
        // Gives the event loop time, so that a read put off until after the window is built would
        // be seen too.
        QTest::qWait(50);
        QCOMPARE(opened.touched(), QStringList{});

        // The menu reads them, and so proves the watch sees it.
        offered();
        QVERIFY(opened.touched().contains(QStringLiteral("mustergenerator.conf")));
    }

    void unusableSettingsBringNoMessage_data()
    {
        QTest::addColumn<QByteArray>("settingsFile");
        QTest::newRow("a pipe") << QByteArray("pipe");
        QTest::newRow("unreadable") << QByteArray("unreadable");
        QTest::newRow("unwritable folder") << QByteArray("unwritable");
    }
    void unusableSettingsBringNoMessage()
    {
        QFETCH(QByteArray, settingsFile);
        // init has already built a window on usable settings; it has to go before they are spoilt,
        // and a new one is built below.
        closeWindow();
        QVERIFY(m_settings->makeFolder());
        if (settingsFile == "pipe") {
            // Opening a pipe for reading blocks until somebody opens it for writing, and nobody
            // does here. A plain read of the settings would therefore hang, hence the guard below
            // with its 20 seconds.
            QVERIFY(::mkfifo(QFile::encodeName(m_settings->file()).constData(), 0666) == 0);
        } else if (settingsFile == "unreadable") {
            QVERIFY(writeFile(m_settings->file(), "[port]\nlast=USB0\n"));
            // Mode 0200 lets the owner write but not read.
            QVERIFY(::chmod(QFile::encodeName(m_settings->file()).constData(), 0200) == 0);
        } else {
            // Mode 0555 allows listing and entering the folder but not creating a file in it, so
            // nothing new can be stored.
            QVERIFY(::chmod(QFile::encodeName(m_settings->folder()).constData(), 0555) == 0);
        }
        const HangGuard guard(20s, "the window with settings it cannot use");
        buildWindow();
        letOthersIn();
        // For others only the right to pass through: enough to reach a path inside the home, not
        // to list it.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(m_settings->home(), open));
        const QString file = inFolder(QStringLiteral("herz.LED"));
        QVERIFY(writeFile(file, leds1And10File()));

        // Permission bits do not hold back root, so from here on the test runs as an ordinary
        // user. The files and modes are prepared above, while the rights for that are still there.
        const AsOrdinaryUser user;
        // The pipe blocks whoever reads it, so that row goes on even where permissions have no
        // effect.
        if (settingsFile != "pipe" && !user.holds())
            QSKIP("permissions do not hold for this user");
        // Everything that reads or writes the settings, without a word.
        m_answerer->chooseFile(file);
        click(Command::Load);
        QCOMPARE(offered(), QStringList{QStringLiteral("Keine Dateien")});
        QTest::keyClick(m_form->portBox(), Qt::Key_Down, Qt::AltModifier);
        auto *list = qobject_cast<QTreeView *>(QApplication::activePopupWidget());
        QVERIFY(list);
        // The port that the unreadable file names is not offered.
        const QAbstractItemModel *ports = list->model();
        // A remembered port would carry "zuletzt geöffnet" in its details, which a path shows in
        // column 0 and a short name in column 1, so both are searched.
        for (int row = 0; row < ports->rowCount(); ++row) {
            for (int column = 0; column < ports->columnCount(); ++column)
                QVERIFY(!ports->index(row, column)
                             .data()
                             .toString()
                             .contains(QLatin1String("zuletzt")));
        }
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(m_answerer->seen().size() == 1); // the open dialog alone
        QVERIFY(m_answerer->unexpected().isEmpty());
    }

private:
    QMenu *menu() const { return m_form->findChild<RecentFilesMenu *>(); }

    // The entries of "Zuletzt verwendet", opened as the user opens it.
    QStringList offered()
    {
        QMenu *recent = menu();
        // Returned as a text of its own, so that a missing menu shows up in the failed comparison
        // instead of ending in a null pointer.
        if (!recent)
            return {QStringLiteral("<no menu>")};
        // popup() returns at once, whereas exec() would wait here until the menu closes.
        recent->popup(m_form->mapToGlobal(QPoint(10, 10)));
        QStringList texts;
        // A single "&" in a menu text marks a shortcut, so one in a file name is doubled there.
        // Undone here, the entries compare with plain paths.
        for (const QAction *action : recent->actions())
            texts << action->text().replace(QLatin1String("&&"), QLatin1String("&"));
        recent->hide();
        return texts;
    }

    // Opens the menu and clicks the entry of `path`; `meanwhile` runs while
    // the menu is open.
    void choose(const QString &path, const std::function<void()> &meanwhile = {})
    {
        QMenu *recent = menu();
        // QVERIFY and QFAIL leave only this helper. The test that called it goes on, and its own
        // checks follow.
        QVERIFY(recent);
        recent->popup(m_form->mapToGlobal(QPoint(10, 10)));
        // Runs after the entries are built and before the click, so it can change the files behind
        // a menu that is already open.
        if (meanwhile)
            meanwhile();
        for (QAction *action : recent->actions()) {
            // Both sides are in the menu's own form, ampersands doubled. A name that is no UTF-8
            // matches as well: its replacement character, encoded and decoded again, gives the
            // same text.
            if (action->text() == RecentFilesMenu::entryText(QFile::encodeName(path))) {
                // A real click at the entry's place rather than trigger(), so the entry has to be
                // enabled and visible, and the menu closes as it does for the user.
                QTest::mouseClick(recent, Qt::LeftButton, {},
                                  recent->actionGeometry(action).center());
                QTRY_VERIFY(!recent->isVisible());
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("not offered: ") + path));
    }

    // Made anew for each test, so files and ports remembered in one are not offered in the next.
    std::unique_ptr<OwnSettings> m_settings;
};

QTEST_MAIN(RecentFilesMenuTest)
#include "tst_recent_files_menu.moc"
