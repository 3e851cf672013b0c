// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/frame_sending.h"

#include "link/port_library.h"

#include <QDeadlineTimer>

bool sendFrame(PortLibrary &port, const BoardFrame &frame, int timeLimitMs)
{
    // Only the waiting for the line is limited: on a line that takes the
    // bytes, a frame whose pauses overrun on a busy machine still goes out.
    port.limitSendingUntil(QDeadlineTimer(timeLimitMs));
    bool sent = true;
    for (const std::int16_t value : frame.values) {
        port.SENDBYTE(value);
        if (port.holdsUnsentBytes()) {
            sent = false;
            break;
        }
        port.DELAY(PauseAfterByte);
    }
    port.limitSendingUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    if (!sent)
        port.dropUnsentBytes();
    return sent;
}
