// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QWidget;

// One line of the key overview (F1): the keys and what they do, in German.
// `keys` holds the shortcuts the line describes, where they are shortcuts
// of the window; `keyText` names keys that are none (the arrow keys of the
// grid, Space) and is otherwise made from `keys`.
struct KeyOverviewLine
{
    QList<QKeySequence> keys;
    QString keyText;
    QString description;
};

// The keys of redo: Qt's standard keys, and Ctrl+Y besides wherever it is
// not one of them.
QList<QKeySequence> redoKeys();

// Every key of `window`, in the order the overview shows them: the keys of
// the grid and the focus, then each action of the window that has a
// shortcut, with its keys and its tool tip (its text, unless the tool tip
// says more or, for undo and redo, names the verb without the step), in
// the order the actions were
// added, then the keys of the port box and of the window "Ablauf". Each key
// is named once, and keys that Qt adds for keyboards with keys of their
// own (F14 for undo, the Undo key) are left out.
QList<KeyOverviewLine> keyOverviewLines(const QWidget &window);

// Whether a key is on an ordinary PC keyboard: F1 to F12, letters,
// digits, arrows and the other keys of the main block.
bool isOrdinaryKey(const QKeySequence &keys);

// A shortcut as the overview names it: "Strg+Umschalt+Z", "Strg+Pfeil links".
QString germanKeyText(const QKeySequence &keys);

// The overview as the message box shows it: a table of the lines.
QString keyOverviewText(const QWidget &window);

// F1: the overview in a message box over `window`.
void showKeyOverview(QWidget &window);
