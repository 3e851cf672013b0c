// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

// Writes one of the program's outputs (stdout, stderr) from a thread of its
// own, so that a reader that reads slowly or not at all never stops the
// event loop: the board keeps its window, its signals and its end. The
// descriptor stays as it is (blocking): it is shared with whoever started
// the program, and the writer only writes when poll() says there is room,
// in pieces a pipe takes whole.
//
// The same thread tells when the reader has gone (a pipe's other end
// closed), without a timer: while nothing is queued it sleeps in poll()
// until the system reports an error or a hang-up on the descriptor. Output
// to a terminal, a file or /dev/null never ends this way.
class OutputWriter : public QObject
{
    Q_OBJECT

public:
    // Above this many queued bytes the writer counts as backed up.
    static constexpr qsizetype BacklogLimit = 64 * 1024;
    // How long the end waits for queued bytes to go to a reader that
    // takes them; a reader that takes nothing is not waited for.
    static constexpr int EndWaitMs = 200;

    explicit OutputWriter(int descriptor, QObject *parent = nullptr);
    // Writes what the reader takes at once and ends; never waits for a
    // reader that does not read.
    ~OutputWriter() override;
    OutputWriter(const OutputWriter &) = delete;
    OutputWriter &operator=(const OutputWriter &) = delete;

    // Queues `bytes`; they go out in order. Does nothing once failed.
    void write(const QByteArray &bytes);
    // More than BacklogLimit bytes are waiting for the reader.
    bool isBackedUp() const;

signals:
    // After isBackedUp(), the queue has gone down to half the limit.
    void caughtUp();
    // Nothing more can be written: EPIPE when the reader has gone, else
    // the system's error. Nothing is queued from then on.
    void failed(int error);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
