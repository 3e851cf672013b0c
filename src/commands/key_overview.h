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

// Every key of the window, in the order the overview shows them. A new key
// of the window gets its line here.
QList<KeyOverviewLine> keyOverviewLines();

// A shortcut as the overview names it: "Strg+Umschalt+Z", "Strg+Pfeil links".
QString germanKeyText(const QKeySequence &keys);

// The overview as the message box shows it: a table of the lines.
QString keyOverviewText();

// F1: the overview in a message box over `window`.
void showKeyOverview(QWidget &window);
