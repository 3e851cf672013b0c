// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// "Bits zeigen" (F2, the grid's menu): the text of an LED under the pointer
// or with the focus, in a tool tip and as its description, its entry framed
// in the byte list, its column's line marked in the program lines, the LEDs
// of an entry of the list outlined; and nothing of it while it is off.

#include "form1_fixture.h"

#include "window/bounded_entry_delegate.h"
#include "window/led_bits_view.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

using namespace Form1Fixture;

namespace {

// The event is sent straight to the widget and the real pointer stays where it is. sendEvent()
// returns once the event has been handled, so a test can check the result on its next line.
void enter(QWidget *widget, QPoint at)
{
    QEnterEvent event(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// For tests that don't care where on the widget the pointer enters: it takes the centre.
void enter(QWidget *widget)
{
    enter(widget, widget->rect().center());
}

// Ends the hover begun with enter(). Nothing else does so here, so a test that goes on with other
// LEDs has to call it itself.
void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A move of the pointer without a button over `widget`.
void moveOver(QWidget *widget, QPoint at)
{
    // With no button held, QApplication hands such a move only to a widget that has mouse tracking
    // on. Where tracking is off, this call therefore has no effect on the widget.
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Counts exact matches only: a pixel blended with its neighbours by antialiasing is left out. The
// tests thus compare with a lower bound, or with 0 where the colour must not occur.
int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    return count;
}

// Empty while no tip is in sight, so a test can poll it with QTRY_COMPARE until the expected text
// is there.
QString shownTip()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// Each test function, and each row of its data, gets a new window from init(), so no switch, focus
// or mark carries over. Only the tool tip is shared by the whole application; cleanup() takes care
// of it.
class LedBitsViewTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Form1> m_form;
    // Found inside the form and deleted with it: this pointer and the next are valid only from
    // init() until cleanup() resets m_form.
    LedBitsView *m_bits = nullptr;
    QAction *m_action = nullptr;

    // The grid taken over and the program lines shown: the list has its 24
    // entries and Text3 its twelve lines.
    void fillListAndLines()
    {
        // A failing check in this helper leaves only the helper, and the calling test goes on. The
        // toggle is clicked once, so a second click on it in a test hides the program lines again.
        clickLeds(*m_form, {3, 57});
        click(m_form->command(Form1::Command::TakeOver));
        click(m_form->programLinesToggle());
        QCOMPARE(m_form->byteList()->rowCount(), 24);
        QVERIFY(m_form->programLinesBox()->isVisible());
    }

    // F2 toggles, so this may be called only while the bits are off; a second call would switch
    // them off and fail the check.
    void switchOn()
    {
        QTest::keyClick(m_form->led(1), Qt::Key_F2);
        QVERIFY(m_bits->isOn());
    }

    // grab() has the viewport paint itself and copies nothing from the screen, so the picture
    // doesn't depend on what lies over the list.
    QImage listShot() const { return m_form->byteListBox()->viewport()->grab().toImage(); }

private slots:
    void init()
    {
        // The old form is already gone here. If one of the checks below fails, Qt Test skips the
        // test function, so the tests may use both pointers without checking them.
        m_form = shownForm1();
        m_bits = m_form->findChild<LedBitsView *>(QStringLiteral("BitsView"));
        m_action = m_form->findChild<QAction *>(QStringLiteral("showBits"));
        QVERIFY(m_bits);
        QVERIFY(m_action);
    }
    // The tip doesn't belong to the form, so resetting the form alone could leave it visible for
    // the next test, and some tests check that there is none.
    void cleanup()
    {
        // A tool tip goes a moment after it is told to.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        m_form.reset();
    }

    void theActionIsCheckableOnF2AndOffAtStart()
    {
        QCOMPARE(m_action->text(), QStringLiteral("Bits zeigen"));
        QVERIFY(m_action->isCheckable());
        QVERIFY(!m_action->isChecked());
        QCOMPARE(m_action->shortcut(), QKeySequence(Qt::Key_F2));
        // A QAction's shortcut works only once the action has been added to a widget; being a
        // child of the form is not enough.
        QVERIFY(m_form->actions().contains(m_action));
        QVERIFY(!m_bits->isOn());
    }

    void whileOffHoverAndFocusChangeNothing()
    {
        fillListAndLines();
        // The pictures are taken before the pointer and the focus move. Focus goes to LED 58 and
        // not to 57, as a focus mark would change the picture of 57 compared below.
        const QImage led = m_form->led(57)->grab().toImage();
        const QImage list = listShot();
        const QImage lines = m_form->programLinesBox()->grab().toImage();
        enter(m_form->led(57));
        m_form->led(58)->setFocus();
        moveOver(m_form->byteListBox()->viewport(), QPoint(10, 5));
        QVERIFY(!QToolTip::isVisible());
        QCOMPARE(m_form->led(57)->accessibleDescription(), QStringLiteral("Spalte 6, Reihe 7"));
        // LEDs and entries count from 1, so 0 stands for none. Program lines count from 0, and
        // there -1 stands for none.
        QCOMPARE(m_bits->shownLed(), 0);
        QCOMPARE(m_bits->markedEntry(), 0);
        QCOMPARE(m_bits->outlinedLeds(), QList<int>());
        QVERIFY(m_form->programLinesBox()->extraSelections().isEmpty());
        QCOMPARE(m_form->led(57)->grab().toImage(), led);
        QCOMPARE(listShot(), list);
        QCOMPARE(m_form->programLinesBox()->grab().toImage(), lines);
    }

    void f2SwitchesWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        // The row's name is also the object name by which the test finds the widget, so it must
        // match exactly.
        for (const char *name : {"Check57", "List1", "Text1", "Text2", "Text3", "Command1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void f2SwitchesWhereverTheFocusIs()
    {
        click(m_form->programLinesToggle()); // shows Text3
        auto *widget = m_form->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(widget);
        // The text boxes handle keys themselves; the rows for them show that F2 still gets to the
        // action while they have the focus.
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F2);
        QVERIFY(m_bits->isOn());
        QVERIFY(m_action->isChecked());
        QTest::keyClick(widget, Qt::Key_F2);
        QVERIFY(!m_bits->isOn());
        QVERIFY(!m_action->isChecked());
    }

    void theGridMenuSwitchesIt()
    {
        // Sent to the native window, since Qt makes the context menu event from the right click
        // there; a click sent to the widget would open no menu. The point is in the coordinates of
        // the LED's parent, so it fits only while that parent starts at the window's corner.
        QTest::mouseClick(m_form->windowHandle(), Qt::RightButton, {},
                          m_form->led(64)->geometry().center());
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The menu holds the same QAction object that F2 triggers, so both ways share one checked
        // state.
        QVERIFY(menu->actions().contains(m_action));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(m_action).center());
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(m_bits->isOn());
    }

    void theTextOfAnLed_data()
    {
        QTest::addColumn<int>("led");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("entry");
        const struct
        {
            // The cases sit at the edges of the bytes. LED 120 is column 119 / 10 + 1 = 12 and row
            // 119 % 10 + 1 = 10. Rows 9 and 10 go to the high byte, so it has entry 2 * 12 = 24,
            // bit 10 - 9 = 1 and value 2. LED 8 is the last in its low byte: bit 7, value 128.
            int led;
            const char *text;
            int entry;
        } leds[] = {
            {1, "LED 1: Spalte 1, Reihe 1 – Eintrag 1 (Spalte 1, niedriges Byte), Bit 0, Wert 1",
             1},
            {8, "LED 8: Spalte 1, Reihe 8 – Eintrag 1 (Spalte 1, niedriges Byte), Bit 7, Wert 128",
             1},
            {9, "LED 9: Spalte 1, Reihe 9 – Eintrag 2 (Spalte 1, hohes Byte), Bit 0, Wert 1", 2},
            {10, "LED 10: Spalte 1, Reihe 10 – Eintrag 2 (Spalte 1, hohes Byte), Bit 1, Wert 2", 2},
            {111,
             "LED 111: Spalte 12, Reihe 1 – Eintrag 23 (Spalte 12, niedriges Byte), Bit 0, Wert 1",
             23},
            {120,
             "LED 120: Spalte 12, Reihe 10 – Eintrag 24 (Spalte 12, hohes Byte), Bit 1, Wert 2",
             24},
        };
        for (const auto &led : leds) {
            // Six LEDs in three ways make 18 rows. The text is read as UTF-8 because of its dash.
            for (const char *how : {"hover", "setFocus", "key"})
                QTest::addRow("LED %d by %s", led.led, how)
                    << led.led << QString::fromLatin1(how) << QString::fromUtf8(led.text)
                    << led.entry;
        }
    }
    void theTextOfAnLed()
    {
        QFETCH(int, led);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(int, entry);
        fillListAndLines();
        switchOn();
        LedToggle *toggle = m_form->led(led);
        if (how == QLatin1String("hover")) {
            enter(toggle);
        } else if (how == QLatin1String("setFocus")) {
            toggle->setFocus(Qt::OtherFocusReason);
        } else {
            // Tab from the LED before, or the up arrow from LED 2; the key is
            // released where the focus has gone, as a keyboard's is.
            LedToggle *from = m_form->led(led == 1 ? 2 : led - 1);
            from->setFocus();
            // LED 1 has no LED before it to tab from, so it is reached from LED 2 with the up
            // arrow. LED 111, for one, is reached by Tab from LED 110.
            const Qt::Key key = led == 1 ? Qt::Key_Up : Qt::Key_Tab;
            QTest::keyPress(from, key);
            QCOMPARE(QApplication::focusWidget(), toggle);
            QTest::keyRelease(toggle, key);
        }
        QCOMPARE(m_bits->shownLed(), led);
        // The tip may come up a little later, so it is polled; the other values are expected at
        // once.
        QTRY_COMPARE(shownTip(), text);
        QCOMPARE(toggle->accessibleDescription(), text);
        QCOMPARE(m_bits->markedEntry(), entry);
        // The column's line, "Leds(c) = …".
        const int line = m_bits->markedProgramLine();
        // Stops at -1, before the number is used to look up a text block.
        QVERIFY(line >= 0);
        QVERIFY(m_form->programLinesBox()->document()->findBlockByNumber(line).text().startsWith(
            QStringLiteral("Leds(%1) = ").arg(Leds::columnOf(led))));
        QVERIFY(m_form->byteListBox()->selectionModel()->selectedIndexes().isEmpty());
    }

    void thePointerGoesBeforeTheFocus()
    {
        fillListAndLines();
        switchOn();
        m_form->led(30)->setFocus();
        QCOMPARE(m_bits->shownLed(), 30);
        enter(m_form->led(75));
        QCOMPARE(m_bits->shownLed(), 75);
        QVERIFY(shownTip().startsWith(QStringLiteral("LED 75: ")));
        m_form->led(31)->setFocus(); // the pointer still over LED 75
        QCOMPARE(m_bits->shownLed(), 75);
        // Falls back to the LED that has the focus now, 31, and not to 30, which had it when the
        // pointer came.
        leave(m_form->led(75));
        QCOMPARE(m_bits->shownLed(), 31);
        QTRY_VERIFY(shownTip().startsWith(QStringLiteral("LED 31: ")));
        // LED 31 is column 4, row 1, so it is in the low byte: entry 2 * 4 - 1 = 7.
        QCOMPARE(m_bits->markedEntry(), 7);
        m_form->portBox()->setFocus();
        QCOMPARE(m_bits->shownLed(), 0);
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(m_bits->markedEntry(), 0);
        QCOMPARE(m_bits->markedProgramLine(), -1);
    }

    // The frame is painted by the list's delegate over the entry's row, and
    // only where the list has that entry; the selection stays the user's.
    void theEntryIsFramedInTheList()
    {
        switchOn();
        enter(m_form->led(57));             // entry 11
        QCOMPARE(m_bits->markedEntry(), 0); // the list is empty
        QCOMPARE(pixelsOf(listShot(), BoundedEntryDelegate::markColour()), 0);
        // Ends this hover, so that the next enter() on LED 57 begins a new one with the list
        // filled.
        leave(m_form->led(57));

        fillListAndLines();
        QListView *list = m_form->byteListBox();
        // Makes row 2 current, away from the framed row 10, so that a mark which moved the
        // selection would be noticed.
        list->setCurrentIndex(m_form->byteList()->index(2));
        const QImage before = listShot();
        enter(m_form->led(57));
        QCOMPARE(m_bits->markedEntry(), 11);
        const QImage marked = listShot();
        // Rows count from 0, so entry 11 is row 10. Its rectangle is compared with pixel positions
        // in the picture, which agree at a device pixel ratio of 1.
        const QRect row = list->visualRect(m_form->byteList()->index(10));
        QVERIFY(row.isValid());
        int inRow = 0;
        int elsewhere = 0;
        for (int y = 0; y < marked.height(); ++y) {
            for (int x = 0; x < marked.width(); ++x) {
                if (QColor(marked.pixel(x, y)) == BoundedEntryDelegate::markColour())
                    ++(row.contains(x, y) ? inRow : elsewhere);
            }
        }
        // A frame round the row has about twice its width plus twice its height in pixels, so a
        // single line across the row would not pass.
        QVERIFY2(inRow > row.width(), qPrintable(QString::number(inRow)));
        QCOMPARE(elsewhere, 0);
        QCOMPARE(list->currentIndex().row(), 2);
        leave(m_form->led(57));
        QCOMPARE(listShot(), before);
    }

    // An extra selection of the box: its text and cursor stay as they are.
    void theColumnsLineIsMarkedInTheProgramLines()
    {
        fillListAndLines();
        QPlainTextEdit *box = m_form->programLinesBox();
        const QString text = box->toPlainText();
        const int cursor = box->textCursor().position();
        switchOn();
        enter(m_form->led(57)); // column 6
        // Column 6 is the sixth line, which is block 5 counted from 0.
        QCOMPARE(m_bits->markedProgramLine(), 5);
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(box->textCursor().position(), cursor);
        // Pixels of the letters have other colours and don't count, so this asks only for a fair
        // patch of the background.
        QVERIFY(pixelsOf(box->viewport()->grab().toImage(), QColor(255, 255, 160)) > 100);

        // The user moves the line: the mark follows it.
        QTextCursor edit(box->document()->findBlockByNumber(0));
        // A cursor of its own changes the document, not the box's cursor. The new empty line
        // pushes column 6 from block 5 to block 6, while the pointer is still over LED 57.
        edit.insertText(QStringLiteral("\n"));
        QCOMPARE(m_bits->markedProgramLine(), 6);
        // No such line: no mark.
        box->setPlainText(QStringLiteral("Leds(1) = 0"));
        QCOMPARE(m_bits->markedProgramLine(), -1);
    }

    void anEntryOfTheListOutlinesItsLeds_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QList<int>>("leds");
        // Column c begins at LED 10 * (c - 1) + 1. Its odd entry has the first eight LEDs and its
        // even entry the last two: entry 23 is column 12 with LEDs 111 to 118, and entry 24 has
        // 119 and 120.
        QTest::newRow("entry 1") << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("entry 2") << 2 << QList<int>{9, 10};
        QTest::newRow("entry 11") << 11 << QList<int>{51, 52, 53, 54, 55, 56, 57, 58};
        QTest::newRow("entry 23") << 23 << QList<int>{111, 112, 113, 114, 115, 116, 117, 118};
        QTest::newRow("entry 24") << 24 << QList<int>{119, 120};
    }
    void anEntryOfTheListOutlinesItsLeds()
    {
        QFETCH(int, entry);
        QFETCH(QList<int>, leds);
        fillListAndLines();
        m_form->programLinesToggle()->click(); // the list in sight again
        switchOn();
        QListView *list = m_form->byteListBox();
        // A row outside the visible part, as entry 24 may be, would put the centre used below
        // outside the viewport.
        list->scrollTo(m_form->byteList()->index(entry - 1));
        const QImage plain = m_form->led(leds.first())->grab().toImage();
        QCOMPARE(pixelsOf(plain, LedToggle::outlineColour()), 0);
        // An item view gets its mouse events through its viewport, so the move, and the leave
        // below, go there.
        moveOver(list->viewport(), list->visualRect(m_form->byteList()->index(entry - 1)).center());
        QCOMPARE(m_bits->outlinedLeds(), leds);
        const QImage outlined = m_form->led(leds.first())->grab().toImage();
        QVERIFY(pixelsOf(outlined, LedToggle::outlineColour()) > 4 * 20);
        leave(list->viewport());
        QCOMPARE(m_bits->outlinedLeds(), QList<int>());
        QCOMPARE(m_form->led(leds.first())->grab().toImage(), plain);
    }

    void switchingOffTakesEverythingAway()
    {
        fillListAndLines();
        QList<QImage> before;
        // These show all the marks on LEDs: 1 will have the focus, 57 the pointer, and 57 and 58
        // the outline of entry 11.
        for (int n : {1, 57, 58})
            before << m_form->led(n)->grab().toImage();
        // The pointer over entry 11 as it will be below: the list's own
        // hover shade is the same before and after.
        const QPoint entry11 =
            m_form->byteListBox()->visualRect(m_form->byteList()->index(10)).center();
        moveOver(m_form->byteListBox()->viewport(), entry11);
        const QImage list = listShot();
        const QImage lines = m_form->programLinesBox()->grab().toImage();
        // Following the pointer over the list needs mouse tracking on its viewport, so its state
        // is kept to check that it comes back.
        const bool tracked = m_form->byteListBox()->viewport()->hasMouseTracking();

        switchOn();
        m_form->led(1)->setFocus();
        enter(m_form->led(57));
        moveOver(m_form->byteListBox()->viewport(), entry11);
        QVERIFY(QToolTip::isVisible());
        // Entry 11 has LEDs 51 to 58. Tip, focus and outline are now all in use, so switching off
        // has each of them to clear.
        QCOMPARE(m_bits->outlinedLeds().size(), 8);

        QTest::keyClick(m_form->led(1), Qt::Key_F2);
        QVERIFY(!m_bits->isOn());
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(m_bits->shownLed(), 0);
        QCOMPARE(m_bits->markedEntry(), 0);
        QCOMPARE(m_bits->outlinedLeds(), QList<int>());
        QVERIFY(m_form->programLinesBox()->extraSelections().isEmpty());
        QCOMPARE(m_form->byteListBox()->viewport()->hasMouseTracking(), tracked);
        // Goes through all LEDs, not just the ones touched, so a bit text left on any of them is
        // found.
        for (int n = 1; n <= Leds::Count; ++n)
            QCOMPARE(
                m_form->led(n)->accessibleDescription(),
                QStringLiteral("Spalte %1, Reihe %2").arg(Leds::columnOf(n)).arg(Leds::rowOf(n)));
        // LED 1 still has the focus and could be painted with its mark, so the focus has to move
        // before the pictures are compared.
        m_form->programLinesToggle()->setFocus(); // where the focus was
        int i = 0;
        for (int n : {1, 57, 58})
            QCOMPARE(m_form->led(n)->grab().toImage(), before[i++]);
        QCOMPARE(listShot(), list);
        QCOMPARE(m_form->programLinesBox()->grab().toImage(), lines);

        // Hovering and the focus show nothing again.
        enter(m_form->led(58));
        // Both ways of choosing an LED are tried again, as either could still be connected after
        // switching off.
        m_form->led(2)->setFocus();
        QVERIFY(!QToolTip::isVisible());
        QCOMPARE(m_bits->shownLed(), 0);
    }
};

// Makes main() with the QApplication that widgets need. The class with Q_OBJECT is in this .cpp,
// so its moc output has to be included below it.
QTEST_MAIN(LedBitsViewTest)
#include "tst_led_bits_view.moc"
