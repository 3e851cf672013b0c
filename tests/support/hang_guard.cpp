// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hang_guard.h"

#include <QtGlobal>

// Runs a watcher thread that sleeps until the destructor sets m_done or the limit passes, and in
// the latter case ends the program through qFatal().
HangGuard::HangGuard(std::chrono::milliseconds limit, const char *what)
{
    // The thread keeps the bare pointer, so the text of `what` must outlive the guard.
    m_watcher = std::thread([this, limit, what] {
        std::unique_lock lock(m_mutex);
        if (!m_left.wait_for(lock, limit, [this] { return m_done; }))
            qFatal("%s did not finish within %lld ms", what, static_cast<long long>(limit.count()));
    });
}

HangGuard::~HangGuard()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_left.notify_one();
    m_watcher.join();
}
