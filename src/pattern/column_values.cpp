// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/column_values.h"

namespace {

// Column and row go unchecked, so callers must keep to 1 to 12 and 1 to 10; column 3, row 3 is LED
// 23, element 22.
bool isOn(const Pattern &pattern, int column, int row)
{
    return pattern[static_cast<std::size_t>(Leds::number(column, row) - 1)];
}

void setLed(Pattern &pattern, int column, int row, bool on)
{
    pattern[static_cast<std::size_t>(Leds::number(column, row) - 1)] = on;
}

} // namespace

ColumnValues columnValues(const Pattern &pattern, int column)
{
    ColumnValues values;
    for (int row = 1; row <= 8; ++row) {
        if (isOn(pattern, column, row))
            values.low |= 1 << (row - 1);
    }
    // Row 9 starts again at bit 0: with rows 1 and 10 lit, low is 1, high is 2 and word() 513.
    for (int row = 9; row <= Leds::RowCount; ++row) {
        if (isOn(pattern, column, row))
            values.high |= 1 << (row - 9);
    }
    return values;
}

void setColumn(Pattern &pattern, int column, int low, int high)
{
    // Off is written as well as on, so nothing of the column's former state stays.
    for (int row = 1; row <= 8; ++row)
        setLed(pattern, column, row, (low >> (row - 1)) & 1);
    for (int row = 9; row <= Leds::RowCount; ++row)
        setLed(pattern, column, row, (high >> (row - 9)) & 1);
}
