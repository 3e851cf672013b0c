// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// A sender of the test's own on a virtual board's link, without the port
// layer: raw 9600 8N1 unless the test asks for the settings a terminal
// opens with.
class RawSender
{
public:
    enum class Settings { Board, AsOpened };

    explicit RawSender(const QString &path, Settings settings = Settings::Board)
    {
        m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios line{};
        if (settings == Settings::Board && m_descriptor >= 0
            && ::tcgetattr(m_descriptor, &line) == 0) {
            cfmakeraw(&line);
            cfsetspeed(&line, B9600);
            ::tcsetattr(m_descriptor, TCSANOW, &line);
        }
    }
    ~RawSender()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    RawSender(const RawSender &) = delete;
    RawSender &operator=(const RawSender &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }

    // All of `bytes` at once.
    bool send(const QByteArray &bytes) const
    {
        return ::write(m_descriptor, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

private:
    int m_descriptor = -1;
};
