// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sequence/sequence_frame.h"

#include "pattern/column_values.h"

SequenceFrame frameOf(const Pattern &pattern, int timeMs)
{
    SequenceFrame frame;
    frame.timeMs = timeMs;
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const ColumnValues values = columnValues(pattern, column);
        frame.bytes[std::size_t(2 * (column - 1))] = std::uint8_t(values.low);
        frame.bytes[std::size_t(2 * (column - 1) + 1)] = std::uint8_t(values.high);
    }
    return frame;
}

QList<std::int16_t> valuesToSend(const SequenceFrame &frame)
{
    QList<std::int16_t> values;
    values.reserve(ByteListLength);
    for (std::uint8_t value : frame.bytes)
        values.append(value);
    return values;
}

Pattern patternOf(const SequenceFrame &frame)
{
    Pattern pattern{};
    for (int column = 1; column <= Leds::ColumnCount; ++column)
        setColumn(pattern, column, frame.bytes[std::size_t(2 * (column - 1))],
                  frame.bytes[std::size_t(2 * (column - 1) + 1)]);
    return pattern;
}
