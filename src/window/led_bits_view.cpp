// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/led_bits_view.h"

#include "pattern/led_bits.h"
#include "window/bounded_entry_delegate.h"
#include "window/form1.h"
#include "window/led_toggle.h"
#include "window/text_box_keys.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

namespace {

// Shows how the LEDs, the byte list and the program lines belong together while the action is
// checked. setOn() puts an event filter on the LED toggles and the list's viewport. Pointer and
// focus events then choose one LED, which show() stores in m_shownLed before it brings the tool
// tip, the marked list row and the marked program line into step with it. The other way round, the
// list row under the pointer outlines its LEDs. When the list or the text changes, the marks are
// worked out again from m_shownLed.
BoundedEntryDelegate *delegateOf(const QListView &list)
{
    return qobject_cast<BoundedEntryDelegate *>(list.itemDelegate());
}

// The line of column `column` in the program lines: the first that begins
// "Leds(c)", wherever the user has moved it; -1 where there is none.
int programLineOf(const QPlainTextEdit &box, int column)
{
    // The closing bracket belongs to the search text: without it, column 1 would also match
    // "Leds(10)" to "Leds(12)".
    const QString start = QStringLiteral("Leds(%1)").arg(column);
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed().startsWith(start))
            return block.blockNumber();
    }
    return -1;
}

} // namespace

LedBitsView::LedBitsView(Form1 &form)
    : QObject(&form)
    , m_form(form)
    , m_list(form.byteListBox())
    , m_lines(form.programLinesBox())
{
    for (int n = 1; n <= Leds::Count; ++n)
        m_leds[static_cast<std::size_t>(n - 1)] = form.led(n);
    setObjectName(QStringLiteral("BitsView"));
    m_action = new QAction(QStringLiteral("Bits zeigen"), &form);
    m_action->setObjectName(QStringLiteral("showBits"));
    m_action->setToolTip(
        QStringLiteral("Bits zeigen: welches Bit welches Eintrags der Byteliste jede LED ist"));
    m_action->setCheckable(true);
    m_action->setShortcut(QKeySequence(Qt::Key_F2));
    TextBoxKeys::actWhereverTheFocusIs(*m_action);
    form.addAction(m_action);
    connect(m_action, &QAction::toggled, this, &LedBitsView::setOn);
    // The window says so before its controls go: a focus or a pointer
    // leaving them on the way changes nothing.
    connect(&form, &QObject::destroyed, this, [this] { m_windowGoing = true; });

    // The marks follow the byte list and the program lines as they change.
    connect(form.byteList(), &QAbstractItemModel::modelReset, this, [this] {
        if (m_on)
            markEntry(m_shownLed ? ledBit(m_shownLed).entry : 0);
    });
    // Marking sets only extra selections, which leave the text as it is, so this does not set
    // itself off again.
    connect(form.programLinesBox(), &QPlainTextEdit::textChanged, this, [this] {
        if (m_on)
            markProgramLine();
    });
}

// Touches nothing but the tool tip: as a child of the window this object may go after the controls
// it points to.
LedBitsView::~LedBitsView()
{
    if (m_on && m_shownLed != 0)
        QToolTip::hideText();
}

void LedBitsView::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    // Keeps the action in step when the call did not come from it. Its toggled signal calls
    // setOn() again, which returns at once because m_on is already set.
    if (m_action->isChecked() != on)
        m_action->setChecked(on);
    QWidget *list = m_list->viewport();
    if (on) {
        // Kept in LED order, element n - 1 for LED n, so that switching off can give each toggle
        // its own description back.
        m_descriptions.clear();
        for (int n = 1; n <= Leds::Count; ++n) {
            LedToggle *toggle = led(n);
            m_descriptions << toggle->accessibleDescription();
            toggle->setAccessibleDescription(ledBitText(n));
            toggle->installEventFilter(this);
        }
        // Without tracking, the viewport gets mouse moves only while a button is held. The former
        // setting is put back when the view is switched off.
        m_listTracked = list->hasMouseTracking();
        list->setMouseTracking(true);
        list->installEventFilter(this);
        // A pointer already resting on an LED sends no new Enter event, so its LED is looked up
        // once here.
        m_hoveredLed = 0;
        for (int n = 1; n <= Leds::Count; ++n) {
            if (led(n)->underMouse())
                m_hoveredLed = n;
        }
        showNow();
        return;
    }
    list->removeEventFilter(this);
    list->setMouseTracking(m_listTracked);
    for (int n = 1; n <= Leds::Count; ++n) {
        LedToggle *toggle = led(n);
        toggle->removeEventFilter(this);
        toggle->setAccessibleDescription(m_descriptions.value(n - 1));
    }
    m_descriptions.clear();
    // With the filters gone no Leave event would clear this any more.
    m_hoveredLed = 0;
    show(0, false);
    outlineEntry(-1);
}

LedToggle *LedBitsView::led(int n) const
{
    return m_leds[static_cast<std::size_t>(n - 1)];
}

// Gives 0 when the focus is on another kind of control, on none, or on an LED of another window.
int LedBitsView::focusedLed() const
{
    auto *led = qobject_cast<LedToggle *>(QApplication::focusWidget());
    return led && led->window() == &m_form ? led->ledNumber() : 0;
}

// The LED under the pointer before the one with the focus.
void LedBitsView::showNow()
{
    show(m_hoveredLed ? m_hoveredLed : focusedLed(), true);
}

void LedBitsView::show(int led, bool showTip)
{
    // m_shownLed must be set before the calls below, since showTip() and markProgramLine() read
    // it. LED 0 stands for none and clears the tip and both marks; an LED with showTip false
    // leaves the tip as it is.
    const int before = m_shownLed;
    m_shownLed = led;
    if (led == 0 && before != 0)
        QToolTip::hideText();
    else if (led != 0 && showTip)
        this->showTip();
    markEntry(led ? ledBit(led).entry : 0);
    markProgramLine();
}

void LedBitsView::showTip()
{
    LedToggle *toggle = led(m_shownLed);
    // Below the LED, so that it leaves the LED in sight; for the pointer
    // kept while it stays within the LED, for the focus wherever the
    // pointer is.
    const QRect area = m_shownLed == m_hoveredLed ? toggle->rect() : QRect();
    QToolTip::showText(toggle->mapToGlobal(QPoint(0, toggle->height() + 2)), ledBitText(m_shownLed),
                       toggle, area);
}

void LedBitsView::showTipLater()
{
    // A tool tip goes at every change of the focus, this one's included:
    // it is shown once the change is over.
    const int led = m_shownLed;
    // By the time the queued call runs, the view may be off or another LED shown; the captured
    // number tells. If the focus has moved from LED 5 to LED 6, the call for 5 does nothing.
    QMetaObject::invokeMethod(
        this,
        [this, led] {
            if (m_on && led != 0 && m_shownLed == led)
                showTip();
        },
        Qt::QueuedConnection);
}

// Entries count from 1 and rows from 0: entry 5 marks row 4, and entry 0 gives row -1, which
// removes the mark.
void LedBitsView::markEntry(int entry)
{
    BoundedEntryDelegate *delegate = delegateOf(*m_list);
    if (!delegate)
        return;
    const int row = entry - 1;
    if (delegate->markedRow() == row)
        return;
    delegate->setMarkedRow(row);
    m_list->viewport()->update();
}

// Looks the line up afresh at each call, because typing can move or remove it. If the column has
// no line, an earlier mark is taken away.
void LedBitsView::markProgramLine()
{
    QPlainTextEdit *box = m_lines;
    const int line = m_shownLed ? programLineOf(*box, ledBit(m_shownLed).column) : -1;
    if (line < 0) {
        if (!box->extraSelections().isEmpty())
            box->setExtraSelections({});
        return;
    }
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(box->document()->findBlockByNumber(line));
    mark.format.setBackground(QColor(255, 255, 160));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    box->setExtraSelections({mark});
}

void LedBitsView::outlineEntry(int row)
{
    // With 12 columns, rows 0 to 23 become entries 1 to 24. Any other row, such as the -1 of a
    // pointer beside the entries, becomes 0 and removes the outlines.
    const int entry = row >= 0 && row < 2 * Leds::ColumnCount ? row + 1 : 0;
    if (entry == m_outlinedEntry)
        return;
    m_outlinedEntry = entry;
    for (int n = 1; n <= Leds::Count; ++n)
        led(n)->setOutlined(entry != 0 && ledBit(n).entry == entry);
}

// markEntry() does not compare the row with the list's length, so a marked row past the last one
// counts as no mark here.
int LedBitsView::markedEntry() const
{
    const BoundedEntryDelegate *delegate = delegateOf(*m_list);
    if (!delegate || delegate->markedRow() < 0
        || delegate->markedRow() >= m_list->model()->rowCount())
        return 0;
    return delegate->markedRow() + 1;
}

int LedBitsView::markedProgramLine() const
{
    const QList<QTextEdit::ExtraSelection> marks = m_lines->extraSelections();
    return marks.isEmpty() ? -1 : marks.first().cursor.blockNumber();
}

QList<int> LedBitsView::outlinedLeds() const
{
    QList<int> leds;
    for (int n = 1; n <= Leds::Count; ++n) {
        if (led(n)->isOutlined())
            leds << n;
    }
    return leds;
}

// Only watches: it returns false on every path, so the controls still handle their events
// themselves.
bool LedBitsView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_windowGoing)
        return false;
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
            outlineEntry(m_list->indexAt(point).row());
        } else if (event->type() == QEvent::Leave) {
            outlineEntry(-1);
        }
        return false;
    }
    auto *led = qobject_cast<LedToggle *>(watched);
    if (!led)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_hoveredLed = led->ledNumber();
        showNow();
        break;
    case QEvent::Leave:
        // Only the LED that counts as hovered may clear the state; a Leave that arrives after
        // another LED's Enter changes nothing. Afterwards the LED with the focus, if there is one,
        // takes over.
        if (m_hoveredLed == led->ledNumber()) {
            m_hoveredLed = 0;
            const int focused = focusedLed();
            show(focused, focused != 0);
        }
        break;
    case QEvent::FocusIn:
        // While the pointer is on an LED, changes of focus leave the display alone.
        if (!m_hoveredLed) {
            show(led->ledNumber(), false);
            showTipLater();
        }
        break;
    case QEvent::FocusOut:
        if (!m_hoveredLed) {
            // Where the focus went is not yet known here; an LED that takes
            // it shows itself on its FocusIn.
            show(0, false);
        }
        break;
    default:
        break;
    }
    return false;
}
