// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/entry_list.h"
#include "pattern/led_numbering.h"

#include <QString>
#include <QStringList>

#include <bitset>

class PatternDocument;

// What a pattern document holds at one moment: the grid, the entries of the
// byte list, the program lines exactly as they stand (typing included), the
// file named in Label2, and whether the program lines are shown. Files on
// disk and the port are not part of it.
struct PatternSnapshot
{
    // Bit n - 1 is LED n: 16 bytes instead of 120 flags in every step.
    std::bitset<Leds::Count> leds;
    EntryList entries;
    QString programLines;
    QString lastFile;
    bool programLinesShown = false;

    // The same pattern, byte list, lines and Label2, whether or not the
    // lines are shown.
    bool sameContents(const PatternSnapshot &other) const
    {
        return leds == other.leds && entries == other.entries && programLines == other.programLines
               && lastFile == other.lastFile;
    }
};

PatternSnapshot takeSnapshot(const PatternDocument &document);

// Sets the grid, the entries, the program lines and Label2's text of the
// document to `snapshot`; each part signals only when it changes, so that a
// text box showing an unchanged part keeps its own typing history. Whether
// the lines are shown is left to the caller.
void restoreSnapshot(PatternDocument &document, const PatternSnapshot &snapshot);

// About how many bytes of the heap a text takes, the allocator's share
// included.
qsizetype heapBytes(const QString &text);
