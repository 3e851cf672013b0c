// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/stdout_watch.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

StdoutWatch::StdoutWatch(int descriptor, QObject *parent) : QObject(parent)
{
    if (::pipe2(m_stop, O_CLOEXEC) != 0)
        return;
    m_thread = std::thread([this, descriptor] { watch(descriptor); });
}

StdoutWatch::~StdoutWatch()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stop[1], &stop, 1);
        m_thread.join();
    }
    for (int descriptor : m_stop) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

void StdoutWatch::watch(int descriptor)
{
    // No events asked for: poll() reports only errors and hang-ups, which
    // it always reports.
    pollfd watched[2] = {{descriptor, 0, 0}, {m_stop[0], POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(watched, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || watched[1].revents != 0)
            return;
        if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            // Queued to the object's own thread.
            QMetaObject::invokeMethod(this, &StdoutWatch::closed, Qt::QueuedConnection);
            return;
        }
    }
}
