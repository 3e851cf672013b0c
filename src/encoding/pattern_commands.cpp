#include "pattern_commands.h"

#include "byte_list.h"
#include "form1.h"
#include "program_lines.h"

#include <QPushButton>
#include <QStringListModel>

Pattern readGrid(const Form1 &form)
{
    Pattern pattern{};
    for (int led = 1; led <= Leds::Count; ++led)
        pattern[static_cast<std::size_t>(led - 1)] = form.check(led)->isChecked();
    return pattern;
}

void writeGrid(Form1 &form, const Pattern &pattern)
{
    for (int led = 1; led <= Leds::Count; ++led)
        form.check(led)->setChecked(pattern[static_cast<std::size_t>(led - 1)]);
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
