// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/program_lines.h"

#include "pattern/number_text.h"

// Joins one line per column, its word taken from columnValues; numberText supplies the blank after
// the equals sign, so LED 1 alone gives "Leds(1) = 1" first.
QString programLines(const Pattern &pattern)
{
    QString lines;
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        if (column > 1)
            lines += QLatin1String("\r\n");
        lines += QStringLiteral("Leds(%1) =").arg(column);
        lines += numberText(columnValues(pattern, column).word());
    }
    return lines;
}
