// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The grid tools on the real window: by their keys and from the grid's
// context menu, against the column words of the grid, with the byte list
// left to the take-over and each tool one step of the undo history.

#include "commands/grid_tool_menu.h"
#include "editor/pattern_document.h"
#include "form1_fixture.h"
#include "pattern/column_values.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Form1Fixture;

using Words = QList<int>;

namespace {

// Runs the grid tools on a real window and checks what each one does to the twelve column words of
// the grid. A test notes the words and the byte list, triggers a tool by key or by a right click
// through openMenuAt, then compares both: the words must have changed as expected, the list not at
// all. The starting pattern from init is lopsided on purpose, so that shifts, mirrors and
// inversion give results that differ from each other. Later tests cover keys typed in text boxes,
// the copied C source and the places where no menu opens.
Words gridWords(const Form1 &form)
{
    const Pattern pattern = form.ledStates();
    Words words;
    // Columns count from 1 but the list from 0, so column 6 ends up at index 5. With ten rows a
    // full column is 1023.
    for (int column = 1; column <= Leds::ColumnCount; ++column)
        words << columnValues(pattern, column).word();
    return words;
}

// Builds the expected words from pairs of column number and word, where columns not named are 0.
// Column numbers run from 1 to 12; there is no range check, and a column given twice keeps its
// last word.
Words withColumns(std::initializer_list<std::pair<int, int>> columnWords)
{
    Words words(12, 0);
    for (const auto &[column, word] : columnWords)
        words[column - 1] = word;
    return words;
}

} // namespace

class GridToolMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh window for each data row, so neither the pattern nor the undo history of one row
        // reaches the next.
        m_form = shownForm1();
        m_form->activateWindow();
        // Key events reach shortcuts and focus only in an active window. If it does not become
        // active, Qt Test skips the test function and still runs cleanup.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // LEDs 1, 3 and 10 make column 1's word 517; LED 57 is column 6,
        // row 7 (64); LED 111 is the top of column 12. The list holds an
        // earlier take-over.
        click(m_form->command(Form1::Command::TakeOver));
        clickLeds(*m_form, {1, 3, 10, 57, 111});
        // The keys tests send their keys to the focus widget, so an LED has to hold the focus
        // before they start.
        m_form->led(57)->setFocus();
    }
    void cleanup() { m_form.reset(); }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Words>("after");
        // Each word becomes 1023 minus itself: 517 gives 506, 64 gives 959, 1 gives 1022, and an
        // empty column 1023.
        QTest::newRow("Ctrl+I inverts")
            << int(Qt::Key_I)
            << Words{506, 1023, 1023, 1023, 1023, 959, 1023, 1023, 1023, 1023, 1023, 1022};
        // What leaves the grid is lost and does not come back on the other side: column 1 with its
        // 517 is gone, 6 moves to 5 and 12 to 11.
        QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << withColumns({{5, 64}, {11, 1}});
        QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << withColumns({{2, 517}, {7, 64}});
        // Up halves a word and drops row 1: 517 becomes 258, 64 becomes 32, and the 1 of column 12
        // vanishes.
        QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << withColumns({{1, 258}, {6, 32}});
        // Down doubles a word and drops row 10: 517 would be 1034, and without the 1024 that is
        // 10.
        QTest::newRow("Ctrl+Down")
            << int(Qt::Key_Down) << withColumns({{1, 10}, {6, 128}, {12, 2}});
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(Words, after);
        const Words before = gridWords(*m_form);
        // Guards the setup: the expected words of the data rows hold for this starting pattern
        // only.
        QCOMPARE(before, withColumns({{1, 517}, {6, 64}, {12, 1}}));
        const QStringList list = entries(*m_form);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(gridWords(*m_form), after);
        QCOMPARE(entries(*m_form), list);
        QCOMPARE(QApplication::focusWidget(), m_form->led(57)); // the keys do not move it

        // One Ctrl+Z must bring back the whole pattern, which shows that the tool went into the
        // history as a single step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gridWords(*m_form), before);
        // The take-over then writes the tool's pattern, as for clicks.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        click(m_form->command(Form1::Command::TakeOver));
        // The list holds two entries for each column, low byte first, so index 10 is the low byte
        // of column 6. After inverting, 959 & 0xFF is 191 and the entry reads " 191", with a
        // leading space.
        QCOMPARE(entries(*m_form).at(2 * 6 - 2), QString::number(after[5] & 0xFF).prepend(u' '));
    }

    void contextMenuOverTheGrid_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Words>("after");
        // Column c goes to 13 - c: 1 to 12, 6 to 7 and 12 to 1, with the words unchanged.
        QTest::newRow("mirror left-right")
            << "Links und rechts spiegeln" << withColumns({{1, 1}, {7, 64}, {12, 517}});
        // Row r goes to 11 - r: rows 1, 3 and 10 become 10, 8 and 1, so 517 turns into 512 + 128 +
        // 1 = 641. Row 7 becomes row 4, which is 8.
        QTest::newRow("mirror top-bottom")
            << "Oben und unten spiegeln" << withColumns({{1, 641}, {6, 8}, {12, 512}});
        QTest::newRow("all on") << "Alle LEDs ein" << Words(12, 1023);
        QTest::newRow("all off") << "Alle LEDs aus" << Words(12, 0);
        QTest::newRow("shift right")
            << "Eine Spalte nach rechts" << withColumns({{2, 517}, {7, 64}});
        QTest::newRow("invert") << "Muster invertieren"
                                << Words{506,  1023, 1023, 1023, 1023, 959,
                                         1023, 1023, 1023, 1023, 1023, 1022};
    }
    void contextMenuOverTheGrid()
    {
        QFETCH(QString, entry);
        QFETCH(Words, after);
        const QStringList list = entries(*m_form);
        QMenu *menu = openMenuAt(m_form->led(64)->geometry().center());
        QVERIFY(menu);
        QAction *action = nullptr;
        // The entry is looked up by its visible text, so a changed menu label has to be changed in
        // the data rows as well.
        for (QAction *candidate : menu->actions())
            if (candidate->text() == entry)
                action = candidate;
        QVERIFY2(action, qPrintable(entry));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(gridWords(*m_form), after);
        QCOMPARE(entries(*m_form), list);
    }

    void contextMenuOffersTheToolsAndUndo()
    {
        // Between two LEDs still counts as the grid.
        QMenu *menu = openMenuAt(m_form->led(1)->geometry().center() + QPoint(16, 0));
        QVERIFY(menu);
        // Separators are left out, so the positions below count entries only, and regrouping the
        // menu does not shift them.
        QStringList texts;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        QCOMPARE(texts.mid(0, 9),
                 (QStringList{QStringLiteral("Muster invertieren"),
                              QStringLiteral("Eine Spalte nach links"),
                              QStringLiteral("Eine Spalte nach rechts"),
                              QStringLiteral("Eine Reihe nach oben"),
                              QStringLiteral("Eine Reihe nach unten"),
                              QStringLiteral("Links und rechts spiegeln"),
                              QStringLiteral("Oben und unten spiegeln"),
                              QStringLiteral("Alle LEDs ein"), QStringLiteral("Alle LEDs aus")}));
        // Copying the grid follows the tools. The last step was a click on
        // an LED; nothing is undone yet. Live sending, the bits, the sequence
        // window and the files used last follow.
        QCOMPARE(
            texts.mid(9),
            (QStringList{QStringLiteral("Als Quelltext kopieren"),
                         QStringLiteral("Rückgängig: LEDs schalten"),
                         QStringLiteral("Wiederherstellen"),
                         QStringLiteral("Live an Controller senden"), QStringLiteral("Bits zeigen"),
                         QStringLiteral("Ablauf …"), QStringLiteral("Zuletzt verwendet")}));
        QVERIFY(!m_form->findChild<QAction *>(QStringLiteral("redo"))->isEnabled());
        // The last action of the menu, separators included, must be the one that carries the
        // submenu.
        QVERIFY(menu->actions().last()->menu());
        menu->close();
    }

    void keysInATextBoxAreTheBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const struct
        {
            const char *name;
            int key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {
            {"Ctrl+I", Qt::Key_I, Qt::ControlModifier},
            {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier},
            {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier},
            {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
            {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
            {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        };
        for (const char *box : {"Text1", "Text2", "Text3"}) {
            for (const auto &key : keys)
                QTest::addRow("%s in %s", key.name, box)
                    << QString::fromLatin1(box) << key.key << int(key.modifiers);
        }
    }
    void keysInATextBoxAreTheBoxes()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // A step to undo and one to redo, so that either key would show.
        click(m_form->led(2));
        // Takes back the click on LED 2. That click can now be redone, while the clicks made in
        // init can still be undone.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        const Words grid = gridWords(*m_form);
        click(m_form->programLinesToggle()); // shows Text3
        auto *widget = m_form->findChild<QWidget *>(box);
        QVERIFY(widget);
        widget->setFocus();
        // A hidden widget cannot take the focus. Without this check the key might go elsewhere and
        // the comparison below would prove nothing.
        QVERIFY(widget->hasFocus());

        QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(gridWords(*m_form), grid);
        QCOMPARE(QApplication::focusWidget(), widget);
        // Outside the box the key acts on the grid again.
        m_form->led(57)->setFocus();
        QTest::keyClick(m_form->led(57), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Counterpart to the check above: the same key does change the grid from an LED, so the
        // unchanged grid was due to the focus in the box.
        QVERIFY(gridWords(*m_form) != grid);
    }

    void theMenuWorksWhileATextBoxHasTheFocus()
    {
        // Between two LEDs: the right click leaves the focus in the box.
        m_form->portBox()->setFocus();
        QMenu *menu = openMenuAt(m_form->led(1)->geometry().center() + QPoint(16, 0));
        QVERIFY(menu);
        QAction *invert = m_form->findChild<QAction *>(QStringLiteral("invertPattern"));
        QVERIFY(invert);
        // The action is found by object name on the window, and the click hits it only if the menu
        // contains that very action.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(invert).center());
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(gridWords(*m_form),
                 (Words{506, 1023, 1023, 1023, 1023, 959, 1023, 1023, 1023, 1023, 1023, 1022}));
        QCOMPARE(QApplication::focusWidget(), m_form->portBox());
    }

    // The grid as one frame of C on the clipboard, compiled as C99 and read
    // back: the words of the grid, not of the byte list, the default time.
    void copiedAsSourceCodeCompilesAsC()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
            QSKIP("gcc is not installed");
        // Column 1 becomes 517 + 2 = 519 in the grid, while the list still holds the take-over
        // made in init. Code built from the list would therefore show other words.
        click(m_form->led(2)); // not taken over: the grid counts
        QMenu *menu = openMenuAt(m_form->led(1)->geometry().center() + QPoint(16, 0));
        QVERIFY(menu);
        QAction *copy = m_form->findChild<QAction *>(QStringLiteral("copySource"));
        QVERIFY(copy);
        // Emptied first, so that text left from before cannot pass for the copied code.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        QTRY_VERIFY(!menu->isVisible());
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied.toUtf8(), gridSourceCode(*m_form));

        QTemporaryDir folder;
        QFile header(folder.filePath(QStringLiteral("muster.h")));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write(copied.toUtf8());
        header.close();
        QFile reader(folder.filePath(QStringLiteral("main.c")));
        QVERIFY(reader.open(QIODevice::WriteOnly));
        // Includes the copied code as a header and prints its two macros, the first time and the
        // twelve words of the first frame. The casts to unsigned make the values fit %u whatever
        // the width of the array elements.
        reader.write("#include \"muster.h\"\n#include <stdio.h>\n"
                     "int main(void)\n{\n"
                     "    printf(\"%d %d %u\", MUSTER_BILDER, MUSTER_MODUS, "
                     "(unsigned)muster_zeiten_ms[0]);\n"
                     "    for (int c = 0; c < 12; ++c)\n"
                     "        printf(\" %u\", (unsigned)muster_spalten[0][c]);\n"
                     "    printf(\"\\n\");\n    return 0;\n}\n");
        reader.close();
        QProcess compiler;
        compiler.setWorkingDirectory(folder.path());
        // Puts the compiler's error output into what readAll returns, so a failed check below
        // shows the diagnostics.
        compiler.setProcessChannelMode(QProcess::MergedChannels);
        // With -Werror a mere warning in the copied code fails the test too.
        compiler.start(QStringLiteral("gcc"),
                       {QStringLiteral("-std=c99"), QStringLiteral("-Wall"),
                        QStringLiteral("-Wextra"), QStringLiteral("-Werror"),
                        QStringLiteral("main.c"), QStringLiteral("-o"), QStringLiteral("reader")});
        QVERIFY(compiler.waitForFinished(60000));
        QVERIFY2(compiler.exitCode() == 0, compiler.readAll().constData());
        QProcess run;
        run.start(folder.filePath(QStringLiteral("reader")), {});
        QVERIFY(run.waitForFinished(10000));
        // Start of the line printed by the reader: MUSTER_BILDER 1, MUSTER_MODUS 0, first time
        // 500. The words follow, so the whole reads "1 0 500 519 0 0 0 0 64 0 0 0 0 0 1".
        QStringList expected{QStringLiteral("1 0 500")};
        for (int word : gridWords(*m_form))
            expected << QString::number(word);
        QCOMPARE(QString::fromLatin1(run.readAllStandardOutput()).trimmed(), expected.join(u' '));
        // The expected line was built from the grid itself, so the grid is also held against fixed
        // words.
        QCOMPARE(gridWords(*m_form), withColumns({{1, 519}, {6, 64}, {12, 1}}));
    }

    // Named after the file in Label2 once one is saved or loaded.
    void copiedSourceCodeIsNamedAfterTheFile()
    {
        QVERIFY(gridSourceCode(*m_form).contains("static const uint16_t muster_spalten["));
        // Setting the name is enough, no such file has to exist. Folder and extension drop out,
        // capitals become small, the space becomes an underscore and ß becomes ss.
        m_form->document().setLastFile(QStringLiteral("/home/anna/LEDs/Herz groß.LED"));
        QVERIFY(gridSourceCode(*m_form).contains("static const uint16_t herz_gross_spalten["));
    }

    void noMenuAwayFromTheGrid()
    {
        QTest::mouseClick(m_form->windowHandle(), Qt::RightButton, {},
                          m_form->portStatusLabel()->geometry().center());
        // There is no popup to wait for, so pending events are processed once before looking for
        // one.
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::activePopupWidget());
    }

private:
    // A right click through the window, as the window system gives it.
    QMenu *openMenuAt(QPoint point)
    {
        // Sent to the window and not to a widget, so Qt itself finds the widget under the point.
        // Callers pass LED geometry, which is relative to the LED's parent, as window coordinates.
        QTest::mouseClick(m_form->windowHandle(), Qt::RightButton, {}, point);
        // Gives up after the default timeout of qWaitFor. Callers must check for null, which also
        // comes back if the popup is not a QMenu.
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return nullptr;
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    // Owns the window; made in init and destroyed in cleanup.
    std::unique_ptr<Form1> m_form;
};

QTEST_MAIN(GridToolMenuTest)
#include "tst_grid_tool_menu.moc"
