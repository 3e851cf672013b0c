// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/frame_sending.h"

#include <QList>

// One frame to send and how long it stands on the board: from the start of
// its frame to the start of the next one.
struct TimedFrame
{
    BoardFrame frame;
    int standsForMs = 0;
};

// What a list of files gives to send, in order: a pattern file is one
// timed frame; a file of several patterns gives several.
using TimedFrames = QList<TimedFrame>;
