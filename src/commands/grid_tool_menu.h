// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Form1;
class PatternHistory;
class QAction;

// Gives the window its grid tools: invert, shift by a column or a row,
// mirror, all on and all off. Each is an action of the window with its
// shortcut, and together they are the context menu of the LED grid. A tool
// switches the LED toggles only, as clicks do; the byte list changes only
// by the take-over. Each tool is one step of `history`, named as its entry.
// After the tools, "Als Quelltext kopieren" puts the grid on the clipboard
// as gridSourceCode() gives it. `moreEntries` follow in the menu, after a separator (a null entry
// among them is one more). Opening the menu ends a stroke over the LEDs.
void addGridTools(Form1 &form, PatternHistory &history, const QList<QAction *> &moreEntries);

// The grid as one frame in C, the header form of the source code: its bytes
// as the take-over computes them, the time a new frame of a sequence has,
// mode "Einmal", the arrays named after the file in Label2 ("muster" while
// it shows no file).
QByteArray gridSourceCode(const Form1 &form);
