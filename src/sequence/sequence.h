// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence_frame.h"

#include <QList>

// How the sequence window plays a sequence: once through, over and over,
// or forth and back (1 2 3 2 1 2 3 …, the turning frames once).
enum class PlayMode { Once, Repeat, BackAndForth };

// A sequence of patterns: the frames in order and the mode it is played in.
struct Sequence
{
    PlayMode mode = PlayMode::Once;
    QList<SequenceFrame> frames;

    friend bool operator==(const Sequence &a, const Sequence &b)
    {
        return a.mode == b.mode && a.frames == b.frames;
    }
    friend bool operator!=(const Sequence &a, const Sequence &b) { return !(a == b); }
};
