// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_left_open.h"

#include "link/signal_safe_table.h"

#include <QtGlobal>

#include <climits>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace PortLeftOpen {

namespace {

// Holds everything by value, the path included, so releasing it needs no memory from the heap. The
// descriptor is only borrowed: releaseAll() does not close it.
struct Record
{
    int descriptor = -1;
    bool hasLineBefore = false;
    termios lineBefore{};
    char lockPath[PATH_MAX] = {};
};

SignalSafeTable<Record, Capacity> records;

} // namespace

int record(int descriptor, const termios *lineBefore, const char *lockPath)
{
    const std::size_t lockLength = lockPath ? std::strlen(lockPath) : 0;
    // A path of exactly PATH_MAX characters is refused too, as its terminating zero would not fit.
    if (lockLength >= sizeof Record::lockPath)
        return -1;
    return records.publish([&](Record &entry) {
        entry.descriptor = descriptor;
        entry.hasLineBefore = lineBefore != nullptr;
        if (lineBefore)
            entry.lineBefore = *lineBefore;
        // The added 1 copies the terminating zero. Without a path just that zero is written, which
        // releaseAll() reads as no lock file.
        std::memcpy(entry.lockPath, lockPath ? lockPath : "", lockLength + 1);
    });
}

void withdraw(int recordNumber)
{
    records.withdraw(recordNumber);
}

void releaseAll() noexcept
{
    records.takeAll([](const Record &entry) {
        // TCSANOW does not wait for pending output, which could hold up the signal handler. The
        // line is set back before the lock file goes.
        if (entry.hasLineBefore)
            ::tcsetattr(entry.descriptor, TCSANOW, &entry.lineBefore);
        if (entry.lockPath[0] != '\0')
            ::unlink(entry.lockPath);
    });
}

} // namespace PortLeftOpen
