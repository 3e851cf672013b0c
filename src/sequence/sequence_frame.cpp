// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sequence/sequence_frame.h"

// Converts frames between the compact bytes a sequence stores, the BoardFrame used for the line
// and a pattern, with both directions between bytes and pattern passing through a BoardFrame.
BoardFrame SequenceFrame::boardFrame() const
{
    BoardFrame frame;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        frame.values[i] = bytes[i];
    return frame;
}

SequenceFrame frameOf(const Pattern &pattern, int timeMs)
{
    SequenceFrame frame;
    frame.timeMs = timeMs;
    // A pattern's frame holds bytes 0 to 255 only.
    const BoardFrame line = ::boardFrame(pattern);
    for (std::size_t i = 0; i < frame.bytes.size(); ++i)
        frame.bytes[i] = std::uint8_t(line.values[i]);
    return frame;
}

Pattern patternOf(const SequenceFrame &frame)
{
    // Only the decoder's pattern is kept; anything else in its result is dropped.
    return decodeBoardFrame(frame.boardFrame()).pattern;
}
