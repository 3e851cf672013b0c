#include "serial_port_library.h"

#include "port_definition.h"
#include "character_device.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX // keep std::min and std::max usable
#endif
#include <windows.h>
#else
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#endif

namespace {

// Settings that QSerialPort would accept but silently change.
bool platformCanSet(const PortDefinition &settings)
{
#ifdef Q_OS_WIN
    Q_UNUSED(settings);
    return true;
#else
    // A terminal knows one or two stop bits only; 1.5 would open as 1.
    return settings.stopBits != QSerialPort::OneAndHalfStop;
#endif
}

} // namespace

std::int16_t SerialPortLibrary::OPENCOM(const QByteArray &definition)
{
    // A second open must not leave the first port open behind it.
    CLOSECOM();

    const auto settings = parsePortDefinition(definition);
    if (!settings || !platformCanSet(*settings) || !isCharacterDevice(settings->device))
        return 0;

    // Set before opening, so that the port never runs with other settings.
    m_port.setPortName(settings->device);
    m_port.setBaudRate(settings->baudRate);
    m_port.setParity(settings->parity);
    m_port.setDataBits(settings->dataBits);
    m_port.setStopBits(settings->stopBits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);

    // Write-only: nothing is ever read from the board. QSerialPort locks the
    // device so that two programs do not write to one board at once.
    if (!m_port.open(QIODevice::WriteOnly)) {
        m_port.clearError();
        return 0;
    }
    return 1;
}

void SerialPortLibrary::CLOSECOM()
{
    if (!m_port.isOpen())
        return;
    // QSerialPort's close() drops output that has not left yet and restores
    // the old line settings at once: let the last bytes of a pattern go first.
    const QDeadlineTimer deadline(CloseDrainLimit);
    handOverPendingBytes(deadline);
    while (bytesInDriverQueue() > 0 && !deadline.hasExpired())
        QThread::msleep(1);
    m_port.close();
    m_port.clearError();
}

void SerialPortLibrary::TIMEOUTS(std::int16_t milliseconds)
{
    m_sendTimeout = std::max<int>(0, milliseconds);
}

void SerialPortLibrary::TIMEINIT()
{
    m_clock.start();
}

void SerialPortLibrary::DTR(std::int16_t on)
{
    if (!m_port.isOpen())
        return;
    m_port.setDataTerminalReady(on != 0);
    m_port.clearError();
}

void SerialPortLibrary::RTS(std::int16_t on)
{
    if (!m_port.isOpen())
        return;
    m_port.setRequestToSend(on != 0);
    m_port.clearError();
}

void SerialPortLibrary::SENDBYTE(std::int16_t value)
{
    if (!m_port.isOpen())
        return;
    const char byte = static_cast<char>(value & 0xFF);
    m_port.write(&byte, 1);
    handOverPendingBytes(QDeadlineTimer(m_sendTimeout));
}

void SerialPortLibrary::DELAY(double milliseconds)
{
    if (!(milliseconds > 0)) // also NaN
        return;
    using namespace std::chrono;
    const duration<double, std::milli> pause(std::min(milliseconds, LongestDelay));
    std::this_thread::sleep_until(steady_clock::now()
                                  + duration_cast<steady_clock::duration>(pause));
}

// Hands the bytes that QSerialPort still holds to the driver, waiting for
// room in its queue until the deadline. Bytes that can never leave (the
// device is gone) are dropped, so that they do not burst out later.
void SerialPortLibrary::handOverPendingBytes(QDeadlineTimer deadline)
{
#ifdef Q_OS_WIN
    while (m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    }
    if (m_port.error() != QSerialPort::NoError && m_port.error() != QSerialPort::TimeoutError)
        m_port.clear(QSerialPort::Output);
    m_port.clearError();
#else
    // QSerialPort's waitForBytesWritten() also waits for input, which a
    // write-only port cannot read, so the wait for room is done here.
    while (m_port.bytesToWrite() > 0) {
        pollfd request{m_port.handle(), POLLOUT, 0};
        const int ready = ::poll(&request, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            break; // time-out: the bytes stay queued
        const bool broken = ready < 0 || (request.revents & (POLLERR | POLLHUP | POLLNVAL));
        if (broken || !m_port.flush()) {
            m_port.clear(QSerialPort::Output);
            break;
        }
    }
    m_port.clearError();
#endif
}

// Bytes handed to the driver that have not left the line yet.
qint64 SerialPortLibrary::bytesInDriverQueue() const
{
#ifdef Q_OS_WIN
    COMSTAT status{};
    DWORD errors = 0;
    if (!::ClearCommError(m_port.handle(), &errors, &status))
        return 0;
    return status.cbOutQue;
#else
    int queued = 0;
    if (::ioctl(m_port.handle(), TIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
#endif
}

std::shared_ptr<PortLibrary> makeSerialPortLibrary()
{
    return std::make_shared<SerialPortLibrary>();
}
