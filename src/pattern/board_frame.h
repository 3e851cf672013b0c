// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/byte_list.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The 24 bytes a pattern becomes on the line, in byte-list order: the low
// and the high byte of column 1, then of column 2, and so on.
constexpr int BoardFrameLength = ByteListLength;

// What the board makes of one frame of 24 bytes.
struct DecodedFrame
{
    Pattern pattern{};
    // Columns (1 to 12) whose high byte has any of bits 2 to 7 set: the
    // board has no LED for them, so they are a sign of a wrong sender.
    QList<int> columnsWithStrayBits;
};

// The bytes the take-over's byte list sends for `pattern`.
QByteArray boardFrame(const Pattern &pattern);

// The exact inverse of boardFrame(): byte 2c-1 holds rows 1 to 8 of column
// c (bit 0 is row 1), bits 0 and 1 of byte 2c hold rows 9 and 10. `bytes`
// must hold BoardFrameLength bytes; missing ones read as 0, further ones
// are ignored.
DecodedFrame decodeBoardFrame(QByteArrayView bytes);
