// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "commands/take_over.h"
#include "pattern/column_values.h"
#include "window/form1.h"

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

    // Copies everything out of the form at once, so a state taken before a command keeps its
    // values while the command changes the window.
    explicit WindowState(const Form1 &form)
        : entries(form.byteList()->stringList())
        , grid(form.ledStates())
        , programLines(form.programLines())
        , label2(form.lastFileLabel()->text())
    {
    }
    bool operator==(const WindowState &other) const
    {
        return entries == other.entries && grid == other.grid
               && programLines == other.programLines && label2 == other.label2;
    }
};

namespace QTest {
// QCOMPARE picks this specialisation to print both sides of a mismatch. It must return a new[]
// buffer, which the inner toString() supplies.
template<>
inline char *toString(const WindowState &state)
{
    // The grid is compared but not printed: if both sides read alike, look there first.
    return QTest::toString(QStringLiteral("entries %1, program lines %2, Label2 %3")
                               .arg(state.entries.join(QLatin1Char('|')), state.programLines,
                                    state.label2));
}
} // namespace QTest
