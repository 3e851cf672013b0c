// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/board_frame.h"

#include "pattern/number_text.h"

namespace {

// The bits of a high byte that hold rows 9 and 10.
constexpr int HighRowBits = 0x03;

// The conversion wraps modulo 256: 300 gives 44 and -1 gives 255.
int lineByte(std::int16_t value)
{
    return static_cast<std::uint8_t>(value);
}

} // namespace

// Values outside 0 to 255 are cut to their low 8 bits here; the frame itself keeps them whole.
QByteArray BoardFrame::bytes() const
{
    QByteArray line(BoardFrameLength, '\0');
    for (int i = 0; i < BoardFrameLength; ++i)
        line[i] = static_cast<char>(lineByte(values[std::size_t(i)]));
    return line;
}

BoardFrame boardFrame(const Pattern &pattern)
{
    BoardFrame frame;
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const ColumnValues columnBytes = columnValues(pattern, column);
        // Columns count from 1 and the array from 0: column 1 fills indexes 0 and 1, column 12
        // indexes 22 and 23.
        frame.values[std::size_t(2 * column - 2)] = std::int16_t(columnBytes.low);
        frame.values[std::size_t(2 * column - 1)] = std::int16_t(columnBytes.high);
    }
    return frame;
}

BoardFrame boardFrameOfEntries(const QStringList &entries)
{
    BoardFrame frame;
    // Runs over the frame's length, not the list's, so the result does not depend on how many
    // entries there are.
    for (int position = 1; position <= BoardFrameLength; ++position)
        frame.values[std::size_t(position - 1)] = entryValue(entries, position);
    return frame;
}

BoardFrame boardFrameOfBytes(QByteArrayView bytes)
{
    BoardFrame frame;
    const qsizetype count = std::min<qsizetype>(bytes.size(), BoardFrameLength);
    // Going through unsigned char keeps a byte 0xFF at 255 where char is signed; it would
    // otherwise become -1 and compare unequal to the same frame made from a pattern.
    for (qsizetype i = 0; i < count; ++i)
        frame.values[std::size_t(i)] = std::int16_t(static_cast<unsigned char>(bytes[i]));
    return frame;
}

DecodedFrame decodeBoardFrame(const BoardFrame &frame)
{
    DecodedFrame decoded;
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const int low = lineByte(frame.values[std::size_t(2 * column - 2)]);
        const int high = lineByte(frame.values[std::size_t(2 * column - 1)]);
        // Stray bits are masked off but reported below: a high byte of 0x07 sets rows 9 and 10 and
        // lists the column.
        setColumn(decoded.pattern, column, low, high & HighRowBits);
        if ((high & ~HighRowBits) != 0)
            decoded.columnsWithStrayBits << column;
    }
    return decoded;
}
