// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class Form1;
class LedToggle;
class QAction;
class QListView;
class QPlainTextEdit;

// "Bits zeigen": which bit of which byte-list entry each LED is, shown in
// the window while the checkable action (F2, in the grid's context menu)
// is on. Off at start; while off the window is left exactly as it is.
//
// While on, the LED under the pointer, or else the one with the keyboard
// focus, is the shown LED: its text ("LED 23: Spalte 3, Reihe 3 – Eintrag 5
// (Spalte 3, niedriges Byte), Bit 2, Wert 4") stands in a tool tip at the
// LED, its entry is framed in the byte list (when the list has it) and its
// column's line "Leds(c) = …" is marked in the program lines. Every LED's
// accessible description is its text. The entry of the byte list under the
// pointer outlines the LEDs of its bits. Switching it off takes all of it
// away again: the tool tip, the marks, the outlines, and the LEDs get their
// own descriptions back.
class LedBitsView : public QObject
{
    Q_OBJECT

public:
    explicit LedBitsView(Form1 &form);
    ~LedBitsView() override;

    // "Bits zeigen", F2, checkable; an action of the window, whose keys act
    // wherever the focus is.
    QAction *action() const { return m_action; }

    bool isOn() const { return m_on; }
    void setOn(bool on);

    // The LED whose bit is shown; 0 for none.
    int shownLed() const { return m_shownLed; }
    // The entry (counted from 1) framed in the byte list; 0 for none.
    int markedEntry() const;
    // The block (counted from 0) marked in the program lines; -1 for none.
    int markedProgramLine() const;
    // The LEDs outlined for the entry under the pointer, in order.
    QList<int> outlinedLeds() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(int led, bool showTip);
    void showTip();
    void showTipLater();
    void showNow();
    void markEntry(int entry);
    void markProgramLine();
    void outlineEntry(int row);
    int focusedLed() const;
    LedToggle *led(int n) const;

    Form1 &m_form;
    // The window's controls, held here so that nothing asks the window
    // itself for them.
    QPointer<QListView> m_list;
    QPointer<QPlainTextEdit> m_lines;
    std::array<LedToggle *, Leds::Count> m_leds{};
    QAction *m_action = nullptr;
    bool m_on = false;
    bool m_windowGoing = false;
    int m_hoveredLed = 0;
    int m_shownLed = 0;
    int m_outlinedEntry = 0;
    bool m_listTracked = false;    // the list's viewport tracked the mouse before
    QList<QString> m_descriptions; // the LEDs' own, while on
};
