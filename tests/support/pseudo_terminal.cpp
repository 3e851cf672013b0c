// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pseudo_terminal.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Opens a pseudo-terminal pair and plays the other side of a serial line. Bytes written to the
// device path come out at m_farEnd, where receive() and receiveFrames() wait with poll() against a
// deadline. The object keeps m_deviceEnd open as well, to read the line settings, fill the queue
// or claim the line. Either descriptor is -1 once closed, which the reading loops and the closing
// methods check first.
PseudoTerminal::PseudoTerminal()
{
    char path[256] = {};
    if (::openpty(&m_farEnd, &m_deviceEnd, path, nullptr, nullptr) != 0) {
        // With both at -1, isOpen() is false and the destructor closes nothing.
        m_farEnd = m_deviceEnd = -1;
        return;
    }
    m_devicePath = QString::fromLocal8Bit(path);
    ::fcntl(m_farEnd, F_SETFL, ::fcntl(m_farEnd, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    closeFarEnd();
    if (m_deviceEnd >= 0)
        ::close(m_deviceEnd);
}

QByteArray PseudoTerminal::definition(const QByteArray &settings) const
{
    return "COM" + m_devicePath.toLocal8Bit() + ":" + settings;
}

QByteArray PseudoTerminal::receive(int count, int waitLimitMs)
{
    QByteArray received;
    const QDeadlineTimer deadline(waitLimitMs);
    while (m_farEnd >= 0 && received.size() < count) {
        pollfd request{m_farEnd, POLLIN, 0};
        // The time left is worked out anew on each pass, so an interrupted or partial read does
        // not extend the limit.
        const int ready = ::poll(&request, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        // Ends on the time limit, on an error, or on a hang-up with nothing left to read; what
        // arrived so far is still returned.
        if (ready <= 0 || !(request.revents & POLLIN))
            break;
        char chunk[4096];
        const ssize_t got =
            ::read(m_farEnd, chunk, std::min<qsizetype>(sizeof chunk, count - received.size()));
        if (got <= 0)
            break;
        received.append(chunk, got);
    }
    return received;
}

QList<PseudoTerminal::ArrivedFrame> PseudoTerminal::receiveFrames(
    int count, int frameSize, int waitLimitMs,
    const std::function<bool(const QByteArray &)> &isLast)
{
    QList<ArrivedFrame> frames;
    const QDeadlineTimer deadline(waitLimitMs);
    const auto lastIsWhole = [&] {
        return !frames.isEmpty() && frames.constLast().bytes.size() == frameSize;
    };
    // Checked only on a whole frame, so isLast never sees a partial one and the count is not met
    // by a frame still being filled.
    const auto done = [&] {
        return lastIsWhole()
               && (frames.size() >= count || (isLast && isLast(frames.constLast().bytes)));
    };
    while (m_farEnd >= 0 && frameSize > 0 && !done()) {
        pollfd request{m_farEnd, POLLIN, 0};
        const int ready = ::poll(&request, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(request.revents & POLLIN))
            break;
        // Taken after poll() reports data and before the read, so it is as close as possible to
        // the arrival of the first byte.
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        const bool starts = frames.isEmpty() || lastIsWhole();
        // With frames of 10 bytes, a read that brings 4 leaves room for 6. The next read asks for
        // no more than those 6, and the one after it starts a new frame with its own time.
        const qsizetype room = starts ? frameSize : frameSize - frames.constLast().bytes.size();
        char chunk[4096];
        const ssize_t got = ::read(m_farEnd, chunk, std::min<qsizetype>(sizeof chunk, room));
        if (got <= 0)
            break;
        // Appended only after a successful read, so the list never holds an empty frame.
        if (starts)
            frames.append({QByteArray(), now});
        frames.last().bytes.append(chunk, got);
    }
    return frames;
}

termios PseudoTerminal::lineSettings() const
{
    // Zeroed first, so a failed tcgetattr(), as after vanish(), gives back all zeros.
    termios settings{};
    ::tcgetattr(m_deviceEnd, &settings);
    return settings;
}

qint64 PseudoTerminal::fillQueue()
{
    // Non-blocking for the filling only, so that the last write fails with
    // EAGAIN instead of waiting; the device end is blocking again afterwards.
    const int flags = ::fcntl(m_deviceEnd, F_GETFL);
    ::fcntl(m_deviceEnd, F_SETFL, flags | O_NONBLOCK);
    qint64 queued = 0;
    const QByteArray filler(512, 'x');
    const QDeadlineTimer deadline(5000);
    // The far end's line discipline takes over queued bytes a moment after
    // they were written and so makes room again: full means that a pass
    // after a short wait finds no room either.
    for (bool roomFound = true; roomFound && !deadline.hasExpired();) {
        roomFound = false;
        while (!deadline.hasExpired()) {
            const ssize_t written = ::write(m_deviceEnd, filler.constData(), filler.size());
            if (written < 0)
                break; // EAGAIN: no room at the moment
            // A write may take fewer than 512 bytes, so the count comes from its result and not
            // from the filler's size.
            queued += written;
            roomFound = true;
        }
        ::usleep(20000);
    }
    ::fcntl(m_deviceEnd, F_SETFL, flags);
    return queued;
}

void PseudoTerminal::closeFarEnd()
{
    if (m_farEnd >= 0)
        ::close(m_farEnd);
    // Marks it closed, so that a second call or the destructor cannot close a descriptor that has
    // since been given the same number.
    m_farEnd = -1;
}

void PseudoTerminal::vanish()
{
    closeFarEnd();
    if (m_deviceEnd >= 0)
        ::close(m_deviceEnd);
    m_deviceEnd = -1;
}

bool PseudoTerminal::holdExclusively()
{
    return m_deviceEnd >= 0 && ::ioctl(m_deviceEnd, TIOCEXCL) == 0;
}
