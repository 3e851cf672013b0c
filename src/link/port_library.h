// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/open_failure.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <cstdint>
#include <functional>

// The operations of the board's port library, as the board-link commands
// call them. Names and arguments follow the library: 16-bit integers, an
// 8-bit port definition text such as "COM3:9600,N,8,1", and times in
// milliseconds. Every operation on a closed port does nothing and reports
// nothing.
class PortLibrary
{
public:
    virtual ~PortLibrary() = default;

    // Opens the port that the definition names with its settings; 0 when the
    // definition does not parse or the port cannot be opened, else non-zero.
    // The definition is the library's whole one, "COM" port ":" baud ","
    // parity "," data bits "," stop bits (parsePortDefinition() reads it),
    // although the open command only ever asks for ":9600,N,8,1": a library
    // takes every definition its callers may give, not only this program's.
    virtual std::int16_t OPENCOM(const QByteArray &definition) = 0;
    virtual void CLOSECOM() = 0;
    // How long one SENDBYTE may wait, in milliseconds.
    virtual void TIMEOUTS(std::int16_t milliseconds) = 0;
    virtual void TIMEINIT() = 0;
    virtual void DTR(std::int16_t on) = 0;
    virtual void RTS(std::int16_t on) = 0;
    // Sends the low 8 bits of value.
    virtual void SENDBYTE(std::int16_t value) = 0;
    // Returns after a pause of the given length in milliseconds.
    virtual void DELAY(double milliseconds) = 0;

    // Beyond the operations above, for telling the user what went wrong.

    // Why the last OPENCOM gave 0; reason None after one that worked.
    virtual OpenFailure lastOpenFailure() const { return {}; }
    // `lost` runs whenever the open port's device has gone away (an adapter
    // pulled, the far end of a pseudo-terminal closed) and the port has been
    // closed for it. An empty function stops the notices.
    virtual void whenPortLost(std::function<void()> lost) { (void)lost; }

    // For a frame that must not wait longer than its time limit.

    // SENDBYTE waits for room on the line until this deadline at the latest,
    // besides its own time-out; QDeadlineTimer::Forever lifts the limit.
    virtual void limitSendingUntil(QDeadlineTimer deadline) { (void)deadline; }
    // True when a SENDBYTE gave up waiting and its byte still waits for room.
    virtual bool holdsUnsentBytes() const { return false; }
    // Drops what waits to go out, so that it never leaves late.
    virtual void dropUnsentBytes() {}
};
