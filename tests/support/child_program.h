// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program run as a child process whose stdout and stderr the test reads,
// with the ending signals at their default handling whatever the test
// inherited, and an environment of the test's choosing. Used for the built
// program running as a virtual board, and for programs ended by a signal.
class ChildProgram
{
public:
    // `environment`: variables to set (a null value unsets one) on top of
    // the test's own. `output`, where given, becomes the child's stdout in
    // place of a pipe that the test reads (a fifo, /dev/null); readLine()
    // and readOutput() then read nothing.
    ChildProgram(const QStringList &arguments, const QMap<QByteArray, QByteArray> &environment = {},
                 int output = -1);
    // Arguments as bytes, which need not be valid in any encoding (a file
    // name that is no UTF-8).
    ChildProgram(const QList<QByteArray> &arguments,
                 const QMap<QByteArray, QByteArray> &environment = {}, int output = -1);
    ~ChildProgram(); // kills it where it still runs
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // The next line on stdout, without its line end; empty when none comes
    // within the limit.
    QByteArray readLine(int limitMs);
    // Stdout until `count` bytes have come or the limit has passed.
    QByteArray readOutput(qsizetype count, int limitMs);
    // What has come on stderr by now, waiting up to `limitMs` for the
    // first of it.
    QByteArray readErrors(int limitMs);

    // Closes the test's end of the child's stdout, as a reader that goes.
    void closeOutput();

    bool isRunning();
    bool waitForEnd(int limitMs);
    // "exit 0", "by signal 15" or "still running".
    QString howItEnded() const;
    bool exitedWith(int status) const;
    // The signal that ended the child, 0 while it runs or when it exited.
    int endingSignal() const;

private:
    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    int m_status = 0;
    bool m_ended = false;
    QByteArray m_pendingOutput;
};
