// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/byte_list.h"

#include "pattern/board_frame.h"
#include "pattern/number_text.h"

QStringList byteListEntries(const Pattern &pattern)
{
    QStringList entries;
    entries.reserve(ByteListLength);
    for (std::int16_t value : boardFrame(pattern).values)
        entries << numberText(value);
    return entries;
}

Pattern patternFromEntries(const QStringList &entries)
{
    // What the board would show for the frame the transmit sends: -1 sets
    // every LED of its byte.
    return decodeBoardFrame(boardFrameOfEntries(entries)).pattern;
}
