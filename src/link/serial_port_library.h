// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_library.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <optional>

struct PortDefinition;

// The port library on the platform's serial ports, through QSerialPort.
//
// One port at a time, opened exclusively and write-only: the board never
// answers. Every operation on a closed port does nothing, and a modem-line
// call that the device cannot honour (a pseudo-terminal has no DTR or RTS)
// is ignored, so that sending goes on.
//
// An open that fails leaves the port that was open as it was; the old port
// is closed only once the new one is open. Opening the device that is
// already open changes its settings without closing it. When the device
// goes away while open, the port is closed and whenPortLost's function runs.
//
// The device is locked by the path its name leads to, so that a link (such
// as one made by socat) and the device behind it are one port; messages
// keep the name as given. A name that leads through a virtual board's link
// opens only while that board runs, and only the line its lock file names
// (OpenFailureReason::BoardGone otherwise); a link left over from a board
// that died is removed when it is this user's. While a port is open, its line settings from
// before and its lock file are recorded for a signal handler
// (PortLeftOpen), so that a program ended by a signal gives the line back.
class SerialPortLibrary : public PortLibrary
{
public:
    // Until TIMEOUTS says otherwise, how long one SENDBYTE may wait.
    static constexpr int DefaultSendTimeout = 300;
    // How long CLOSECOM waits for bytes still queued to leave.
    static constexpr int CloseDrainLimit = 100;
    // DELAY pauses no longer than this, whatever it is given.
    static constexpr double LongestDelay = 65535.0;
    // How long the watch for a lost device rests after dropping bytes that
    // came in, so that a far end that never stops sending does not keep the
    // event loop busy; a hang-up is seen at the latest this much later.
    static constexpr int WatchRest = 100;

    SerialPortLibrary() = default;
    ~SerialPortLibrary() override;

    std::int16_t OPENCOM(const QByteArray &definition) override;
    void CLOSECOM() override;
    void TIMEOUTS(std::int16_t milliseconds) override;
    void TIMEINIT() override;
    void DTR(std::int16_t on) override;
    void RTS(std::int16_t on) override;
    void SENDBYTE(std::int16_t value) override;
    void DELAY(double milliseconds) override;

    OpenFailure lastOpenFailure() const override { return m_lastFailure; }
    void whenPortLost(std::function<void()> lost) override { m_portLost = std::move(lost); }
    void limitSendingUntil(QDeadlineTimer deadline) override { m_sendingLimit = deadline; }
    bool holdsUnsentBytes() const override { return isOpen() && m_port->bytesToWrite() > 0; }
    void dropUnsentBytes() override;

private:
    bool isOpen() const { return m_port && m_port->isOpen(); }
    std::int16_t refuse(OpenFailureReason reason, const QString &device,
                        const QString &systemMessage = QString());
    std::int16_t openAnew(const PortDefinition &settings, std::optional<quint64> boardDevice);
    std::int16_t changeSettings(const PortDefinition &settings);
    void classifyOpenError(const QSerialPort &port, int systemError);
    void watchForLoss();
    void dropIncomingBytes();
    void forgetOpenPort();
    enum class LossSeenBy { Send, HangUpWatch, Port };
    void closeLostPort(LossSeenBy seenBy);
    bool handOverPendingBytes(QDeadlineTimer deadline);
    qint64 bytesInDriverQueue() const;

    std::unique_ptr<QSerialPort> m_port; // none while closed
    QString m_device;                    // the path the open port was opened by
    // Wakes the window when the device hangs up while nothing is sent.
    std::unique_ptr<QSocketNotifier> m_hangUpWatch;
    // Switches the watch on again after its rest.
    std::unique_ptr<QTimer> m_watchRest;
    int m_leftOpenRecord = -1; // the open port's PortLeftOpen record
    int m_sendTimeout = DefaultSendTimeout;
    QDeadlineTimer m_sendingLimit{QDeadlineTimer::Forever};
    OpenFailure m_lastFailure;
    std::function<void()> m_portLost;
};

// The port library on the platform's serial ports, through QSerialPort.
std::shared_ptr<PortLibrary> makeSerialPortLibrary();
