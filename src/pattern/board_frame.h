// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/byte_list.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <cstdint>

// One frame for the line: 24 values in byte-list order, the low and the
// high byte of column 1, then of column 2, and so on. Each value is what
// the port library's SENDBYTE is handed, and the line carries its low 8
// bits. A frame made from a pattern or read from the line holds 0 to 255;
// one read from byte-list entries holds the entry values as they read
// (" 300" is 300, "-1" is -1), as the transmit has always handed them on.
//
// This is the one frame of the program: the transmit, live sending, the
// sequences, sending from the command line and the virtual board all make
// and read it through the functions below.
constexpr int BoardFrameLength = ByteListLength;

struct BoardFrame
{
    std::array<std::int16_t, BoardFrameLength> values{};

    // The 24 bytes on the line.
    QByteArray bytes() const;

    friend bool operator==(const BoardFrame &a, const BoardFrame &b)
    {
        return a.values == b.values;
    }
    friend bool operator!=(const BoardFrame &a, const BoardFrame &b) { return !(a == b); }
};

// What the board makes of one frame.
struct DecodedFrame
{
    Pattern pattern{};
    // Columns (1 to 12) whose high byte has any of bits 2 to 7 set: the
    // board has no LED for them, so they are a sign of a wrong sender.
    QList<int> columnsWithStrayBits;
};

// The frame of a pattern: the take-over's encoding, the bytes its byte
// list sends.
BoardFrame boardFrame(const Pattern &pattern);

// The frame of byte-list entries 1 to 24, read by the entry-value rule as
// the transmit reads them: a missing entry is 0, further entries are left
// out.
BoardFrame boardFrameOfEntries(const QStringList &entries);

// The frame of bytes as they came over the line; missing bytes read as 0,
// further ones are ignored.
BoardFrame boardFrameOfBytes(QByteArrayView bytes);

// The board's decoding, the exact inverse of boardFrame(): byte 2c-1 holds
// rows 1 to 8 of column c (bit 0 is row 1), bits 0 and 1 of byte 2c hold
// rows 9 and 10; of each value only the low 8 bits, the byte on the line,
// count.
DecodedFrame decodeBoardFrame(const BoardFrame &frame);
