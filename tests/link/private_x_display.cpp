// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "private_x_display.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int StartLimitMs = 30'000;
constexpr int XdotoolLimitMs = 20'000;

// The display number that Xvfb writes to its -displayfd pipe once it is
// ready, or -1 when it ends or stays silent.
int readDisplayNumber(int readEnd)
{
    // The number may arrive in pieces, so chunks are gathered up to the newline: "1" and then
    // "2\n" make 12.
    QByteArray text;
    while (!text.endsWith('\n')) {
        pollfd ready{readEnd, POLLIN, 0};
        // The limit starts afresh with each poll, so it bounds the silence between two reads, not
        // the whole wait.
        const int polled = ::poll(&ready, 1, StartLimitMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return -1;
        char chunk[32];
        const ssize_t got = ::read(readEnd, chunk, sizeof chunk);
        if (got <= 0)
            return -1; // the server ended before it was ready
        text.append(chunk, got);
    }
    // toInt() returns 0 on failure, which would pass for display :0, so ok decides.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : -1;
}

} // namespace

PrivateXDisplay::~PrivateXDisplay()
{
    // Without a child there is nothing to stop, and kill() with 0 or -1 would signal a whole group
    // of processes.
    if (m_server <= 0)
        return;
    ::kill(m_server, SIGTERM);
    // Reaps the server, which would otherwise stay a zombie, and blocks until it has ended.
    int status = 0;
    ::waitpid(m_server, &status, 0);
}

bool PrivateXDisplay::start()
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
        m_whyNot = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
        return false;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        m_whyNot = QStringLiteral("no pipe for Xvfb's display number");
        return false;
    }
    const QByteArray program = server.toLocal8Bit();
    // pipe() sets no close-on-exec flag, so the server inherits the write end under this same
    // number.
    const QByteArray displayFd = QByteArray::number(pipeEnds[1]);
    // Ten arguments and the closing nullptr that posix_spawn needs. The pointers reach into
    // program and displayFd, which must live until the spawn.
    std::array<const char *, 11> argv{program.constData(), "-displayfd", displayFd.constData(),
                                      "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                                      "-dpi", "96", nullptr};
    // The server's output would only clutter the test's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&m_server, program.constData(), &actions, nullptr,
                                      const_cast<char *const *>(argv.data()), environ);
    // The parent's write end has to be closed as well: while it is open, read() sees no end of
    // file when the server dies, and the wait runs to its limit.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        // After a failed spawn the process number is unspecified; -1 keeps the destructor from
        // signalling it.
        m_server = -1;
        m_whyNot = QStringLiteral("Xvfb could not be started");
        return false;
    }
    const int number = readDisplayNumber(pipeEnds[0]);
    ::close(pipeEnds[0]);
    // The server may still be running here; m_server stays set, so the destructor ends it.
    if (number < 0) {
        m_whyNot = QStringLiteral("Xvfb reported no display within %1 s").arg(StartLimitMs / 1000);
        return false;
    }
    m_name = QStringLiteral(":%1").arg(number);
    return true;
}

bool runXdotool(const QString &display, const QStringList &arguments, QString *error)
{
    // Fills in the message if the caller wants one and returns false, so that each failure leaves
    // in one statement.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("xdotool %1: %2").arg(arguments.join(u' '), why);
        return false;
    };
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (program.isEmpty())
        return fail(QStringLiteral("not installed (Debian package xdotool)"));

    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xdotool.start(program, arguments);
    if (!xdotool.waitForStarted())
        return fail(QStringLiteral("did not start"));
    // qWaitFor() handles events between its checks. A plain waitForFinished() would block this
    // thread, and a window living in it could not react to the input.
    if (!QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, XdotoolLimitMs)) {
        xdotool.kill();
        xdotool.waitForFinished();
        return fail(QStringLiteral("did not return within %1 s").arg(XdotoolLimitMs / 1000));
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return fail(QStringLiteral("failed with exit code %1").arg(xdotool.exitCode()));
    return true;
}
