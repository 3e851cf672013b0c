// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// What the kernel reports of one file or folder while the watch lives
// (inotify): which opens and closes a device saw, which files of a folder
// were touched. Nothing blocks: events() takes what has arrived.
class InotifyWatch
{
public:
    // `mask`: the inotify events to report, IN_OPEN | IN_CLOSE for one.
    InotifyWatch(const QString &path, std::uint32_t mask);
    ~InotifyWatch();
    InotifyWatch(const InotifyWatch &) = delete;
    InotifyWatch &operator=(const InotifyWatch &) = delete;

    // False where the path cannot be watched (missing, no permission).
    bool isWatching() const { return m_watching; }

    // The events since the last call, in order: "open", "close" or
    // "change" for each (IN_OPEN, IN_CLOSE, anything else).
    QStringList events();
    // The names the events since the last call came from, in order: the
    // file's name in a watched folder, "." for the watched path itself.
    QStringList touched();

private:
    struct Event
    {
        std::uint32_t mask;
        QString name;
    };
    QList<Event> take();

    int m_queue = -1;
    bool m_watching = false;
};
