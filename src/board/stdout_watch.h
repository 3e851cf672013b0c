// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <thread>

// Tells when the reader of the program's standard output has gone (the
// other end of a pipe closed), without writing and without a timer: a
// thread sleeps in poll() until the system reports an error or a hang-up
// on it. Output to a terminal, a file or /dev/null never ends this way.
class StdoutWatch : public QObject
{
    Q_OBJECT

public:
    explicit StdoutWatch(int descriptor, QObject *parent = nullptr);
    ~StdoutWatch() override;

signals:
    void closed();

private:
    void watch(int descriptor);

    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};
