// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_line.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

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
    : m_master(master)
    , m_slave(slave)
    , m_devicePath(std::move(devicePath))
{
    m_clock.start();
    m_arrival = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_arrival.get(), &QSocketNotifier::activated, this, &BoardLine::readPass);
    // A zero timer runs after the event loop's other work: paints, signals.
    m_nextPass = std::make_unique<QTimer>();
    m_nextPass->setSingleShot(true);
    m_nextPass->setInterval(0);
    connect(m_nextPass.get(), &QTimer::timeout, this, &BoardLine::readPass);
}

BoardLine::~BoardLine()
{
    m_nextPass.reset();
    m_arrival.reset();
    ::close(m_master);
    ::close(m_slave);
}

void BoardLine::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    if (held) {
        m_nextPass->stop();
        // Whatever comes meanwhile waits for the board, not the other way.
        m_lineFoundEmpty = false;
    } else {
        m_nextPass->start();
    }
    if (m_arrival->isEnabled() != !held && !m_readFailed)
        m_arrival->setEnabled(!held);
}

void BoardLine::readPass()
{
    char buffer[PassBytes];
    qsizetype taken = 0;
    while (!m_held && !m_readFailed && taken < PassBytes) {
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Truly empty: the pseudo-terminal hands over what it buffers
            // before it says so.
            m_lineFoundEmpty = true;
            return;
        }
        if (count <= 0) {
            // Cannot happen while the board holds the slave; should it all
            // the same, the notifier must not fire without end.
            qWarning("Virtuelle Platine: the line cannot be read: %s", std::strerror(errno));
            m_readFailed = true;
            m_arrival->setEnabled(false);
            return;
        }
        taken += count;
        const FrameAssembler::Line line =
            m_lineFoundEmpty ? FrameAssembler::Line::FoundEmpty : FrameAssembler::Line::NotEmptied;
        m_lineFoundEmpty = false;
        take(QByteArray(buffer, count), line);
    }
    // More may be waiting: the next pass reads on, after the event loop's
    // other work, until a read finds the line empty.
    if (!m_held && !m_readFailed)
        m_nextPass->start();
}

void BoardLine::take(const QByteArray &bytes, FrameAssembler::Line line)
{
    const qint64 arrivalNs = m_clock.nsecsElapsed();
    // The settings are those of the slave, as the sender left them.
    termios settings{};
    if (::tcgetattr(m_slave, &settings) == 0)
        emit lineSettingsRead(describeLineSettings(settings));
    emit bytesArrived(bytes);
    const FrameAssembler::Taken taken = m_frames.take(bytes, arrivalNs, line);
    for (int i = 0; i < taken.cutFrames; ++i)
        emit frameCut();
    for (const QByteArray &frame : taken.frames)
        emit frameArrived(frame);
}
