// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/form1.h"

#include <QString>
#include <QStringList>

#include <bitset>

// What the window holds of a pattern at one moment: the LED toggles, the
// entries of the byte list, the program lines exactly as they stand (typing
// included), the file named in Label2, and whether the program lines are
// shown. Files on disk and the port are not part of it.
struct PatternSnapshot
{
    // Bit n - 1 is LED n: 16 bytes instead of 120 flags in every step.
    std::bitset<Leds::Count> leds;
    QStringList entries;
    QString programLines;
    QString lastFile;
    bool programLinesShown = false;

    // The same pattern, byte list, lines and Label2, whether or not the
    // lines are shown.
    bool sameContents(const PatternSnapshot &other) const
    {
        return leds == other.leds && entries == other.entries
            && programLines == other.programLines && lastFile == other.lastFile;
    }
};

PatternSnapshot takeSnapshot(const Form1 &form);

// Sets the LEDs, the byte list, the program lines and Label2 of the window
// to `snapshot`. Controls that already hold their part are left untouched,
// so that a text box keeps its own typing history. Whether the lines are
// shown is left to the caller.
void restoreSnapshot(Form1 &form, const PatternSnapshot &snapshot);

// About how many bytes of the heap the texts take: the list's array, each
// entry's characters and the allocator's share of every block.
qsizetype heapBytes(const QStringList &entries);
qsizetype heapBytes(const QString &text);
