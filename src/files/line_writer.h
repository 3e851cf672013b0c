// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// Writes lines to a descriptor (the program's standard output) from a
// thread of its own, so that a reader who reads slowly, or not at all,
// never holds up the one who writes: write() only queues. The descriptor
// stays blocking; only this thread waits on it.
//
// Once a write fails (the reader has gone: EPIPE with SIGPIPE ignored),
// the lines after it are dropped.
class LineWriter
{
public:
    explicit LineWriter(int descriptor);
    // Never waits for a reader: the lines still queued are written by the
    // thread while the process lives, and the thread is left to the end of
    // the process when it waits on the descriptor.
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    // Queues `line` (its line end included) to be written. Any thread.
    void write(QByteArray line);

    // `idle` is called on the writer's thread whenever everything queued
    // has been written (or dropped), and once at once (on the caller's) if
    // that is so now. It must be short and must not call this object.
    // Once this returns, or the writer is destroyed, a `idle` given before
    // is no longer running and is never called again; an empty function
    // stops the notices.
    void whenIdle(std::function<void()> idle);

    bool isIdle() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
