// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/board_frame.h"

#include <array>
#include <cstdint>

// One frame of a sequence: the 24 bytes the board is sent, in the byte
// list's order (low and high byte of column 1, then of column 2 …), kept
// exactly as read, and how long it stands before the next frame. The bytes
// are kept as bytes, 24 to a frame, so that a long sequence and its undo
// history stay small; on their way to the line they become a BoardFrame.
struct SequenceFrame
{
    // The times a frame may stand, in ms. A frame takes about 73 ms on the
    // line at 9600 baud, so a shorter time could not be kept.
    static constexpr int ShortestTime = 80;
    static constexpr int LongestTime = 60000;
    static constexpr int DefaultTime = 500;

    int timeMs = DefaultTime;
    std::array<std::uint8_t, ByteListLength> bytes{};

    // The frame for the line, its bytes exactly as they stand.
    BoardFrame boardFrame() const;

    friend bool operator==(const SequenceFrame &a, const SequenceFrame &b)
    {
        return a.timeMs == b.timeMs && a.bytes == b.bytes;
    }
    friend bool operator!=(const SequenceFrame &a, const SequenceFrame &b) { return !(a == b); }
};

// The frame of a pattern, its bytes as the take-over computes them.
SequenceFrame frameOf(const Pattern &pattern, int timeMs = SequenceFrame::DefaultTime);

// What the board shows for a frame's bytes: the low byte's eight bits and
// bits 0 and 1 of the high byte of each column.
Pattern patternOf(const SequenceFrame &frame);
