// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/byte_list.h"

#include "pattern/number_text.h"

QStringList byteListEntries(const Pattern &pattern)
{
    QStringList entries;
    entries.reserve(ByteListLength);
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const ColumnValues values = columnValues(pattern, column);
        entries << numberText(values.low) << numberText(values.high);
    }
    return entries;
}

Pattern patternFromEntries(const QStringList &entries)
{
    Pattern pattern{};
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        // The casts to uint16 give the two's-complement bits, so -1 sets
        // every LED of the byte.
        const int low = static_cast<std::uint16_t>(entryValue(entries, 2 * column - 1));
        const int high = static_cast<std::uint16_t>(entryValue(entries, 2 * column));
        setColumn(pattern, column, low, high);
    }
    return pattern;
}
