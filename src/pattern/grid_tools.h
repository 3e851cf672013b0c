// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/column_values.h"

// Tools that rework a whole pattern at once. Each returns the new pattern
// and leaves its argument alone. Columns and rows are those of the board:
// "left" is towards column 1, "up" towards row 1.
namespace GridTools {

// Every LED that was on is off and every LED that was off is on.
Pattern inverted(const Pattern &pattern);

// The pattern moved by one column or one row. LEDs pushed over the edge
// are dropped; the column or row that comes in is off.
Pattern shiftedLeft(const Pattern &pattern);
Pattern shiftedRight(const Pattern &pattern);
Pattern shiftedUp(const Pattern &pattern);
Pattern shiftedDown(const Pattern &pattern);

// Column c changes places with column 13 - c.
Pattern mirroredLeftRight(const Pattern &pattern);
// Row r changes places with row 11 - r.
Pattern mirroredTopBottom(const Pattern &pattern);

Pattern allOn(const Pattern &pattern);
Pattern allOff(const Pattern &pattern);

} // namespace GridTools
