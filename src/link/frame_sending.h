// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/board_frame.h"

class PortLibrary;

// The pause the board needs after each byte, in milliseconds.
constexpr double PauseAfterByte = 2.0;

// Sends `frame` on the open port: SENDBYTE, then DELAY with the pause, for
// each value. The waiting for room on the line ends `timeLimitMs` after the
// start, for the frame as a whole. Returns false when a byte found no room
// by then: the rest of the frame is not sent, and what waits to go out is
// dropped, so that the frame never leaves late. On a closed port every call
// does nothing, and the frame counts as sent.
bool sendFrame(PortLibrary &port, const BoardFrame &frame, int timeLimitMs);
