// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/line_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>
#include <unistd.h>

struct LineWriter::Shared
{
    int descriptor = -1;
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<QByteArray> lines;
    bool writing = false; // a line is being written, outside the lock
    bool failed = false;
    bool closing = false;
    std::function<void()> idle;
    bool callingIdle = false; // `idle` runs, outside the lock
    std::condition_variable idleDone;
};

namespace {

// Writes all of `bytes`; false when the descriptor takes no more.
bool writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

LineWriter::LineWriter(int descriptor)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->descriptor = descriptor;
    // The thread holds the shared state itself: it may outlive this object.
    std::thread([shared = m_shared] {
        std::unique_lock<std::mutex> lock(shared->mutex);
        for (;;) {
            shared->queued.wait(lock, [&] { return shared->closing || !shared->lines.empty(); });
            if (shared->lines.empty())
                return; // closing, and everything written
            const QByteArray line = std::move(shared->lines.front());
            shared->lines.pop_front();
            if (!shared->failed) {
                shared->writing = true;
                lock.unlock();
                const bool written = writeAll(shared->descriptor, line);
                lock.lock();
                shared->writing = false;
                if (!written) {
                    shared->failed = true;
                    shared->lines.clear();
                }
            }
            if (shared->lines.empty() && shared->idle) {
                const std::function<void()> idle = shared->idle;
                shared->callingIdle = true;
                lock.unlock();
                idle();
                lock.lock();
                shared->callingIdle = false;
                shared->idleDone.notify_all();
            }
        }
    }).detach();
}

LineWriter::~LineWriter()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->closing = true;
    m_shared->idle = nullptr;
    m_shared->queued.notify_one();
    // The notice is short; it must not outlive what it tells.
    m_shared->idleDone.wait(lock, [&] { return !m_shared->callingIdle; });
}

void LineWriter::write(QByteArray line)
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->failed)
        return;
    m_shared->lines.push_back(std::move(line));
    m_shared->queued.notify_one();
}

void LineWriter::whenIdle(std::function<void()> idle)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->idle = idle;
    // An earlier notice still under way is over before this returns.
    m_shared->idleDone.wait(lock, [&] { return !m_shared->callingIdle; });
    const bool idleNow = m_shared->lines.empty() && !m_shared->writing;
    lock.unlock();
    if (idleNow && idle)
        idle();
}

bool LineWriter::isIdle() const
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->lines.empty() && !m_shared->writing;
}
