// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A stroke over the LEDs cut short by the grid menu, on a real X display:
// the left button held on an LED, a right click opens the menu, which takes
// the mouse grab, Escape closes it, and the button is released elsewhere.
// The release never reaches the LED; the stroke must still be one step, and
// every later click and command a step of its own. The mouse and the keys
// are xdotool's, so the window system delivers them as it does a user's.

#include "form1_fixture.h"
#include "x_display_test.h"
#include "x_input.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Form1Fixture;

class CutStrokeOnXTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_UNLESS_ON_PRIVATE_X_DISPLAY();
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    void init()
    {
        m_form = shownForm1();
        m_form->move(60, 40);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_undo = m_form->findChild<QAction *>(QStringLiteral("undo"));
        QVERIFY(m_undo);
    }
    void cleanup() { m_form.reset(); }

    void theMenuEndsTheStrokeAndTheHistoryGoesOn_data()
    {
        QTest::addColumn<bool>("releaseOverAnEntry");
        QTest::newRow("menu closed by Escape") << false;
        QTest::newRow("released over a menu entry") << true;
    }
    void theMenuEndsTheStrokeAndTheHistoryGoesOn()
    {
        QFETCH(bool, releaseOverAnEntry);
        pointAt(6);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        QTRY_VERIFY(m_form->led(6)->isChecked());
        pointAt(16);
        QTRY_VERIFY(m_form->led(16)->isChecked());

        xdotool({QStringLiteral("click"), QStringLiteral("3")});
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (releaseOverAnEntry) {
            // "Alle LEDs aus": released there, the menu runs it.
            QAction *allOff = m_form->findChild<QAction *>(QStringLiteral("allOff"));
            QVERIFY(allOff);
            const QPoint entry = menu->mapToGlobal(menu->actionGeometry(allOff).center());
            xdotool({QStringLiteral("mousemove"), QString::number(entry.x()),
                     QString::number(entry.y())});
            QTest::qWait(100);
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_VERIFY(ledsOn(*m_form).isEmpty());
            pointAt(30); // the pointer back over the window
        } else {
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            QTRY_VERIFY(!QApplication::activePopupWidget());
            pointAt(26);
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
            QTest::qWait(100);
            // Nothing was painted after the menu opened.
            QCOMPARE(ledsOn(*m_form), (QList<int>{6, 16}));
        }

        // A click on LED 7 is a step of its own, and so is the stroke.
        clickAt(7);
        QTRY_VERIFY(m_form->led(7)->isChecked());
        undoByKey();
        QTRY_VERIFY(!m_form->led(7)->isChecked());
        if (releaseOverAnEntry) {
            QVERIFY(ledsOn(*m_form).isEmpty());
            undoByKey(); // the tool
            QTRY_COMPARE(ledsOn(*m_form), (QList<int>{6, 16}));
        } else {
            QCOMPARE(ledsOn(*m_form), (QList<int>{6, 16}));
        }
        undoByKey(); // the stroke
        QTRY_VERIFY(ledsOn(*m_form).isEmpty());
        QVERIFY(!m_undo->isEnabled());

        // A clear after it can be undone as well.
        clickAt(40);
        QTRY_VERIFY(m_form->led(40)->isChecked());
        clickOn(m_form->command(Form1::Command::Clear)
                    ->mapToGlobal(m_form->command(Form1::Command::Clear)->rect().center()));
        QTRY_VERIFY(ledsOn(*m_form).isEmpty());
        undoByKey();
        QTRY_COMPARE(ledsOn(*m_form), (QList<int>{40}));
    }

private:
    void xdotool(const QStringList &arguments)
    {
        QString error;
        QVERIFY2(runXdotool(arguments, &error), qPrintable(error));
        // Let the window system's events arrive.
        QTest::qWait(30);
    }
    void pointAt(int led)
    {
        const QPoint where = m_form->led(led)->mapToGlobal(m_form->led(led)->rect().center());
        xdotool(
            {QStringLiteral("mousemove"), QString::number(where.x()), QString::number(where.y())});
    }
    void clickOn(QPoint where)
    {
        xdotool(
            {QStringLiteral("mousemove"), QString::number(where.x()), QString::number(where.y())});
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    void clickAt(int led)
    {
        pointAt(led);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    void undoByKey()
    {
        // The clicked LED has the focus: the keys are the grid's.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")});
    }

    QTemporaryDir m_home;
    std::unique_ptr<Form1> m_form;
    QAction *m_undo = nullptr;
};

QTEST_MAIN(CutStrokeOnXTest)
#include "tst_cut_stroke_on_x.moc"
