// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_left_open.h"

#include <QtGlobal>

#include <atomic>
#include <climits>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace PortLeftOpen {

namespace {

enum State : int { Free, Filling, Published, Releasing };

struct Record
{
    std::atomic<int> state{Free};
    int descriptor = -1;
    bool hasLineBefore = false;
    termios lineBefore{};
    char lockPath[PATH_MAX] = {};
};

static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

Record records[Capacity];

} // namespace

int record(int descriptor, const termios *lineBefore, const char *lockPath)
{
    const std::size_t lockLength = lockPath ? std::strlen(lockPath) : 0;
    if (lockLength >= sizeof Record::lockPath)
        return -1;
    for (int number = 0; number < Capacity; ++number) {
        Record &entry = records[number];
        int expected = Free;
        if (!entry.state.compare_exchange_strong(expected, Filling))
            continue;
        // A handler skips the record while it is being filled.
        entry.descriptor = descriptor;
        entry.hasLineBefore = lineBefore != nullptr;
        if (lineBefore)
            entry.lineBefore = *lineBefore;
        std::memcpy(entry.lockPath, lockPath ? lockPath : "", lockLength + 1);
        entry.state.store(Published, std::memory_order_release);
        return number;
    }
    return -1;
}

void withdraw(int recordNumber)
{
    if (recordNumber < 0 || recordNumber >= Capacity)
        return;
    int expected = Published;
    // A record that a handler is releasing stays with it: the process ends.
    records[recordNumber].state.compare_exchange_strong(expected, Free);
}

void releaseAll() noexcept
{
    for (Record &entry : records) {
        int expected = Published;
        if (!entry.state.compare_exchange_strong(expected, Releasing, std::memory_order_acquire))
            continue;
        if (entry.hasLineBefore)
            ::tcsetattr(entry.descriptor, TCSANOW, &entry.lineBefore);
        if (entry.lockPath[0] != '\0')
            ::unlink(entry.lockPath);
    }
}

} // namespace PortLeftOpen
