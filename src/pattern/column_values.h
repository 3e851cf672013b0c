// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"

// The values of one column: rows 1 to 8 are bits 0 to 7 of the low byte,
// rows 9 and 10 bits 0 and 1 of the high byte, and row r is bit r - 1 of
// the 10-bit column word.
struct ColumnValues
{
    int low = 0;  // 0 to 255
    int high = 0; // 0 to 3
    int word() const { return low + 256 * high; }

    friend bool operator==(const ColumnValues &a, const ColumnValues &b)
    {
        return a.low == b.low && a.high == b.high;
    }
};

// column from 1 to 12.
ColumnValues columnValues(const Pattern &pattern, int column);

// Sets the ten LEDs of a column from a low and a high value; bits of low
// above bit 7 and of high above bit 1 are ignored.
void setColumn(Pattern &pattern, int column, int low, int high);
