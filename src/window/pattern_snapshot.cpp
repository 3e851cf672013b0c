#include "pattern_snapshot.h"

#include <QPushButton>
#include <QStringListModel>

PatternSnapshot takeSnapshot(const Form1 &form)
{
    PatternSnapshot snapshot;
    for (int led = 1; led <= Form1::LedToggleCount; ++led)
        snapshot.leds[static_cast<std::size_t>(led - 1)] = form.check(led)->isChecked();
    snapshot.entries = form.byteList()->stringList();
    snapshot.programLines = form.programLines();
    snapshot.programLinesShown = form.check121()->isChecked();
    return snapshot;
}

void restoreSnapshot(Form1 &form, const PatternSnapshot &snapshot, bool withProgramLinesToggle)
{
    for (int led = 1; led <= Form1::LedToggleCount; ++led)
        form.check(led)->setChecked(snapshot.leds[static_cast<std::size_t>(led - 1)]);
    if (form.byteList()->stringList() != snapshot.entries)
        form.byteList()->setStringList(snapshot.entries);
    if (form.programLines() != snapshot.programLines)
        form.setProgramLines(snapshot.programLines);
    // Through the toggle's own handler, which shows or hides Text3.
    if (withProgramLinesToggle)
        form.check121()->setChecked(snapshot.programLinesShown);
}
