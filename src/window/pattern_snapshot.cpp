/*
 * Copies the pattern's state out of the window and writes chosen parts of it back.
 * partsThatDiffer() compares two snapshots field by field and gives its result in the form
 * restoreSnapshot() takes to choose what it sets.
 */
#include "pattern_snapshot.h"

#include <QPushButton>
#include <QStringListModel>

PatternSnapshot takeSnapshot(const Form1 &form)
{
    PatternSnapshot snapshot;
    snapshot.leds = form.ledStates();
    snapshot.entries = form.byteList()->stringList();
    snapshot.programLines = form.programLines();
    snapshot.programLinesShown = form.check121()->isChecked();
    return snapshot;
}

SnapshotParts partsThatDiffer(const PatternSnapshot &a, const PatternSnapshot &b)
{
    SnapshotParts parts;
    parts.leds = a.leds != b.leds;
    parts.entries = a.entries != b.entries;
    parts.programLines = a.programLines != b.programLines;
    parts.programLinesShown = a.programLinesShown != b.programLinesShown;
    return parts;
}

void restoreSnapshot(Form1 &form, const PatternSnapshot &snapshot, const SnapshotParts &parts)
{
    if (parts.leds)
        form.setLedStates(snapshot.leds);
    // The flag says that two snapshots differ, not that the window differs from this one, so the
    // list itself is compared too: setStringList() resets the model, and with it a view's
    // selection.
    if (parts.entries && form.byteList()->stringList() != snapshot.entries)
        form.byteList()->setStringList(snapshot.entries);
    if (parts.programLines && form.programLines() != snapshot.programLines)
        form.setProgramLines(snapshot.programLines);
    // Through the toggle's own handler, which shows or hides Text3.
    if (parts.programLinesShown)
        form.check121()->setChecked(snapshot.programLinesShown);
}
