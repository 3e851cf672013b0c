// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "far_end_stream.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

FarEndStream::FarEndStream(int farEnd)
    : m_writer([this, farEnd] { run(farEnd); })
{}

void FarEndStream::stop()
{
    m_stopping.store(true);
    if (m_writer.joinable())
        m_writer.join();
}

void FarEndStream::run(int farEnd)
{
    const char zeros[4096] = {};
    while (!m_stopping.load()) {
        // Short waits, so that stop() is never held up by a full line.
        pollfd request{farEnd, POLLOUT, 0};
        const int ready = ::poll(&request, 1, 20);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0)
            continue;
        if (request.revents & (POLLERR | POLLHUP | POLLNVAL))
            return;
        const ssize_t sent = ::write(farEnd, zeros, sizeof zeros);
        if (sent > 0)
            m_written.fetch_add(sent);
    }
}
