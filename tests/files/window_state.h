#pragma once

#include "column_values.h"
#include "form1.h"
#include "pattern_commands.h"

#include <QLabel>
#include <QStringList>
#include <QStringListModel>
#include <QTest>

// Everything the save and the load command may change, to compare before
// and after.
struct WindowState
{
    QStringList entries;
    Pattern grid{};
    QString programLines;
    QString label2;

    explicit WindowState(const Form1 &form)
        : entries(form.byteList()->stringList())
        , grid(readGrid(form))
        , programLines(form.programLines())
        , label2(form.label2()->text())
    {
    }
    bool operator==(const WindowState &other) const
    {
        return entries == other.entries && grid == other.grid
               && programLines == other.programLines && label2 == other.label2;
    }
};

namespace QTest {
template<>
inline char *toString(const WindowState &state)
{
    return QTest::toString(QStringLiteral("entries %1, program lines %2, Label2 %3")
                               .arg(state.entries.join(QLatin1Char('|')), state.programLines,
                                    state.label2));
}
} // namespace QTest
