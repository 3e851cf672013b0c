// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Ctrl+S, Ctrl+O, Ctrl+Q and F1 act wherever the focus is, text boxes
// included, exactly as the buttons and the window's close do; the key
// overview names every key of the window.

#include "commands/key_overview.h"
#include "form1_fixture.h"
#include "modal_answerer.h"
#include "pattern_file_commands_fixture.h"
#include "sample_patterns.h"
#include "test_files.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

// Presses the window's keys and checks which dialog opens and what happens to the pattern, then
// checks the key overview against the window's actions. Each test works on a window of its own,
// m_form. Answers to dialogs are queued on m_answerer before the key is pressed, since a modal
// dialog holds up the key press until it is closed; afterwards pendingAnswers() must be 0, and
// seen() tells what appeared.
class WindowKeysTest : public PatternFileCommandsFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first test, but init and cleanup around every
    // test and every data row, so no row sees the pattern or the queued answers of another.
    void initTestCase() { useHomeOfItsOwn(); }
    void init() { buildWindow(); }
    void cleanup() { closeWindow(); }

    void theKeysActWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shows");
        // Crossed with the six widget names below, the four keys give 24 rows. The text in shows
        // selects both the answer to queue and the checks on the dialog, so a new kind of dialog
        // needs a branch in both places of the test.
        const struct
        {
            const char *name;
            Qt::Key key;
            const char *shows;
        } keys[] = {
            {"Ctrl+S", Qt::Key_S, "save dialog"},
            {"Ctrl+O", Qt::Key_O, "open dialog"},
            {"Ctrl+Q", Qt::Key_Q, "close question"},
            {"F1", Qt::Key_F1, "key overview"},
        };
        for (const char *focus : {"Check57", "List1", "Text1", "Text2", "Text3", "Command1"}) {
            // addRow formats the row name like printf, for example "Ctrl+S on Text1", so that each
            // combination can be told apart in a failure.
            for (const auto &key : keys)
                QTest::addRow("%s on %s", key.name, focus)
                    << QString::fromLatin1(focus) << int(key.key) << QString::fromLatin1(key.shows);
        }
    }
    void theKeysActWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, shows);
        // Drawn but not saved, so that closing asks.
        Form1Fixture::click(m_form->led(5));
        Form1Fixture::click(m_form->programLinesToggle()); // shows Text3
        // The widget is looked up by object name. Text3 had to be shown first, because a hidden
        // widget cannot take the focus and the hasFocus() check would fail.
        auto *widget = m_form->findChild<QWidget *>(focus);
        QVERIFY(widget);
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        // "save dialog" and "open dialog" share the ending, so one branch cancels both. The close
        // question is cancelled too, which keeps the window open for the checks at the end.
        if (shows.endsWith(QLatin1String("dialog")))
            m_answerer->cancelFileDialog();
        else if (shows == QLatin1String("close question"))
            m_answerer->clickMessageBox(QMessageBox::Cancel);
        else
            m_answerer->clickMessageBox(QMessageBox::Ok);

        // F1 is the one key of the table that is pressed without Ctrl.
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_F1 ? Qt::NoModifier : Qt::ControlModifier;
        QTest::keyClick(widget, Qt::Key(key), modifiers);

        QVERIFY2(m_answerer->unexpected().isEmpty(),
                 qPrintable(m_answerer->unexpected().join(u';')));
        // No answer left over and one dialog seen means that the key acted exactly once. The size
        // check also has to come before first(), which needs a list that is not empty.
        QCOMPARE(m_answerer->pendingAnswers(), 0);
        QCOMPARE(m_answerer->seen().size(), 1);
        const SeenDialog &seen = m_answerer->seen().first();
        if (shows == QLatin1String("save dialog")) {
            QVERIFY(seen.forSaving);
        } else if (shows == QLatin1String("open dialog")) {
            QCOMPARE(seen.className, QStringLiteral("QFileDialog"));
            QVERIFY(!seen.forSaving);
        } else if (shows == QLatin1String("close question")) {
            QCOMPARE(
                seen.text,
                QStringLiteral("Das Muster ist nicht gespeichert. Soll es gespeichert werden?"));
        } else {
            QCOMPARE(seen.objectName, QStringLiteral("KeyOverview"));
        }
        // The text boxes took nothing of the key.
        QCOMPARE(m_form->portBox()->text(), QStringLiteral("3"));
        // A key that reached the box as typed text would leave something here.
        QCOMPARE(m_form->programLines(), QString());
        QVERIFY(m_form->isVisible());
    }

    void ctrlSSavesAsTheSaveButtonDoes()
    {
        takeOverWithLedsOn({1, 10});
        m_form->portBox()->setFocus();
        // The name is chosen without a suffix; the file written and the path in the label both end
        // in .LED.
        m_answerer->chooseFile(inFolder(QStringLiteral("herz")));
        QTest::keyClick(m_form->portBox(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_answerer->pendingAnswers(), 0);
        QCOMPARE(contentOf(inFolder(QStringLiteral("herz.LED"))), leds1And10File());
        QCOMPARE(m_form->lastFileLabel()->text(), inFolder(QStringLiteral("herz.LED")));
    }

    void ctrlOLoadsAsTheLoadButtonDoesInOneStep()
    {
        const QString file = inFolder(QStringLiteral("herz.LED"));
        QVERIFY(writeFile(file, leds1And10File()));
        // The lit LED 7 gives the load something to replace, and the undo below something to bring
        // back.
        Form1Fixture::click(m_form->led(7));
        m_answerer->chooseFile(file);
        QTest::keyClick(m_form->led(7), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_answerer->pendingAnswers(), 0);
        QCOMPARE(Form1Fixture::entries(*m_form), leds1And10Entries());
        // The brackets keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(Form1Fixture::ledsOn(*m_form), (QList<int>{1, 10}));
        QCOMPARE(m_form->lastFileLabel()->text(), file);
        // One undo step brings the LED 7 back and the list empty.
        m_form->findChild<QAction *>(QStringLiteral("undo"))->trigger();
        QCOMPARE(Form1Fixture::ledsOn(*m_form), QList<int>{7});
        QCOMPARE(Form1Fixture::entries(*m_form), QStringList{});
    }

    void ctrlQClosesAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // An answer of 0 means that no dialog is expected and none is queued.
        QTest::newRow("pattern in a file: closes without asking") << true << 0 << true;
        QTest::newRow("not saved, Verwerfen") << false << int(QMessageBox::Discard) << true;
        QTest::newRow("not saved, Abbrechen") << false << int(QMessageBox::Cancel) << false;
    }
    void ctrlQClosesAfterTheQuestion()
    {
        QFETCH(bool, saved);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        // A freshly built window has nothing to save, so one click on an LED is enough to make
        // closing ask.
        if (!saved)
            Form1Fixture::click(m_form->led(3));
        if (answer != 0)
            m_answerer->clickMessageBox(answer);
        m_form->programLinesBox()->setFocus();
        // The key goes to the widget that really has the focus, whether or not the box took it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(m_answerer->pendingAnswers(), 0);
        QVERIFY(m_answerer->unexpected().isEmpty());
        QCOMPARE(m_answerer->seen().size(), saved ? 0 : 1);
        // Cancel must leave the window open; Discard, and a window with nothing to save, must let
        // it close.
        QCOMPARE(m_form->isVisible(), !closes);
    }

    // Built from the actions: every shortcut of an ordinary keyboard that an
    // action of the window has, once, beside the action's text.
    void theOverviewNamesEveryKeyOfTheWindowOnce()
    {
        // Collects the keys over all lines, so a key is caught as a duplicate both within one line
        // and between two lines.
        QList<QKeySequence> described;
        for (const KeyOverviewLine &line : keyOverviewLines(*m_form)) {
            for (const QKeySequence &keys : line.keys) {
                QVERIFY2(!described.contains(keys),
                         qPrintable(keys.toString() + QLatin1String(" twice")));
                described << keys;
            }
        }
        const QList<QAction *> actions = m_form->actions();
        // Without any actions the loop below would pass without checking anything.
        QVERIFY(!actions.isEmpty());
        for (const QAction *action : actions) {
            for (const QKeySequence &shortcut : action->shortcuts()) {
                // Works in both directions: an ordinary shortcut must be described, and one of a
                // special keyboard must not be.
                QCOMPARE(described.contains(shortcut), isOrdinaryKey(shortcut));
                QVERIFY2(!isOrdinaryKey(shortcut) || described.contains(shortcut),
                         qPrintable(action->objectName() + QLatin1String(": ") + shortcut.toString()
                                    + QLatin1String(" is not in the overview")));
            }
        }
    }

    void keysOfSpecialKeyboardsAreLeftOut_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("ordinary");
        QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z) << true;
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << true;
        // F12 is the last function key that counts as ordinary; F13 below is the first that does
        // not.
        QTest::newRow("F12") << QKeySequence(Qt::Key_F12) << true;
        QTest::newRow("Insert") << QKeySequence(Qt::Key_Insert) << true;
        QTest::newRow("Ctrl+Shift+Left")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left) << true;
        QTest::newRow("F13") << QKeySequence(Qt::Key_F13) << false;
        QTest::newRow("F14, undo on some keyboards") << QKeySequence(Qt::Key_F14) << false;
        // A modifier does not make a special key ordinary.
        QTest::newRow("Shift+F14") << QKeySequence(Qt::SHIFT | Qt::Key_F14) << false;
        QTest::newRow("the Undo key") << QKeySequence(Qt::Key_Undo) << false;
        QTest::newRow("the Redo key") << QKeySequence(Qt::Key_Redo) << false;
        // An empty sequence is not ordinary either, so it can never ask for a line.
        QTest::newRow("no key") << QKeySequence() << false;
    }
    void keysOfSpecialKeyboardsAreLeftOut()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, ordinary);
        QCOMPARE(isOrdinaryKey(keys), ordinary);
    }

    // A new action of the window has its line without a word of the
    // overview's code; a key that an earlier line names is not named again.
    void aNewActionHasItsLine()
    {
        auto *probe = new QAction(QStringLiteral("Probe der Übersicht"), m_form.get());
        // One shortcut for each case: a free one, F1, which an earlier line already names, and
        // F14, which is not ordinary. Just the first may remain in the probe's line.
        probe->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                             QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_F14)});
        // Being a child of the window is not enough: actions() lists an action only after
        // addAction().
        m_form->addAction(probe);
        const QList<KeyOverviewLine> lines = keyOverviewLines(*m_form);
        const auto line = std::find_if(lines.begin(), lines.end(), [](const KeyOverviewLine &line) {
            return line.description == QStringLiteral("Probe der Übersicht");
        });
        // Must come before line is dereferenced, as find_if returns end() when no description
        // matches.
        QVERIFY(line != lines.end());
        QCOMPARE(line->keys, QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
        QVERIFY(keyOverviewText(*m_form).contains(QStringLiteral("Strg+Umschalt+P")));
        // Deleting the action also takes it off the window. If a check above fails and returns
        // early, the window still owns the probe as its parent.
        delete probe;
    }

    void theOverviewShowsEachLineInGerman()
    {
        m_answerer->clickMessageBox(QMessageBox::Ok);
        QTest::keyClick(m_form->led(1), Qt::Key_F1);
        QCOMPARE(m_answerer->seen().size(), 1);
        const QString text = m_answerer->seen().first().text;
        // The dialog's text is HTML, so each description is escaped in the same way before it is
        // searched for.
        for (const KeyOverviewLine &line : keyOverviewLines(*m_form))
            QVERIFY2(text.contains(line.description.toHtmlEscaped()), qPrintable(line.description));
        for (const char *keys :
             {"Strg+S", "Strg+O", "Strg+Q", "F1", "Strg+I", "Strg+Pfeil links", "Strg+Pfeil rechts",
              "Strg+Pfeil hoch", "Strg+Pfeil runter", "Strg+Z", "Strg+Umschalt+Z", "Strg+Y",
              "Alt+Pfeil runter", "Pfeiltasten", "Leertaste", "Eingabetaste", "Strg+L",
              "Strg+Umschalt+A", "F2"})
            QVERIFY2(text.contains(QString::fromUtf8(keys)), keys);
        // The actions' own words, the verbs of undo and redo without a step.
        for (const char *words : {"Muster invertieren", "Eine Spalte nach links", "Rückgängig</td>",
                                  "Wiederherstellen</td>", "Live an Controller senden",
                                  "Bits zeigen", "Muster speichern", "Diese Übersicht"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        // Ctrl would be a key name left untranslated, F14 a special key that slipped in, and &amp;
        // an escaped ampersand, such as the shortcut marker of an action's text.
        for (const char *missing : {"Ctrl", "F14", "&amp;"})
            QVERIFY2(!text.contains(QLatin1String(missing)), missing);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class, for the test to link.
QTEST_MAIN(WindowKeysTest)
#include "tst_window_keys.moc"
