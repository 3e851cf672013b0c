// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Editing the grid as users of such editors expect it: strokes of the mouse,
// the arrow keys, Return on a button, a visible focus mark and names for
// screen readers; all by real events on the window as the program builds it.

#include "form1_fixture.h"
#include "window/focus_mark.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace Form1Fixture;

namespace {

// The geometry is relative to the LED's parent and is used here as window coordinates, which holds
// while the LEDs are direct children of the form. LED 1 at (200, 32), 25 by 25, gives (212, 44).
QPoint centreOf(const Form1 &form, int led)
{
    return form.led(led)->geometry().center();
}

// Presses on the first LED of `path`, moves over the others in turn and
// releases on the last, through the window as the window system would.
void stroke(Form1 &form, const QList<int> &path)
{
    // The events go to the native window, not to one LED, so Qt itself picks the widget and, while
    // the button is held, keeps sending the moves to the one that was pressed. The handle exists
    // once the form has been shown.
    QWindow *window = form.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(form, path.first()));
    // A path of one LED leaves nothing to move over and becomes a plain press and release. An
    // empty path is not allowed, as first() needs an element.
    for (int led : path.mid(1))
        QTest::mouseMove(window, centreOf(form, led));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(form, path.last()));
}

// Qt reports a focus widget for the application only while one of its windows is active, so the
// checks on hasFocus() and QApplication::focusWidget() depend on this. A timeout just warns, and
// the tests go on.
void activate(Form1 &form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("Form1 did not become active");
}

} // namespace

// Each test function, and each of its data rows, works on a fresh window: init() builds and
// activates it and cleanup() destroys it. The tests send real key and mouse events and then
// compare which LEDs are on, where the focus is or what was painted, so no row depends on an
// earlier one.
class Form1EditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_form = shownForm1();
        activate(*m_form);
    }
    void cleanup() { m_form.reset(); }

    // LED numbers run down the columns, ten to a column, so 2 lies below 1 and 11 lies to the
    // right of 1. The lists are compared element by element, which is why "after" is written in
    // ascending order.
    void strokePaintsWithTheFirstLedsNewState_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("down column 1")
            << QList<int>{} << QList<int>{1, 2, 3, 4} << QList<int>{1, 2, 3, 4};
        // One quick move skips no LED on the way.
        QTest::newRow("LED 1 straight to LED 4")
            << QList<int>{} << QList<int>{1, 4} << QList<int>{1, 2, 3, 4};
        // LEDs 21, 11 and 1 are passed a second time on the way back and must stay on: a stroke
        // sets a state, it does not toggle at each visit.
        QTest::newRow("along row 1 and back")
            << QList<int>{} << QList<int>{1, 11, 21, 31, 21, 11, 1} << QList<int>{1, 11, 21, 31};
        // An LED already in the stroke's state keeps it.
        QTest::newRow("on LEDs met on the way")
            << QList<int>{12, 32} << QList<int>{2, 12, 22, 32} << QList<int>{2, 12, 22, 32};
        // LED 5 is on, so the press switches it off and the stroke paints "off": 15 and 25 go out,
        // 35 was off already, and 100 stays on as it is not on the path.
        QTest::newRow("starting on an LED that is on paints off")
            << QList<int>{5, 15, 25, 100} << QList<int>{5, 15, 25, 35} << QList<int>{100};
        // The straight line from (212, 44) to (244, 76) passes between LED 2 and LED 11 through
        // the gap, so neither of them may be painted.
        QTest::newRow("diagonal") << QList<int>{} << QList<int>{1, 12, 23} << QList<int>{1, 12, 23};
    }
    void strokePaintsWithTheFirstLedsNewState()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, path);
        QFETCH(QList<int>, after);
        for (int led : before)
            m_form->led(led)->setChecked(true);
        // The LEDs of "before" are set by now, because the state of the first LED at the press
        // decides what the whole stroke paints.
        stroke(*m_form, path);
        QCOMPARE(ledsOn(*m_form), after);
        // The release may come over another LED than the press, and even then the first one must
        // not stay pressed in.
        QVERIFY(!m_form->led(path.first())->isDown());
        QVERIFY(entries(*m_form).isEmpty()); // only the take-over fills the list
    }

    void strokeOffTheGridAndBack()
    {
        // Up over the title and back, into the gap below LED 1, and the
        // release above the grid: only LEDs are painted, the stroke ends.
        QWindow *window = m_form->windowHandle();
        // Same column as LED 1 at the height of the title, which is about (212, 16): inside the
        // window, but on no LED.
        const QPoint above(centreOf(*m_form, 1).x(), m_form->titleLabel()->geometry().center().y());
        QTest::mousePress(window, Qt::LeftButton, {}, centreOf(*m_form, 1));
        QTest::mouseMove(window, above);
        // LED 1 ends at y = 56 and LED 2 starts at y = 64. The centre of LED 1 is at 44, so 16
        // more is 60, inside the gap.
        QTest::mouseMove(window, centreOf(*m_form, 1) + QPoint(0, 16)); // between 1 and 2
        QTest::mouseRelease(window, Qt::LeftButton, {}, above);
        QCOMPARE(ledsOn(*m_form), (QList<int>{1}));
        QVERIFY(!m_form->led(1)->isDown());
        QTest::mouseMove(window, centreOf(*m_form, 4)); // no button held: no stroke
        QCOMPARE(ledsOn(*m_form), (QList<int>{1}));
    }

    void clickStaysAClick_data()
    {
        QTest::addColumn<bool>("wasOn");
        QTest::addColumn<QPoint>("jitter");
        QTest::newRow("off to on") << false << QPoint();
        QTest::newRow("on to off") << true << QPoint();
        // An LED is 25 pixels wide and high, so 6 to the right and 5 up from the centre is still
        // on it.
        QTest::newRow("moving a little on the LED") << false << QPoint(6, -5);
    }
    void clickStaysAClick()
    {
        QFETCH(bool, wasOn);
        QFETCH(QPoint, jitter);
        QPushButton *led = m_form->led(57);
        led->setChecked(wasOn);
        // The spies start after setChecked(), otherwise the "on to off" row would count the
        // preparation as a toggle too.
        QSignalSpy clicked(led, &QAbstractButton::clicked);
        QSignalSpy toggled(led, &QAbstractButton::toggled);
        QWindow *window = m_form->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, centreOf(*m_form, 57));
        QCOMPARE(led->isChecked(), !wasOn); // at once, on the press
        QTest::mouseMove(window, centreOf(*m_form, 57) + jitter);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(*m_form, 57) + jitter);
        QCOMPARE(led->isChecked(), !wasOn);
        // One toggle for press and release together: the press has switched the LED, and the
        // release must not switch it back or a second time. The click still has to come once, with
        // the new state as its argument.
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toBool(), !wasOn);
        QCOMPARE(ledsOn(*m_form), wasOn ? QList<int>{} : QList<int>{57});
        QCOMPARE(m_form->focusWidget(), led);
    }

    // Right and Left change the number by 10, Down and Up by 1. At an edge the focus stays put:
    // below 10 there is no row, although 11 would be the next number, and 115 + 10 would lie
    // beyond 120.
    void arrowsFollowTheBoard_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("LED 5 Right: next column") << 5 << int(Qt::Key_Right) << 15;
        QTest::newRow("LED 5 Down: next row") << 5 << int(Qt::Key_Down) << 6;
        QTest::newRow("LED 5 Up") << 5 << int(Qt::Key_Up) << 4;
        QTest::newRow("LED 57 Left") << 57 << int(Qt::Key_Left) << 47;
        QTest::newRow("left edge") << 5 << int(Qt::Key_Left) << 5;
        QTest::newRow("top edge") << 21 << int(Qt::Key_Up) << 21;
        QTest::newRow("bottom edge") << 10 << int(Qt::Key_Down) << 10;
        QTest::newRow("bottom edge, not the next column") << 20 << int(Qt::Key_Down) << 20;
        QTest::newRow("right edge") << 115 << int(Qt::Key_Right) << 115;
        QTest::newRow("corner") << 120 << int(Qt::Key_Right) << 120;
    }
    void arrowsFollowTheBoard()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        m_form->led(from)->setFocus();
        QTest::keyClick(m_form->led(from), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), m_form->led(to));
        // Moving the focus must leave the pattern alone, so no LED may have been switched by an
        // arrow key.
        QVERIFY(ledsOn(*m_form).isEmpty());
    }

    void arrowsWalkTheWholeColumnAndRow()
    {
        m_form->led(1)->setFocus();
        // Each key goes to whatever has the focus by then, so the steps build on one another:
        // eleven times 10 leads from 1 to 111, and nine times 1 from there to 120.
        for (int i = 0; i < 11; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), m_form->led(111));
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), m_form->led(120));
        // Space still toggles the LED that has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(ledsOn(*m_form), (QList<int>{120}));
    }

    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("Return on Command1") << "Command1" << int(Qt::Key_Return);
        QTest::newRow("Enter on Command1") << "Command1" << int(Qt::Key_Enter);
        QTest::newRow("Return on Command2") << "Command2" << int(Qt::Key_Return);
        QTest::newRow("Return on Check121") << "Check121" << int(Qt::Key_Return);
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        // The two LEDs give Command1 something to put in the list, " 1" and " 2" as its first
        // entries, and Command2 something to clear.
        clickLeds(*m_form, {1, 10});
        auto *target = m_form->findChild<QPushButton *>(button);
        QVERIFY(target);
        target->setFocus();
        QSignalSpy clicked(target, &QAbstractButton::clicked);
        // The Enter key of the number pad arrives with the keypad modifier on a real keyboard, so
        // the simulated key carries it as well.
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCOMPARE(clicked.size(), 1);
        // One click alone would not prove that the button did its work, so the effect of each
        // button is checked too, chosen by its name.
        if (button == QLatin1String("Command1"))
            QCOMPARE(entries(*m_form).mid(0, 2),
                     (QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")}));
        if (button == QLatin1String("Command2"))
            QVERIFY(ledsOn(*m_form).isEmpty());
        if (button == QLatin1String("Check121"))
            QVERIFY(m_form->programLinesBox()->isVisible());
    }

    // Pure red has a relative luminance of 0.2126, so white on it gives 1.05 / 0.2626, about
    // 3.998. The last row, at 1.17, is far below the 3:1 that focusMarkStandsOut() asks for.
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("alike") << QColor(255, 0, 0) << QColor(255, 0, 0) << 1.0;
        QTest::newRow("white on red") << QColor(Qt::white) << QColor(255, 0, 0) << 3.998;
        QTest::newRow("the old mark on red") << QColor(231, 17, 24) << QColor(255, 0, 0) << 1.17;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(FocusMark::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(FocusMark::contrastRatio(a, b))));
        // The order of the two colours must not matter, as callers do not know which one is the
        // lighter.
        QCOMPARE(FocusMark::contrastRatio(b, a), FocusMark::contrastRatio(a, b));
    }

    void focusMarkStandsOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("on");
        QTest::newRow("LED off") << "Check57" << false;
        QTest::newRow("LED on") << "Check57" << true;
        QTest::newRow("black-text LED on") << "Check12" << true;
        QTest::newRow("push button") << "Command1" << false;
        QTest::newRow("program-lines toggle on") << "Check121" << true;
    }
    void focusMarkStandsOut()
    {
        QFETCH(QString, name);
        QFETCH(bool, on);
        auto *button = m_form->findChild<QPushButton *>(name);
        QVERIFY(button);
        // The state is set before both pictures, so that they differ by the focus alone. On
        // Command1, which is not checkable, the call has no effect.
        button->setChecked(on);
        m_form->byteListBox()->setFocus();
        const QImage plain = button->grab().toImage();
        button->setFocus();
        QVERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        // The loop below reads both pictures at the same coordinates, which needs equal sizes.
        QCOMPARE(focused.size(), plain.size());
        // The mark: pixels that changed with the focus and stand out at
        // least 3:1 against what was there before. They must make at
        // least a closed frame round the caption.
        int marked = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (FocusMark::contrastRatio(QColor(focused.pixel(x, y)), QColor(plain.pixel(x, y)))
                    >= 3.0)
                    ++marked;
        // The perimeter of a rectangle 4 pixels inside each edge. An LED of 25 by 25 needs 2 * 17
        // + 2 * 17 = 68 marked pixels.
        const int frame = 2 * (plain.width() - 8) + 2 * (plain.height() - 8);
        QVERIFY2(marked >= frame,
                 qPrintable(
                     QStringLiteral("%1 marked pixels, a frame needs %2").arg(marked).arg(frame)));
        // Without the focus the button looks as it did.
        m_form->byteListBox()->setFocus();
        QCOMPARE(button->grab().toImage(), plain);
    }

    void screenReaderNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("List1") << "List1"
                               << "Byteliste";
        QTest::newRow("Text1") << "Text1"
                               << "Schnittstelle";
        QTest::newRow("Text2") << "Text2"
                               << "Musterordner";
        QTest::newRow("Text3") << "Text3"
                               << "Programmzeilen";
        QTest::newRow("a button keeps its caption") << "Command2"
                                                    << "Bytes und Muster löschen";
        QTest::newRow("an LED is read by its number") << "Check57"
                                                      << "57";
    }
    void screenReaderNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        auto *widget = m_form->findChild<QWidget *>(control);
        QVERIFY(widget);
        // The interface belongs to Qt's accessibility cache, so the test must not delete it.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void everyLedTellsItsPlaceAndState()
    {
        m_form->led(57)->setChecked(true);
        for (int led = 1; led <= Leds::Count; ++led) {
            QAccessibleInterface *accessible =
                QAccessible::queryAccessibleInterface(m_form->led(led));
            QVERIFY(accessible);
            // Counted from zero, the tens give the column and the units the row. LED 57 gives 56 /
            // 10 + 1 = 6 and 56 % 10 + 1 = 7, so "Spalte 6, Reihe 7".
            const QString place = QStringLiteral("Spalte %1, Reihe %2")
                                      .arg((led - 1) / 10 + 1)
                                      .arg((led - 1) % 10 + 1);
            QCOMPARE(accessible->text(QAccessible::Description), place);
            QVERIFY(accessible->state().checkable);
            // The state is a bit field, and the cast gives both sides of the comparison the same
            // type.
            QCOMPARE(bool(accessible->state().checked), led == 57);
        }
        // The loop computes its expectation, so one text is also written out in full to guard the
        // formula itself.
        QAccessibleInterface *led111 = QAccessible::queryAccessibleInterface(m_form->led(111));
        QCOMPARE(led111->text(QAccessible::Description), QStringLiteral("Spalte 12, Reihe 1"));
    }

private:
    std::unique_ptr<Form1> m_form;
};

QTEST_MAIN(Form1EditingTest)
#include "tst_form1_editing.moc"
