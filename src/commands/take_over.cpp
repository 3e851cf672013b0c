// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/take_over.h"

#include "pattern/byte_list.h"
#include "pattern/program_lines.h"
#include "window/form1.h"

#include <QStringListModel>

void takeOver(Form1 &form)
{
    const Pattern pattern = form.ledStates();
    form.byteList()->setStringList(byteListEntries(pattern));
    form.setProgramLines(programLines(pattern));
}

void setGridFromEntries(Form1 &form)
{
    // The whole pattern is computed before the first toggle changes, so the
    // grid is never left half set.
    const Pattern pattern = patternFromEntries(form.byteList()->stringList());
    form.setLedStates(pattern);
    // The toggles now show exactly this pattern, so the program lines are
    // those a take-over of the grid would write.
    form.setProgramLines(programLines(pattern));
}
