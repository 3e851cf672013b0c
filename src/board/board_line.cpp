// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_line.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

std::unique_ptr<BoardLine> BoardLine::open(QString *error)
{
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    char name[256] = {};
    if (::ptsname_r(master, name, sizeof name) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(master);
        ::close(slave);
        return nullptr;
    }
    return std::unique_ptr<BoardLine>(new BoardLine(master, slave, QFile::decodeName(name)));
}

BoardLine::BoardLine(int master, int slave, QString devicePath)
    : m_master(master), m_slave(slave), m_devicePath(std::move(devicePath))
{
    m_clock.start();
    m_arrival = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_arrival.get(), &QSocketNotifier::activated, this, &BoardLine::readArrived);
}

BoardLine::~BoardLine()
{
    m_arrival.reset();
    ::close(m_master);
    ::close(m_slave);
}

void BoardLine::readArrived()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (count <= 0) {
            // Cannot happen while the board holds the slave; should it all
            // the same, the notifier must not fire without end.
            qWarning("Virtuelle Platine: the line cannot be read: %s", std::strerror(errno));
            m_arrival->setEnabled(false);
            return;
        }
        const qint64 arrivalNs = m_clock.nsecsElapsed();
        // The settings are those of the slave, as the sender left them.
        termios settings {};
        if (::tcgetattr(m_slave, &settings) == 0)
            emit lineSettingsRead(describeLineSettings(settings));
        const QByteArray bytes(buffer, count);
        emit bytesArrived(bytes);
        const FrameAssembler::Taken taken = m_frames.take(bytes, arrivalNs);
        for (int i = 0; i < taken.cutFrames; ++i)
            emit frameCut();
        for (const QByteArray &frame : taken.frames)
            emit frameArrived(frame);
    }
}
