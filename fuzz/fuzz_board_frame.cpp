// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's decoding of a frame, on arbitrary bytes: each 24 bytes of the
// input (the last ones padded with 0) as one frame.
//
// Decoding and encoding again gives back the bytes with the high bytes cut
// to their two LED bits, and exactly the columns whose high byte has other
// bits set are named.

#include "pattern/board_frame.h"

#include "fuzz_check.h"

#include <QByteArray>

#include <cstdint>

namespace {

void checkFrame(const QByteArray &bytes)
{
    const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(bytes));
    const QByteArray again = boardFrame(decoded.pattern).bytes();
    FUZZ_CHECK(again.size() == BoardFrameLength);
    QList<int> stray;
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        const auto low = static_cast<unsigned char>(bytes[2 * column - 2]);
        const auto high = static_cast<unsigned char>(bytes[2 * column - 1]);
        FUZZ_CHECK(static_cast<unsigned char>(again[2 * column - 2]) == low);
        FUZZ_CHECK(static_cast<unsigned char>(again[2 * column - 1]) == (high & 0x03));
        if (high & 0xFC)
            stray << column;
    }
    FUZZ_CHECK(decoded.columnsWithStrayBits == stray);
    // A clean frame is a fixed point.
    FUZZ_CHECK(boardFrame(decodeBoardFrame(boardFrameOfBytes(again)).pattern).bytes() == again);
    FUZZ_CHECK(decodeBoardFrame(boardFrameOfBytes(again)).columnsWithStrayBits.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (qsizetype start = 0; start < input.size() || start == 0; start += BoardFrameLength) {
        QByteArray frame = input.mid(start, BoardFrameLength);
        frame.append(QByteArray(BoardFrameLength - frame.size(), '\0'));
        checkFrame(frame);
    }
    return 0;
}
