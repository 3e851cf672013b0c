// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/board_frame.h"

namespace {

// The bits of a high byte that hold rows 9 and 10.
constexpr int HighRowBits = 0x03;

int byteAt(QByteArrayView bytes, qsizetype index)
{
    return index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
}

} // namespace

QByteArray boardFrame(const Pattern &pattern)
{
    QByteArray bytes;
    bytes.reserve(BoardFrameLength);
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const ColumnValues values = columnValues(pattern, column);
        bytes.append(static_cast<char>(values.low));
        bytes.append(static_cast<char>(values.high));
    }
    return bytes;
}

DecodedFrame decodeBoardFrame(QByteArrayView bytes)
{
    DecodedFrame frame;
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const int low = byteAt(bytes, 2 * column - 2);
        const int high = byteAt(bytes, 2 * column - 1);
        setColumn(frame.pattern, column, low, high & HighRowBits);
        if ((high & ~HighRowBits) != 0)
            frame.columnsWithStrayBits << column;
    }
    return frame;
}
