#pragma once

#include "port_library.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>

#include <memory>

// The port library on the platform's serial ports, through QSerialPort.
//
// One port at a time, opened exclusively and write-only: the board never
// answers. Every operation on a closed port does nothing, and a modem-line
// call that the device cannot honour (a pseudo-terminal has no DTR or RTS)
// is ignored, so that sending goes on.
class SerialPortLibrary : public PortLibrary
{
public:
    // Until TIMEOUTS says otherwise, how long one SENDBYTE may wait.
    static constexpr int DefaultSendTimeout = 300;
    // How long CLOSECOM waits for bytes still queued to leave.
    static constexpr int CloseDrainLimit = 100;
    // DELAY pauses no longer than this, whatever it is given.
    static constexpr double LongestDelay = 65535.0;

    SerialPortLibrary() = default;

    std::int16_t OPENCOM(const QByteArray &definition) override;
    void CLOSECOM() override;
    void TIMEOUTS(std::int16_t milliseconds) override;
    void TIMEINIT() override;
    void DTR(std::int16_t on) override;
    void RTS(std::int16_t on) override;
    void SENDBYTE(std::int16_t value) override;
    void DELAY(double milliseconds) override;

private:
    void handOverPendingBytes(QDeadlineTimer deadline);
    qint64 bytesInDriverQueue() const;

    QSerialPort m_port;
    int m_sendTimeout = DefaultSendTimeout;
    // The library's clock, started by TIMEINIT. The board's protocol keeps
    // its own time; nothing in the program reads this one.
    QElapsedTimer m_clock;
};

// The port library on the platform's serial ports, through QSerialPort.
std::shared_ptr<PortLibrary> makeSerialPortLibrary();
