// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_library.h"

#include <QSemaphore>
#include <QStringList>

#include <condition_variable>
#include <mutex>

// A port library that only writes down each call with its arguments, in
// order, as text such as "OPENCOM COM3:9600,N,8,1", "DTR 1" or "DELAY 2".
// The window calls it on the port's thread while the test reads it on its
// own, so every member is guarded.
class RecordingPortLibrary : public PortLibrary
{
public:
    // What OPENCOM answers; 0 stands for a port that cannot be opened.
    explicit RecordingPortLibrary(std::int16_t openResult = 1)
        : m_openResult(openResult)
    {}

    QStringList calls() const;
    void forget();
    // The definitions handed to OPENCOM, byte for byte.
    QList<QByteArray> definitions() const;

    // What lastOpenFailure() tells after a failed OPENCOM.
    void setFailure(const OpenFailure &failure);
    // The device goes away: the function given to whenPortLost runs.
    void loseDevice();

    // From holdSending() to letSendingGo(), SENDBYTE waits before it writes
    // its call down, as on a line that takes nothing. A hold that nobody
    // ends within HoldLimitMs (a command that waits for the very frame that is
    // held) ends by itself with a warning, so that the test fails on the
    // calls it did not expect instead of hanging.
    void holdSending();
    void letSendingGo();
    static constexpr int HoldLimitMs = 5000;

    std::int16_t OPENCOM(const QByteArray &definition) override;
    void CLOSECOM() override;
    void TIMEOUTS(std::int16_t milliseconds) override;
    void TIMEINIT() override;
    void DTR(std::int16_t on) override;
    void RTS(std::int16_t on) override;
    void SENDBYTE(std::int16_t value) override;
    void DELAY(double milliseconds) override;

    OpenFailure lastOpenFailure() const override;
    void whenPortLost(std::function<void()> lost) override;

private:
    void record(const QString &call);

    mutable std::mutex m_mutex;
    std::condition_variable m_sendingGoes;
    bool m_sendingHeld = false;
    const std::int16_t m_openResult;
    QStringList m_calls;
    QList<QByteArray> m_definitions;
    OpenFailure m_failure;
    std::function<void()> m_lost;
};

// Holds the sending of `port` for as long as it lives, or until letGo():
// a test that fails while a frame is held never leaves the port's thread
// waiting, which the end of the window (and of the port's thread) would
// wait for in turn. To be declared after the window, so that it ends first.
class HeldSending
{
public:
    explicit HeldSending(RecordingPortLibrary &port)
        : m_port(port)
    {
        m_port.holdSending();
    }
    ~HeldSending() { m_port.letSendingGo(); }
    HeldSending(const HeldSending &) = delete;
    HeldSending &operator=(const HeldSending &) = delete;

    void letGo() { m_port.letSendingGo(); }

private:
    RecordingPortLibrary &m_port;
};

// A recording port library that also tells the test when a SENDBYTE has
// begun, so that it knows which frame is on its way while sending is held.
class GatedPortLibrary : public RecordingPortLibrary
{
public:
    void SENDBYTE(std::int16_t value) override
    {
        sendStarted.release();
        RecordingPortLibrary::SENDBYTE(value);
    }
    QSemaphore sendStarted;
};
