// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "form1_fixture.h"
#include "pattern/column_values.h"
#include "window/form1.h"

#include <QLabel>
#include <QStringList>
#include <QStringListModel>
#include <QTest>

// What the window holds of a pattern, to compare before and after a
// command, an undo or a redo: everything the save and the load command may
// change, and every part of an undo step but the program-lines toggle.
struct WindowState
{
    QStringList entries;
    Pattern grid{};
    QString programLines;
    QString label2;

    explicit WindowState(const Form1 &form)
        : entries(form.document().entries().toStringList())
        , grid(form.ledStates())
        , programLines(form.programLines())
        , label2(form.lastFileLabel()->text())
    {}
    bool operator==(const WindowState &other) const
    {
        return entries == other.entries && grid == other.grid && programLines == other.programLines
               && label2 == other.label2;
    }
};

namespace QTest {
template<> inline char *toString(const WindowState &state)
{
    QStringList leds;
    for (int n = 1; n <= Leds::Count; ++n) {
        if (state.grid[static_cast<std::size_t>(n - 1)])
            leds << QString::number(n);
    }
    return QTest::toString(QStringLiteral("LEDs {%1}, entries %2, program lines %3, Label2 %4")
                               .arg(leds.join(QLatin1Char(',')),
                                    state.entries.join(QLatin1Char('|')).left(200),
                                    state.programLines.left(60), state.label2));
}
} // namespace QTest
