// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "inotify_watch.h"

#include <QFile>
#include <QList>

#include <sys/inotify.h>
#include <unistd.h>

// Opens a non-blocking inotify queue for one path and empties it on request. events() and
// touched() both draw on take(), so what one has returned the other no longer sees.
InotifyWatch::InotifyWatch(const QString &path, std::uint32_t mask)
    : m_queue(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    m_watching = m_queue >= 0
                 && ::inotify_add_watch(m_queue, QFile::encodeName(path).constData(), mask) >= 0;
}

InotifyWatch::~InotifyWatch()
{
    if (m_queue >= 0)
        ::close(m_queue);
}

QList<InotifyWatch::Event> InotifyWatch::take()
{
    QList<Event> taken;
    if (m_queue < 0)
        return taken;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_queue, buffer, sizeof buffer);
        // An empty queue makes the non-blocking read fail, which is the normal way out.
        if (got <= 0)
            return taken;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            taken.append({event->mask,
                          event->len ? QString::fromLocal8Bit(event->name) : QStringLiteral(".")});
            // Records vary in length: the name's `len` bytes, padding included, follow the fixed
            // part, so both are skipped to reach the next record.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

QStringList InotifyWatch::events()
{
    QStringList seen;
    for (const Event &event : take()) {
        if (event.mask & IN_OPEN)
            seen << QStringLiteral("open");
        if (event.mask & IN_CLOSE)
            seen << QStringLiteral("close");
        // IN_CLOSE covers closing after writing as well as after reading alone.
        if (!(event.mask & (IN_OPEN | IN_CLOSE)))
            seen << QStringLiteral("change");
    }
    return seen;
}

QStringList InotifyWatch::touched()
{
    QStringList names;
    for (const Event &event : take())
        names << event.name;
    return names;
}
