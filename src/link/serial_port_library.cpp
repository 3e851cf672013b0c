// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/serial_port_library.h"

#include "link/device_check.h"
#include "link/port_definition.h"
#include "link/port_left_open.h"
#include "link/virtual_board_link.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Settings that QSerialPort would accept but silently change.
bool platformCanSet(const PortDefinition &settings)
{
    // A terminal knows one or two stop bits only; 1.5 would open as 1.
    return settings.stopBits != QSerialPort::OneAndHalfStop;
}

// The line settings part of a definition, "9600,N,8,1", for messages.
QString settingsText(const QByteArray &definition)
{
    const qsizetype colon = definition.lastIndexOf(':');
    return colon < 0 ? QString() : QString::fromLocal8Bit(definition.mid(colon + 1));
}

bool applySettings(QSerialPort &port, const PortDefinition &settings)
{
    // Each call on an open port reaches the device at once; all are made,
    // so that none is left out after one fails.
    bool ok = port.setBaudRate(settings.baudRate);
    ok = port.setParity(settings.parity) && ok;
    ok = port.setDataBits(settings.dataBits) && ok;
    ok = port.setStopBits(settings.stopBits) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

// The line settings a device has before this program changes them, read
// through a descriptor of its own. It is held until QSerialPort has opened
// the device too, so that letting it go is never the device's last close
// (which would drop DTR).
class LineBefore
{
public:
    explicit LineBefore(const QString &device)
        : m_descriptor(::open(QFile::encodeName(device).constData(),
                              O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {}
    ~LineBefore()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    LineBefore(const LineBefore &) = delete;
    LineBefore &operator=(const LineBefore &) = delete;

    int descriptor() const { return m_descriptor; }
    // Read once the device is known to be the right one.
    void readSettings()
    {
        m_known = m_descriptor >= 0 && ::tcgetattr(m_descriptor, &m_settings) == 0;
    }
    const termios *settings() const { return m_known ? &m_settings : nullptr; }

    // The descriptor leads to the character device `device` (a board's
    // line, as its lock file names it); otherwise it is closed.
    bool isDevice(quint64 device)
    {
        struct stat status
        {
        };
        if (m_descriptor >= 0 && ::fstat(m_descriptor, &status) == 0 && S_ISCHR(status.st_mode)
            && quint64(status.st_rdev) == device)
            return true;
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
        return false;
    }
    // The path the descriptor was opened at, as the system names it. While
    // the descriptor is held, it leads to that same device.
    QString openedPath() const
    {
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(m_descriptor);
        char path[PATH_MAX];
        const ssize_t length = ::readlink(link.constData(), path, sizeof path - 1);
        if (length <= 0)
            return QString();
        const QString opened = QFile::decodeName(QByteArray(path, length));
        // A pseudo-terminal whose board has gone.
        if (!opened.startsWith(QLatin1Char('/')) || opened.endsWith(QLatin1String(" (deleted)")))
            return QString();
        return opened;
    }

private:
    int m_descriptor;
    bool m_known = false;
    termios m_settings{};
};

// QSerialPort locks the device by the UUCP rule, a file "LCK.." and the
// name below /dev with '/' as '_', in the first lock folder it may use, and
// keeps the path to itself. Ours is the one of those files that holds this
// process's number on its first line; empty when there is none.
QByteArray ownLockFile(const QString &device)
{
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QByteArray ownNumber = QByteArray::number(qint64(::getpid()));
    for (const char *folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                               "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"}) {
        QFile lock(QLatin1String(folder) + QLatin1String("/LCK..") + name);
        if (lock.open(QIODevice::ReadOnly) && lock.readLine(64).trimmed() == ownNumber)
            return QFile::encodeName(lock.fileName());
    }
    return QByteArray();
}

} // namespace

SerialPortLibrary::~SerialPortLibrary()
{
    // Ending the program does nothing to the line beyond what QSerialPort's
    // own close does (the old settings back, the lock removed); in
    // particular nothing is waited for.
    m_portLost = nullptr;
    forgetOpenPort();
    m_watchRest.reset();
    m_hangUpWatch.reset();
    m_port.reset();
}

// Before the port is closed the normal way: a signal handler must not
// touch a descriptor or lock file that may soon be someone else's.
void SerialPortLibrary::forgetOpenPort()
{
    PortLeftOpen::withdraw(m_leftOpenRecord);
    m_leftOpenRecord = -1;
}

std::int16_t SerialPortLibrary::refuse(OpenFailureReason reason, const QString &device,
                                       const QString &systemMessage)
{
    m_lastFailure.reason = reason;
    m_lastFailure.device = device;
    m_lastFailure.systemMessage = systemMessage;
    return 0;
}

std::int16_t SerialPortLibrary::OPENCOM(const QByteArray &definition)
{
    // Whatever happens here, a port that is open stays open and working
    // until another one has been opened.
    m_lastFailure = OpenFailure{};
    m_lastFailure.settings = settingsText(definition);

    const auto settings = parsePortDefinition(definition);
    if (!settings)
        return refuse(OpenFailureReason::NoDevice, QString());
    if (!platformCanSet(*settings))
        return refuse(OpenFailureReason::SettingsRefused, settings->device);

    // A virtual board's link is opened only while its board runs: a link
    // left over from a board that died may lead to a line that is now
    // someone else's.
    const QString boardLink = boardLinkOnTheWay(settings->device);
    std::optional<quint64> boardDevice;
    if (!boardLink.isEmpty()) {
        boardDevice = runningBoardDevice(boardLink);
        if (!boardDevice) {
            removeLeftOverBoardLink(boardLink);
            return refuse(OpenFailureReason::BoardGone, settings->device);
        }
    }

    // The same device again: closing and reopening it would drop DTR, and
    // a board that resets on DTR would restart.
    if (isOpen() && isSameDevice(m_device, settings->device))
        return changeSettings(*settings);

    const OpenFailure check = checkPortDevice(settings->device);
    if (check.reason != OpenFailureReason::None) {
        if (check.reason == OpenFailureReason::NoPermission)
            m_lastFailure.deviceGroup = owningGroup(settings->device);
        return refuse(check.reason, settings->device, check.systemMessage);
    }
    return openAnew(*settings, boardDevice);
}

std::int16_t SerialPortLibrary::openAnew(const PortDefinition &settings,
                                         std::optional<quint64> boardDevice)
{
    auto port = std::make_unique<QSerialPort>();
    // QSerialPort names its lock after the name it is given: given the
    // device itself, a link and its target cannot be opened twice.
    QString device = deviceBehind(settings.device);

    // A board's line is opened by the link first (without becoming this
    // program's terminal, nothing set yet) and must be the device its lock
    // file names; QSerialPort then opens the path that descriptor has,
    // which leads to that same device for as long as it is held.
    LineBefore lineBefore(boardDevice ? settings.device : device);
    if (boardDevice) {
        if (!lineBefore.isDevice(*boardDevice))
            return refuse(OpenFailureReason::BoardGone, settings.device);
        device = lineBefore.openedPath();
        if (device.isEmpty())
            return refuse(OpenFailureReason::BoardGone, settings.device);
    }
    lineBefore.readSettings();
    // Set before opening, so that the port never runs with other settings.
    port->setPortName(device);
    applySettings(*port, settings);
    // Write-only: nothing is ever read from the board. QSerialPort locks the
    // device so that two programs do not write to one board at once.
    errno = 0;
    if (!port->open(QIODevice::WriteOnly)) {
        const int systemError = errno;
        m_lastFailure.device = settings.device;
        classifyOpenError(*port, systemError);
        return 0;
    }

    // Only now the old port goes.
    CLOSECOM();
    m_port = std::move(port);
    m_device = settings.device;
    m_leftOpenRecord = PortLeftOpen::record(int(m_port->handle()), lineBefore.settings(),
                                            ownLockFile(device).constData());
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                     [this](QSerialPort::SerialPortError error) {
                         // Queued: the port may be in the middle of a call of
                         // its own. A port closed meanwhile takes the call with it.
                         if (error == QSerialPort::ResourceError)
                             QMetaObject::invokeMethod(
                                 m_port.get(), [this] { closeLostPort(LossSeenBy::Port); },
                                 Qt::QueuedConnection);
                     });
    watchForLoss();
    return 1;
}

std::int16_t SerialPortLibrary::changeSettings(const PortDefinition &settings)
{
    const PortDefinition before{settings.device, m_port->baudRate(), m_port->parity(),
                                m_port->dataBits(), m_port->stopBits()};
    if (applySettings(*m_port, settings)) {
        m_port->clearError();
        return 1;
    }
    // Refused: the port goes on with the settings it had.
    m_lastFailure.device = settings.device;
    m_lastFailure.systemMessage = m_port->errorString();
    m_lastFailure.reason = OpenFailureReason::SettingsRefused;
    applySettings(*m_port, before);
    m_port->clearError();
    return 0;
}

void SerialPortLibrary::classifyOpenError(const QSerialPort &port, int systemError)
{
    m_lastFailure.systemMessage = port.errorString();
    if (systemError == ENOTTY) {
        // Reading the terminal settings failed: no terminal at all.
        m_lastFailure.reason = OpenFailureReason::NotSerialPort;
        return;
    }
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        m_lastFailure.reason = OpenFailureReason::NoSuchDevice;
        return;
    case QSerialPort::PermissionError:
        // QSerialPort says the same for a device the user may not open, one
        // held exclusively by another program, and one whose lock file
        // another program holds; the permissions tell them apart.
        if (mayWriteDevice(m_lastFailure.device)) {
            m_lastFailure.reason = OpenFailureReason::InUse;
        } else {
            m_lastFailure.reason = OpenFailureReason::NoPermission;
            m_lastFailure.deviceGroup = owningGroup(m_lastFailure.device);
        }
        return;
    case QSerialPort::UnsupportedOperationError:
        m_lastFailure.reason = OpenFailureReason::SettingsRefused;
        return;
    default:
        break;
    }
    if (systemError == EBUSY) {
        m_lastFailure.reason = OpenFailureReason::InUse;
        return;
    }
    if (systemError == ENXIO || systemError == ENODEV || systemError == ENOENT) {
        m_lastFailure.reason = OpenFailureReason::NoSuchDevice;
        return;
    }
    m_lastFailure.reason = OpenFailureReason::Other;
}

void SerialPortLibrary::watchForLoss()
{
    // A hang-up shows as readable on the descriptor even though the port is
    // write-only. Without an event loop the loss is found on the next send.
    if (!QCoreApplication::instance())
        return;
    m_hangUpWatch = std::make_unique<QSocketNotifier>(m_port->handle(), QSocketNotifier::Read);
    m_watchRest = std::make_unique<QTimer>();
    m_watchRest->setSingleShot(true);
    m_watchRest->setInterval(WatchRest);
    QObject::connect(m_watchRest.get(), &QTimer::timeout, m_hangUpWatch.get(),
                     [this] { m_hangUpWatch->setEnabled(true); });
    QObject::connect(m_hangUpWatch.get(), &QSocketNotifier::activated, m_hangUpWatch.get(), [this] {
        pollfd request{m_port->handle(), POLLIN, 0};
        if (::poll(&request, 1, 0) <= 0)
            return;
        if (request.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            closeLostPort(LossSeenBy::HangUpWatch);
            return;
        }
        dropIncomingBytes();
    });
}

// Bytes from the far end: nothing reads them, so they are dropped where
// the driver holds them and never reach this program's memory. The watch
// then rests, so that a line that keeps sending, or a device that stays
// readable, wakes the event loop a few times a second rather than always.
void SerialPortLibrary::dropIncomingBytes()
{
    ::tcflush(m_port->handle(), TCIFLUSH);
    m_hangUpWatch->setEnabled(false);
    m_watchRest->start();
}

// The device has gone: nothing can leave any more, so nothing is waited for.
void SerialPortLibrary::closeLostPort(LossSeenBy seenBy)
{
    if (!m_port)
        return;
    forgetOpenPort();
    m_watchRest.reset();
    // An object whose own signal or event is running goes later.
    if (seenBy == LossSeenBy::HangUpWatch && m_hangUpWatch) {
        m_hangUpWatch->setEnabled(false);
        m_hangUpWatch.release()->deleteLater();
    }
    m_hangUpWatch.reset();
    m_port->clear(QSerialPort::Output);
    m_port->close();
    if (seenBy == LossSeenBy::Port)
        m_port.release()->deleteLater();
    m_port.reset();
    m_device.clear();
    if (m_portLost) {
        const std::function<void()> lost = m_portLost;
        lost();
    }
}

void SerialPortLibrary::CLOSECOM()
{
    if (!isOpen())
        return;
    // QSerialPort's close() drops output that has not left yet and restores
    // the old line settings at once: let the last bytes of a pattern go first.
    const QDeadlineTimer deadline(CloseDrainLimit);
    if (handOverPendingBytes(deadline)) {
        while (bytesInDriverQueue() > 0 && !deadline.hasExpired())
            QThread::msleep(1);
    }
    forgetOpenPort();
    m_watchRest.reset();
    m_hangUpWatch.reset();
    m_port->close();
    m_port.reset();
    m_device.clear();
}

void SerialPortLibrary::TIMEOUTS(std::int16_t milliseconds)
{
    m_sendTimeout = std::max<int>(0, milliseconds);
}

void SerialPortLibrary::TIMEINIT()
{
    // This library keeps no timer: DELAY and the send time-out each measure
    // their own time, and nothing in the program reads a timer of the port.
}

void SerialPortLibrary::DTR(std::int16_t on)
{
    if (!isOpen())
        return;
    m_port->setDataTerminalReady(on != 0);
    m_port->clearError();
}

void SerialPortLibrary::RTS(std::int16_t on)
{
    if (!isOpen())
        return;
    m_port->setRequestToSend(on != 0);
    m_port->clearError();
}

void SerialPortLibrary::SENDBYTE(std::int16_t value)
{
    if (!isOpen())
        return;
    const char byte = static_cast<char>(value & 0xFF);
    m_port->write(&byte, 1);
    if (!handOverPendingBytes(std::min(QDeadlineTimer(m_sendTimeout), m_sendingLimit)))
        closeLostPort(LossSeenBy::Send);
}

void SerialPortLibrary::dropUnsentBytes()
{
    if (!isOpen())
        return;
    // Both QSerialPort's buffer and the driver's queue.
    m_port->clear(QSerialPort::Output);
    m_port->clearError();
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
// room in its queue until the deadline. False when the device is gone; the
// bytes that can never leave are then dropped, so that they do not burst
// out on a later open.
bool SerialPortLibrary::handOverPendingBytes(QDeadlineTimer deadline)
{
    bool deviceThere = true;
    // QSerialPort's waitForBytesWritten() also waits for input, which a
    // write-only port cannot read, so the wait for room is done here.
    while (m_port->bytesToWrite() > 0) {
        pollfd request{m_port->handle(), POLLOUT, 0};
        const int ready = ::poll(&request, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            break; // time-out: the bytes stay queued
        const bool broken = ready < 0 || (request.revents & (POLLERR | POLLHUP | POLLNVAL));
        if (broken || !m_port->flush()) {
            m_port->clear(QSerialPort::Output);
            deviceThere = false;
            break;
        }
    }
    m_port->clearError();
    return deviceThere;
}

// Bytes handed to the driver that have not left the line yet.
qint64 SerialPortLibrary::bytesInDriverQueue() const
{
    int queued = 0;
    if (::ioctl(m_port->handle(), TIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
}

std::shared_ptr<PortLibrary> makeSerialPortLibrary()
{
    return std::make_shared<SerialPortLibrary>();
}
