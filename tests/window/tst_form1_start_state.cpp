// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as it opens: every control at its place with its caption,
// font and colours, the LED grid, the tab order and the first focus. Every
// check runs twice: on the window as it opens, and once "Bits zeigen" has
// been switched on, used and switched off again, which leaves it as it was.

#include "form1_fixture.h"

#include "window/common_dialog.h"
#include "window/led_bits_view.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QToolTip>

using namespace Form1Fixture;

namespace {

// The text a control shows, whatever its class. A failed qobject_cast gives null, so the first
// class that fits answers.
QString captionOf(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *line = qobject_cast<QLineEdit *>(control))
        return line->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(control))
        return text->toPlainText();
    // Controls without a text of their own, such as the list, end up here and match the empty
    // caption of List1 in controls_data().
    return QString();
}

// The part of the pixels that pass the test, from 0.0 for none to 1.0 for all. The image needs at
// least one pixel, as the count is divided by its area.
double share(const QImage &image, const std::function<bool(QRgb)> &test)
{
    int matches = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            matches += test(image.pixel(x, y)) ? 1 : 0;
    // The cast comes before the division, since dividing two integers would cut each share below 1
    // down to 0.
    return double(matches) / (image.width() * image.height());
}

// An exact match: pixels blended with red at the edge of a letter do not count, so the callers ask
// for a share well below 1.
bool isPureRed(QRgb pixel)
{
    return qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

} // namespace

// Each test runs on a new window for both global rows. init() reads the row and, for the second
// one, switches the bits view on and off before the test starts, so anything that view leaves
// behind fails the same checks that the untouched window passes.
class Form1StartStateTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Form1> m_form;

    // F2, an LED hovered and one focused, an entry of the list hovered, F2
    // again; the focus back where it starts.
    void showAndHideTheBits()
    {
        // The view is looked up by its object name. This helper returns void because a failing
        // QVERIFY leaves it by a plain return.
        auto *bits = m_form->findChild<LedBitsView *>(QStringLiteral("BitsView"));
        QVERIFY(bits);
        QTest::keyClick(m_form->led(1), Qt::Key_F2);
        QVERIFY(bits->isOn());
        // The event is built by hand and sent straight to the LED, so the result does not hang on
        // where the real mouse pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5),
                          m_form->led(57)->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(m_form->led(57), &enter);
        m_form->led(23)->setFocus();
        // LED 57 is under the mouse and LED 23 has the focus. The hovered one must win.
        QCOMPARE(bits->shownLed(), 57);
        // An item view gets its mouse events on its viewport, so the move goes there and not to
        // the list itself. No button is held, which makes it a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 5),
                         m_form->byteListBox()->viewport()->mapToGlobal(QPointF(10, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_form->byteListBox()->viewport(), &move);
        // The focus has to be back on LED 1 before the test starts, or focusStartsOnCheck1() would
        // fail in the second run.
        m_form->led(1)->setFocus();
        QTest::keyClick(m_form->led(1), Qt::Key_F2);
        QVERIFY(!bits->isOn());
        // LED 57 was told that the mouse came in, so it must also be told that it left. Otherwise
        // it would go into the test as still hovered.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_form->led(57), &leave);
    }

private slots:
    // Rows given here are global: Qt Test runs each test function once for each of them, and
    // combines them with the function's own rows.
    void initTestCase_data()
    {
        QTest::addColumn<bool>("afterBits");
        QTest::newRow("as it opens") << false;
        QTest::newRow("after Bits zeigen on and off") << true;
    }

    void init()
    {
        m_form = shownForm1();
        // The global row is read with a macro of its own, as QFETCH would look in the data of the
        // single test.
        QFETCH_GLOBAL(bool, afterBits);
        if (afterBits)
            showAndHideTheBits();
    }
    void cleanup() { m_form.reset(); }

    void window()
    {
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(m_form->size(), QSize(623, 473));
        QCOMPARE(m_form->palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(!m_form->windowIcon().isNull());
        const QImage shot = m_form->grab().toImage();
        // No control covers the corner at (2, 2), so this pixel shows what is really painted there
        // and not just what the palette says.
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(192, 192, 192));
    }

    // The captions are compared to the letter, double blanks included, as in "OPEN  COM". Text3
    // has a row too although it starts hidden: a hidden widget keeps its geometry.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<bool>("bold");
        // left, top, width, height in pixels: twips / 15.
        QTest::newRow("Check121") << "Check121" << QRect(8, 424, 177, 41)
                                  << "Programmzeilen für neues Muster aneigen" << 8.25 << true;
        QTest::newRow("Text3") << "Text3" << QRect(40, 56, 153, 225) << "" << 8.25 << false;
        QTest::newRow("Text2") << "Text2" << QRect(384, 440, 153, 19) << "C:\\LEDs\\" << 8.25
                               << true;
        QTest::newRow("Command7") << "Command7" << QRect(288, 424, 81, 41) << "Muster laden" << 8.25
                                  << true;
        QTest::newRow("Command6") << "Command6" << QRect(200, 424, 81, 41) << "Muster speichern"
                                  << 8.25 << true;
        QTest::newRow("Command5") << "Command5" << QRect(408, 376, 81, 41) << "CLOSE COM" << 8.25
                                  << true;
        QTest::newRow("Command4") << "Command4" << QRect(288, 376, 81, 41) << "OPEN  COM" << 8.25
                                  << true;
        QTest::newRow("Text1") << "Text1" << QRect(368, 384, 41, 25) << "3" << 12.0 << true;
        QTest::newRow("Command3") << "Command3" << QRect(496, 376, 81, 41)
                                  << "Muster an Controller übertragen" << 8.25 << true;
        QTest::newRow("Command2") << "Command2" << QRect(8, 376, 177, 33)
                                  << "Bytes und Muster löschen" << 8.25 << true;
        QTest::newRow("Command1") << "Command1" << QRect(200, 376, 81, 41)
                                  << "Werte für Muster  in Liste  übern." << 8.25 << true;
        QTest::newRow("List1") << "List1" << QRect(8, 32, 177, 329) << "" << 8.25 << false;
        QTest::newRow("Label3") << "Label3" << QRect(80, 8, 433, 17)
                                << "Mustergenerator für die Leuchtdioden der Velkor-Platine" << 9.75
                                << true;
        QTest::newRow("Label2") << "Label2" << QRect(384, 424, 153, 17) << "C:\\LEDs\\" << 8.25
                                << true;
        QTest::newRow("Label1") << "Label1" << QRect(288, 352, 145, 17) << "COM" << 8.25 << true;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(qreal, pointSize);
        QFETCH(bool, bold);
        // Looking for a plain QWidget lets one test serve buttons, labels, boxes and the list
        // alike.
        auto *control = m_form->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(captionOf(control), caption);
        // This is the family that was asked for, not the one that is drawn.
        // msSansSerifResolvesToAnInstalledFace() checks the latter.
        QCOMPARE(control->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(control->font().pointSizeF(), pointSize);
        QCOMPARE(control->font().bold(), bold);
    }

    void portStatusReadableInFullFromTheStart()
    {
        // The tooltip and the screen reader's description follow Label1's
        // text from the start, not only once a port has been opened.
        QCOMPARE(label1Texts(*m_form), QStringList(3, QStringLiteral("COM")));
    }

    // The other tests reach the controls partly by accessor and partly by object name, so both
    // ways must lead to the same widget. LEDs and commands count from 1, and the number of a
    // command is also its value in the enum.
    void accessorsReturnTheNamedControls()
    {
        for (int n = 1; n <= 120; ++n)
            QCOMPARE(m_form->led(n)->objectName(), QStringLiteral("Check%1").arg(n));
        for (int n = 1; n <= Form1::CommandCount; ++n)
            QCOMPARE(m_form->command(static_cast<Form1::Command>(n))->objectName(),
                     QStringLiteral("Command%1").arg(n));
        QCOMPARE(m_form->programLinesToggle()->objectName(), QStringLiteral("Check121"));
        QCOMPARE(m_form->portBox()->objectName(), QStringLiteral("Text1"));
        QCOMPARE(m_form->programLinesBox()->objectName(), QStringLiteral("Text3"));
        QCOMPARE(m_form->portStatusLabel()->objectName(), QStringLiteral("Label1"));
        QCOMPARE(m_form->lastFileLabel()->objectName(), QStringLiteral("Label2"));
        QCOMPARE(m_form->byteListBox()->objectName(), QStringLiteral("List1"));
        QCOMPARE(m_form->cmDialog1()->objectName(), QStringLiteral("CmDialog1"));
    }

    void msSansSerifResolvesToAnInstalledFace()
    {
        // QFont keeps the request, while QFontInfo tells which font is really used for it.
        const QFontInfo resolved(m_form->command(Form1::Command::TakeOver)->font());
        // Getting the requested name back would mean that no other font had taken its place.
        QVERIFY2(resolved.family() != QStringLiteral("MS Sans Serif"),
                 qPrintable(resolved.family()));
        // The check above holds on any machine. Which font steps in can be told just where
        // Liberation Sans is installed, so the rest is skipped elsewhere.
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
            QSKIP("Liberation Sans is not installed here");
        QCOMPARE(resolved.family(), QStringLiteral("Liberation Sans"));
        QVERIFY(resolved.bold());
    }

    // The LEDs stand 32 pixels apart both ways, starting at (200, 32). For LED 57 the column index
    // is 5 and the row index 6, so left is 200 + 5 * 32 = 360 and top is 32 + 6 * 32 = 224.
    void ledGrid_data()
    {
        QTest::addColumn<int>("led");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("LED 1") << 1 << QRect(200, 32, 25, 25);
        QTest::newRow("LED 10") << 10 << QRect(200, 320, 25, 25);
        QTest::newRow("LED 20") << 20 << QRect(232, 320, 25, 25);
        QTest::newRow("LED 21") << 21 << QRect(264, 32, 25, 25);
        QTest::newRow("LED 11") << 11 << QRect(232, 32, 25, 25);
        QTest::newRow("LED 57") << 57 << QRect(360, 224, 25, 25);
        QTest::newRow("LED 111") << 111 << QRect(552, 32, 25, 25);
        QTest::newRow("LED 120") << 120 << QRect(552, 320, 25, 25);
    }
    void ledGrid()
    {
        QFETCH(int, led);
        QFETCH(QRect, geometry);
        QPushButton *toggle = m_form->led(led);
        QCOMPARE(toggle->geometry(), geometry);
        QCOMPARE(toggle->text(), QString::number(led));
        QVERIFY(toggle->isCheckable());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(toggle->font().bold(), false);
        QCOMPARE(toggle->font().pointSizeF(), 8.25);
        // The first two columns, LEDs 1 to 20, have black captions of their own. The others follow
        // the application's palette, so their colour is not written out here.
        const QColor captionColour =
            led <= 20 ? QColor(Qt::black) : QApplication::palette().color(QPalette::ButtonText);
        QCOMPARE(toggle->palette().color(QPalette::ButtonText), captionColour);
    }

    void everyLedStartsOffAndIsRed()
    {
        for (int led = 1; led <= 120; ++led) {
            QPushButton *toggle = m_form->led(led);
            QVERIFY(!toggle->isChecked());
            const QImage face = toggle->grab().toImage();
            // More than half of the face must be red, which leaves room for the caption and the
            // border. The message names the LED, as the loop would not tell which one failed.
            QVERIFY2(share(face, isPureRed) > 0.5, qPrintable(toggle->objectName()));
        }
    }

    void aToggleThatIsOnLooksClearlyDifferent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("red");
        QTest::newRow("LED toggle") << "Check37" << true;
        QTest::newRow("black-text LED toggle") << "Check12" << true;
        QTest::newRow("program-lines toggle") << "Check121" << false;
    }
    void aToggleThatIsOnLooksClearlyDifferent()
    {
        QFETCH(QString, name);
        QFETCH(bool, red);
        auto *toggle = m_form->findChild<QPushButton *>(name);
        QVERIFY(toggle);
        // Both pictures come from the same button, the first before it is switched, so the
        // differences come from the checked state.
        const QImage off = toggle->grab().toImage();
        toggle->setChecked(true);
        const QImage on = toggle->grab().toImage();
        QCOMPARE(on.size(), off.size());
        int differing = 0;
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                differing += on.pixel(x, y) != off.pixel(x, y) ? 1 : 0;
        // More than a quarter of the pixels has to change. For an LED of 25 by 25 that is 625 / 4
        // = 156 in whole numbers, so at least 157, which a thin changed border would not reach.
        QVERIFY2(differing > on.width() * on.height() / 4,
                 qPrintable(QStringLiteral("only %1 pixels differ").arg(differing)));
        // The limit is lower than the 0.5 for an LED that is off, since the pressed look may take
        // part of the red away. The program-lines toggle is not red and is left out.
        if (red) // still a red LED, only pressed in
            QVERIFY(share(on, isPureRed) > 0.2);
    }

    void captionsFitTheirButtons_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Command1", "Command2", "Command3", "Command4", "Command5",
                                 "Command6", "Command7", "Check121"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void captionsFitTheirButtons()
    {
        QFETCH(QString, name);
        auto *button = m_form->findChild<QPushButton *>(name);
        QVERIFY(button);
        const QFontMetrics metrics(button->font());
        // Two pixels at the left and right and one at the top and bottom are kept free. For a
        // button of 81 by 41 this leaves 77 by 39.
        const QRect area = button->rect().adjusted(2, 1, -2, -1);
        // Wrapped at blanks only, every line within the button.
        const QRect needed =
            metrics.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, button->text());
        // A text that does not fit gives a rectangle larger than the area, so the size of the
        // overflow can be read from the message.
        QVERIFY2(area.contains(needed), qPrintable(QStringLiteral("needs %1x%2 in %3x%4")
                                                       .arg(needed.width())
                                                       .arg(needed.height())
                                                       .arg(area.width())
                                                       .arg(area.height())));
        // Wrapping at blanks cannot shorten a single word, so each one must fit the width by
        // itself. Empty parts are skipped because some captions contain double blanks.
        for (const QString &word : button->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(metrics.horizontalAdvance(word) <= area.width(), qPrintable(word));
    }

    void captionIsPaintedInsideTheButton()
    {
        // The caption's ink lies within the button and reaches at least two
        // lines: the long caption is wrapped, not cut off to one line.
        QPushButton *button = m_form->command(Form1::Command::Transmit);
        const QImage face = button->grab().toImage();
        int firstInkRow = -1;
        int lastInkRow = -1;
        // A margin of 4 pixels is left out on each side, so that dark lines of the border or a
        // focus mark are not taken for ink.
        for (int y = 4; y < face.height() - 4; ++y) {
            for (int x = 4; x < face.width() - 4; ++x) {
                // Just clearly dark pixels count as ink, which leaves out the face of the button
                // and the pale edges of the letters.
                if (qGray(face.pixel(x, y)) < 60) {
                    // The rows are read from top to bottom: the first hit is kept, while the last
                    // row is overwritten with each new one.
                    if (firstInkRow < 0)
                        firstInkRow = y;
                    lastInkRow = y;
                }
            }
        }
        // Without any ink the value is still -1 and the test stops here. A real row is at least 4.
        QVERIFY(firstInkRow > 0);
        // The ink of one line fits within the height of the font, so a larger distance means that
        // there are at least two lines.
        QVERIFY2(lastInkRow - firstInkRow > QFontMetrics(button->font()).height(),
                 "the caption should be wrapped onto more than one line");
    }

    // The title is measured as a single line and must fit the 433 pixels of its label, otherwise
    // its end would be cut off.
    void titleFitsItsLabel()
    {
        QLabel *title = m_form->titleLabel();
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->width());
    }

    void programLinesBoxStartsHiddenAndLiesOverTheList()
    {
        QVERIFY(m_form->programLinesBox()->isHidden());
        QVERIFY(m_form->programLinesBox()->toPlainText().isEmpty());
        QCOMPARE(m_form->programLinesBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m_form->programLinesBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The centre of Text3, about (116, 168), also lies inside List1, so it shows which of the
        // two is on top.
        const QPoint overlap = m_form->programLinesBox()->geometry().center();
        // childAt() passes over hidden widgets and returns the innermost visible one. Over a list
        // that is the viewport, hence the step up to its parent.
        QCOMPARE(m_form->childAt(overlap)->parentWidget(), m_form->byteListBox());
        // Text3 is shown directly, without its toggle, as just the stacking order is of interest
        // here.
        m_form->programLinesBox()->show();
        QWidget *top = m_form->childAt(overlap);
        // The hit may be the box itself or, as with the list, a widget inside it.
        QVERIFY(top == m_form->programLinesBox() || m_form->programLinesBox()->isAncestorOf(top));
    }

    void byteListStartsEmptyAndIsAListBox()
    {
        // The list has no rows until something is taken over, and the view must show this very
        // model and not one of its own.
        QCOMPARE(m_form->byteList()->rowCount(), 0);
        QCOMPARE(m_form->byteListBox()->model(), m_form->byteList());
        QVERIFY(m_form->byteListBox()->uniformItemSizes());
        QCOMPARE(m_form->byteListBox()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void programLinesToggleStartsOff()
    {
        QVERIFY(m_form->programLinesToggle()->isCheckable());
        QVERIFY(!m_form->programLinesToggle()->isChecked());
    }

    // Each LED tells a screen reader its place, and nothing in the window
    // has a tool tip but Label1, no mark or outline.
    void ledsTellTheirPlaceAndNothingIsMarked()
    {
        for (int n = 1; n <= 120; ++n) {
            QCOMPARE(
                m_form->led(n)->accessibleDescription(),
                QStringLiteral("Spalte %1, Reihe %2").arg((n - 1) / 10 + 1).arg((n - 1) % 10 + 1));
            // A tool tip left behind by the bits view would show up here in the second run.
            QVERIFY(m_form->led(n)->toolTip().isEmpty());
        }
        QVERIFY(!QToolTip::isVisible());
        QVERIFY(m_form->programLinesBox()->extraSelections().isEmpty());
        const QImage shot = m_form->grab().toImage();
        // Comparing with exactly 0.0 works because a single yellow pixel already makes the share
        // larger than zero.
        QCOMPARE(share(shot, [](QRgb pixel) { return QColor(pixel) == QColor(255, 255, 0); }), 0.0);
    }

    // The form's own focusWidget() remembers the chosen child even while the window is inactive,
    // so init() does not have to activate it.
    void focusStartsOnCheck1() { QCOMPARE(m_form->focusWidget(), m_form->led(1)); }

    void tabOrder()
    {
        m_form->programLinesBox()->show(); // only while shown does Text3 take part
        // The walk starts at Check1 without listing it, so the list begins with Check2 and ends
        // with Check1, which also proves that the order closes to a ring. That makes 119 LEDs and
        // 13 further stops.
        QStringList expected;
        for (int n = 2; n <= 120; ++n)
            expected << QStringLiteral("Check%1").arg(n);
        expected << QStringLiteral("List1") << QStringLiteral("Command1")
                 << QStringLiteral("Command2") << QStringLiteral("Command3")
                 << QStringLiteral("Text1") << QStringLiteral("Command4")
                 << QStringLiteral("Command5") << QStringLiteral("Command6")
                 << QStringLiteral("Command7") << QStringLiteral("Text2") << QStringLiteral("Text3")
                 << QStringLiteral("Check121") << QStringLiteral("Check1");
        // Walk the focus chain from Check1 as the Tab key does: only
        // visible controls that take focus by Tab.
        QStringList visited;
        QWidget *widget = m_form->led(1);
        // The length of the expected list ends the walk, as the focus chain itself is a ring
        // without an end.
        while (visited.size() < expected.size()) {
            // The chain also holds widgets at which Tab does not stop: those without the Tab
            // policy, hidden ones, those that pass their focus on to another and the form itself.
            // All of them are stepped over.
            do {
                widget = widget->nextInFocusChain();
            } while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(m_form.get())
                     || widget->focusProxy() || widget == m_form.get());
            visited << widget->objectName();
        }
        QCOMPARE(visited, expected);
    }

    // A label that took the focus would add a stop to the tab order and could draw the focus away
    // from a control when clicked.
    void labelsTakeNoFocus()
    {
        for (QLabel *label :
             {m_form->portStatusLabel(), m_form->lastFileLabel(), m_form->titleLabel()})
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    void resizingMovesNothing()
    {
        QList<QRect> before;
        // The controls are collected once, so that the positions in this list and in "before"
        // belong together. Inner widgets such as viewports are left out by asking for direct
        // children.
        const QList<QWidget *> controls =
            m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *control : controls)
            before << control->geometry();
        // One size above the window's 623 by 473 and one below it, since a layout or an anchor
        // could act in one direction alone. The events are processed after each so that any
        // delayed moves have happened before the comparison.
        m_form->resize(1000, 700);
        QCoreApplication::processEvents();
        m_form->resize(300, 200);
        QCoreApplication::processEvents();
        for (qsizetype i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
    }
};

QTEST_MAIN(Form1StartStateTest)
#include "tst_form1_start_state.moc"
