// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "child_program.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with posix_spawn, its stdout and stderr on pipes, and lets a test read them
// against deadlines and learn how the child ended. The constructor prepares arguments, environment
// and signal state before the spawn; the read methods then poll the pipes, and stdout bytes not
// yet asked for wait in m_pendingOutput, which readLine() and readOutput() share. The exit status
// is collected by isRunning(), directly or through waitForEnd(), so one of these has to run before
// howItEnded(), exitedWith() or endingSignal() can report an end.
extern char **environ;

namespace {

// Copies the inherited variables that `changes` does not name, then adds the changed ones, so no
// changed name appears twice. A null value leaves the variable out, while an empty but non-null
// one sets it as "NAME=".
QList<QByteArray> environmentWith(const QMap<QByteArray, QByteArray> &changes)
{
    QList<QByteArray> entries;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (!changes.contains(text.left(text.indexOf('='))))
            entries << text;
    }
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        if (!change.value().isNull())
            entries << change.key() + '=' + change.value();
    }
    return entries;
}

// Waits for something to read on `descriptor` until the deadline.
bool readable(int descriptor, const QDeadlineTimer &deadline)
{
    // The end of the stream also makes poll() return above 0, so callers must still treat a read
    // of 0 bytes as the end. An expired deadline becomes a wait of 0 ms, which still finds data
    // already there.
    pollfd request{descriptor, POLLIN, 0};
    return ::poll(&request, 1, int(qMax<qint64>(0, deadline.remainingTime()))) > 0;
}

} // namespace

namespace {

QList<QByteArray> encoded(const QStringList &arguments)
{
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    return bytes;
}

} // namespace

ChildProgram::ChildProgram(const QStringList &arguments,
                           const QMap<QByteArray, QByteArray> &environment, int givenOutput)
    : ChildProgram(encoded(arguments), environment, givenOutput)
{}

ChildProgram::ChildProgram(const QList<QByteArray> &arguments,
                           const QMap<QByteArray, QByteArray> &environment, int givenOutput)
{
    int output[2];
    int errors[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return;
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        return;
    }
    // From here the destructor owns both read ends, even if the spawn fails.
    m_output = output[0];
    m_errors = errors[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipes are close-on-exec, but dup2 makes copies without that flag, so the child keeps
    // just its standard descriptors and not the pipes' original ends.
    posix_spawn_file_actions_adddup2(&actions, givenOutput >= 0 ? givenOutput : output[1],
                                     STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored and blocked signals would pass through the exec into the child. These four go back
    // to their default action, and the emptied set then serves as a mask that blocks nothing.
    sigset_t signalSet;
    sigemptyset(&signalSet);
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGPIPE})
        sigaddset(&signalSet, signalNumber);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // argv and envp hold bare pointers into `own` and `entries`, so both lists must stay alive and
    // unchanged until posix_spawn() has returned.
    QList<QByteArray> own = arguments;
    QList<char *> argv;
    for (QByteArray &argument : own)
        argv << argument.data();
    argv << nullptr;
    QList<QByteArray> entries = environmentWith(environment);
    QList<char *> envp;
    for (QByteArray &entry : entries)
        envp << entry.data();
    envp << nullptr;
    // The program is taken as a path and not looked up in PATH. The pid is not specified after a
    // failure, hence the reset that started() relies on.
    if (::posix_spawn(&m_pid, argv.first(), &actions, &attributes, argv.data(), envp.data()) != 0)
        m_pid = -1;
    // The parent's write ends are closed along with these; while they stayed open, reading would
    // never meet the end of the stream after the child's exit.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(output[1]);
    ::close(errors[1]);
    if (givenOutput >= 0) {
        ::close(m_output);
        m_output = -1;
    }
    ::fcntl(m_errors, F_SETFL, O_NONBLOCK);
}

ChildProgram::~ChildProgram()
{
    // A child already reaped is left alone, since its pid may by now belong to another process.
    // The waitpid() keeps a killed child from staying behind as a zombie.
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    for (int descriptor : {m_output, m_errors}) {
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

QByteArray ChildProgram::readLine(int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        // Buffered lines are handed out before the deadline is looked at. With "a\nb" pending this
        // returns "a" and keeps "b"; an unfinished last line stays pending, where readOutput() can
        // still fetch it.
        const qsizetype end = m_pendingOutput.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_pendingOutput.left(end);
            m_pendingOutput.remove(0, end + 1);
            return line;
        }
        if (m_output < 0 || deadline.hasExpired() || !readable(m_output, deadline))
            return QByteArray();
        char buffer[512];
        const ssize_t count = ::read(m_output, buffer, sizeof buffer);
        if (count <= 0)
            return QByteArray();
        m_pendingOutput.append(buffer, count);
    }
}

QByteArray ChildProgram::readOutput(qsizetype count, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (m_pendingOutput.size() < count && m_output >= 0 && readable(m_output, deadline)) {
        char buffer[512];
        const ssize_t read = ::read(m_output, buffer, sizeof buffer);
        if (read <= 0)
            break;
        m_pendingOutput.append(buffer, read);
    }
    // May be shorter than `count` after a time-out or the end of the stream. For a count of 3,
    // with "ab" pending and "cdef" read, it returns "abc" and leaves "def" for the next call.
    const QByteArray taken = m_pendingOutput.left(count);
    m_pendingOutput.remove(0, taken.size());
    return taken;
}

QByteArray ChildProgram::readErrors(int limitMs)
{
    QByteArray errors;
    const QDeadlineTimer deadline(limitMs);
    // The limit covers the wait for the first bytes; after that reading goes on until 50 ms pass
    // in silence or the stream ends, so the call can outlast the limit.
    if (!readable(m_errors, deadline))
        return errors;
    // Whatever else comes right behind the first of it.
    while (readable(m_errors, QDeadlineTimer(50))) {
        char buffer[512];
        const ssize_t count = ::read(m_errors, buffer, sizeof buffer);
        if (count <= 0)
            break;
        errors.append(buffer, count);
    }
    return errors;
}

void ChildProgram::closeOutput()
{
    if (m_output >= 0)
        ::close(m_output);
    m_output = -1;
}

bool ChildProgram::isRunning()
{
    if (m_ended || m_pid <= 0)
        return false;
    // With WNOHANG, waitpid() gives 0 while the child runs and its pid once, when it is reaped.
    // m_ended records that moment, so the status is not asked for again.
    return !(m_ended = ::waitpid(m_pid, &m_status, WNOHANG) == m_pid);
}

bool ChildProgram::waitForEnd(int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    // A child that never started counts as not running, so this returns false at once.
    while (isRunning() && !deadline.hasExpired())
        QThread::msleep(5);
    return m_ended;
}

QString ChildProgram::howItEnded() const
{
    if (!m_ended)
        return QStringLiteral("still running");
    return WIFSIGNALED(m_status) ? QStringLiteral("by signal %1").arg(WTERMSIG(m_status))
                                 : QStringLiteral("exit %1").arg(WEXITSTATUS(m_status));
}

bool ChildProgram::exitedWith(int status) const
{
    return m_ended && WIFEXITED(m_status) && WEXITSTATUS(m_status) == status;
}

int ChildProgram::endingSignal() const
{
    return m_ended && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0;
}
