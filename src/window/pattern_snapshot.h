#pragma once

#include "form1.h"

#include <QString>
#include <QStringList>

#include <array>

// What the window holds of a pattern at one moment: the LED toggles, the
// entries of the byte list and the program lines, and whether the program
// lines are shown. Files on disk and the port are not part of it.
struct PatternSnapshot
{
    Leds::States leds{};
    QStringList entries;
    QString programLines;
    bool programLinesShown = false;

    friend bool operator==(const PatternSnapshot &a, const PatternSnapshot &b)
    {
        return a.leds == b.leds && a.programLinesShown == b.programLinesShown
            && a.entries == b.entries && a.programLines == b.programLines;
    }
    friend bool operator!=(const PatternSnapshot &a, const PatternSnapshot &b)
    {
        return !(a == b);
    }
};

PatternSnapshot takeSnapshot(const Form1 &form);

// The parts of the window that differ between two snapshots.
struct SnapshotParts
{
    bool leds = false;
    bool entries = false;
    bool programLines = false;
    bool programLinesShown = false;
};
SnapshotParts partsThatDiffer(const PatternSnapshot &a, const PatternSnapshot &b);

// Sets `parts` of the window to `snapshot`; the other parts stay as the
// user has left them since (the typing in Text3, the program-lines toggle).
// Controls that already hold their part are left untouched, so that a text
// box keeps its own typing history.
void restoreSnapshot(Form1 &form, const PatternSnapshot &snapshot, const SnapshotParts &parts);
