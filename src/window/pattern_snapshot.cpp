#include "pattern_snapshot.h"

#include <QPushButton>
#include <QStringListModel>

PatternSnapshot takeSnapshot(const Form1 &form)
{
    PatternSnapshot snapshot;
    for (int led = 1; led <= Leds::Count; ++led)
        snapshot.leds[static_cast<std::size_t>(led - 1)] = form.check(led)->isChecked();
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
    if (parts.leds) {
        for (int led = 1; led <= Leds::Count; ++led)
            form.check(led)->setChecked(snapshot.leds[static_cast<std::size_t>(led - 1)]);
    }
    if (parts.entries && form.byteList()->stringList() != snapshot.entries)
        form.byteList()->setStringList(snapshot.entries);
    if (parts.programLines && form.programLines() != snapshot.programLines)
        form.setProgramLines(snapshot.programLines);
    // Through the toggle's own handler, which shows or hides Text3.
    if (parts.programLinesShown)
        form.check121()->setChecked(snapshot.programLinesShown);
}
