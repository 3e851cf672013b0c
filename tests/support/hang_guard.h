// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the test program with a message if the scope it guards has not been
// left within the limit, so that a hang fails at once instead of waiting
// for the test runner's time-out.
class HangGuard
{
public:
    HangGuard(std::chrono::milliseconds limit, const char *what);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_left;
    bool m_done = false;
    std::thread m_watcher;
};
