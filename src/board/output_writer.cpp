// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/output_writer.h"

#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <limits.h>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

// What the thread and the object share. The thread may outlive the object
// (it can sit in a write() that a strange reader never lets finish); it
// then holds the last reference, and reports to nobody.
struct OutputWriter::Shared
{
    int descriptor = -1;
    int wake[2] = {-1, -1};
    std::mutex mutex;
    std::condition_variable ended;
    QByteArray queue;      // what is still to be written
    bool backedUp = false; // told the board it is backed up
    bool stopping = false;
    bool finished = false;           // the thread has returned
    int error = 0;                   // the write failed: nothing more goes
    std::function<void(int)> failed; // cleared when the object goes
    std::function<void()> caughtUp;

    ~Shared()
    {
        for (int end : wake) {
            if (end >= 0)
                ::close(end);
        }
    }

    void wakeUp() const
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake[1], &byte, 1);
    }

    void takeWakeUps() const
    {
        char bytes[64];
        while (::read(wake[0], bytes, sizeof bytes) > 0) {}
    }

    // Called with the mutex held.
    void fail(int systemError)
    {
        error = systemError;
        queue.clear();
        if (failed)
            failed(systemError);
    }

    void run();
};

namespace {

// A pipe takes a write of up to PIPE_BUF bytes whole once poll() reports
// room, without blocking.
constexpr qsizetype Piece = PIPE_BUF;

} // namespace

void OutputWriter::Shared::run()
{
    // Signals are for the event loop's thread.
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::unique_lock<std::mutex> lock(mutex);
    while (error == 0) {
        const bool waiting = !queue.isEmpty();
        if (stopping && !waiting)
            break;
        lock.unlock();
        // Nothing queued: no events asked for, so that poll() reports only
        // errors and hang-ups. Bytes queued: room for them. On the way to
        // the end, nothing is waited for.
        pollfd watched[2] = {{descriptor, short(waiting ? POLLOUT : 0), 0}, {wake[0], POLLIN, 0}};
        const int ready = ::poll(watched, 2, stopping ? 0 : -1);
        lock.lock();
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            fail(errno);
            break;
        }
        if (watched[1].revents != 0) {
            takeWakeUps();
            continue; // look at the queue and the end again
        }
        if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            fail(watched[0].revents & POLLNVAL ? EBADF : EPIPE);
            break;
        }
        if (ready == 0) // the end, and the reader takes nothing now
            break;
        if (!(watched[0].revents & POLLOUT))
            continue;
        const QByteArray piece = queue.left(Piece);
        lock.unlock();
        ssize_t written = -1;
        do {
            written = ::write(descriptor, piece.constData(), size_t(piece.size()));
        } while (written < 0 && errno == EINTR);
        const int writeError = errno;
        lock.lock();
        if (written < 0) {
            fail(writeError);
            break;
        }
        queue.remove(0, written);
        if (backedUp && queue.size() <= OutputWriter::BacklogLimit / 2) {
            backedUp = false;
            if (caughtUp)
                caughtUp();
        }
    }
    finished = true;
    ended.notify_all();
}

OutputWriter::OutputWriter(int descriptor, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->descriptor = descriptor;
    if (::pipe2(m_shared->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_shared->error = errno;
        m_shared->finished = true;
        return;
    }
    // Reports reach the object in its own thread, and only while it exists.
    m_shared->failed = [this](int error) {
        QMetaObject::invokeMethod(
            this, [this, error] { emit failed(error); }, Qt::QueuedConnection);
    };
    m_shared->caughtUp = [this] {
        QMetaObject::invokeMethod(this, &OutputWriter::caughtUp, Qt::QueuedConnection);
    };
    std::thread([shared = m_shared] { shared->run(); }).detach();
}

OutputWriter::~OutputWriter()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->failed = nullptr;
    m_shared->caughtUp = nullptr;
    m_shared->stopping = true;
    if (m_shared->finished)
        return;
    m_shared->wakeUp();
    // Whatever the reader takes at once goes; a thread stuck in a write()
    // stays behind, ended with the process.
    m_shared->ended.wait_for(lock, std::chrono::milliseconds(EndWaitMs),
                             [this] { return m_shared->finished; });
}

void OutputWriter::write(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->error != 0 || m_shared->finished)
        return;
    const bool wasEmpty = m_shared->queue.isEmpty();
    m_shared->queue.append(bytes);
    if (m_shared->queue.size() > BacklogLimit)
        m_shared->backedUp = true;
    if (wasEmpty)
        m_shared->wakeUp();
}

bool OutputWriter::isBackedUp() const
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->backedUp;
}
