// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The pattern that arbitrary entries of the byte list describe.
//
// The input is the byte list, one entry per line.

#include "pattern/byte_list.h"
#include "pattern/number_text.h"

#include "fuzz_check.h"
#include "fuzz_entries.h"

#include <cstdint>

namespace {

bool bit(std::int16_t value, int index)
{
    return (static_cast<std::uint16_t>(value) >> index) & 1u;
}

bool isOn(const Pattern &pattern, int column, int row)
{
    return pattern[static_cast<std::size_t>(Leds::number(column, row) - 1)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList entries = entriesFromInput(data, size);
    const Pattern pattern = patternFromEntries(entries);

    // Rows 1 to 8 of column c are bits 0 to 7 of entry 2c - 1 in its 16-bit
    // two's-complement form, rows 9 and 10 bits 0 and 1 of entry 2c.
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const std::int16_t low = entryValue(entries, 2 * column - 1);
        const std::int16_t high = entryValue(entries, 2 * column);
        for (int row = 1; row <= 8; ++row)
            FUZZ_CHECK(isOn(pattern, column, row) == bit(low, row - 1));
        FUZZ_CHECK(isOn(pattern, column, 9) == bit(high, 0));
        FUZZ_CHECK(isOn(pattern, column, 10) == bit(high, 1));
    }

    // Entries after the 24th are ignored.
    FUZZ_CHECK(patternFromEntries(entries.mid(0, ByteListLength)) == pattern);

    // The byte list the take-over makes of this pattern describes it again.
    const QStringList written = byteListEntries(pattern);
    FUZZ_CHECK(written.size() == ByteListLength);
    FUZZ_CHECK(patternFromEntries(written) == pattern);
    return 0;
}
