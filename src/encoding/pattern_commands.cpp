#include "pattern_commands.h"

#include "byte_list.h"
#include "form1.h"
#include "program_lines.h"

#include <QStringListModel>

Pattern readGrid(const Form1 &form)
{
    return form.ledStates();
}

void writeGrid(Form1 &form, const Pattern &pattern)
{
    form.setLedStates(pattern);
}

void takeOver(Form1 &form)
{
    const Pattern pattern = readGrid(form);
    form.byteList()->setStringList(byteListEntries(pattern));
    form.setProgramLines(programLines(pattern));
}

void setGridFromEntries(Form1 &form)
{
    // The whole pattern is computed before the first toggle changes, so the
    // grid is never left half set.
    const Pattern pattern = patternFromEntries(form.byteList()->stringList());
    writeGrid(form, pattern);
    // The toggles now show exactly this pattern, so the program lines are
    // those a take-over of the grid would write.
    form.setProgramLines(programLines(pattern));
}
