// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <thread>

// The other side of a line that never stops sending, as `cat /dev/zero`
// on the far end of a pseudo-terminal: a thread writes zeros to the far
// end's descriptor as fast as the line takes them, until stop().
class FarEndStream
{
public:
    explicit FarEndStream(int farEnd);
    ~FarEndStream() { stop(); }
    FarEndStream(const FarEndStream &) = delete;
    FarEndStream &operator=(const FarEndStream &) = delete;

    // Bytes the line has taken so far.
    long long written() const { return m_written.load(); }
    // Ends the writing; the descriptor is left open.
    void stop();

private:
    void run(int farEnd);

    std::atomic<bool> m_stopping{false};
    std::atomic<long long> m_written{0};
    std::thread m_writer;
};
