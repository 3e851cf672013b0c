// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_input.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// The failure message divides this by 1000 as a whole number, so 20'000 reads "20 s" and a part of
// a second would be dropped.
constexpr int XdotoolLimitMs = 20'000;

} // namespace

bool runXdotool(const QStringList &arguments, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("xdotool %1: %2").arg(arguments.join(u' '), why);
        return false;
    };
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (program.isEmpty())
        return fail(QStringLiteral("not installed (Debian package xdotool)"));

    QProcess xdotool;
    // What xdotool writes to its error channel goes straight to the test's own, so `error` only
    // carries the exit code.
    xdotool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xdotool.start(program, arguments);
    if (!xdotool.waitForStarted())
        return fail(QStringLiteral("did not start"));
    if (!QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, XdotoolLimitMs)) {
        xdotool.kill();
        // Collects the killed process, so that `xdotool` is not destroyed while it still runs.
        xdotool.waitForFinished();
        return fail(QStringLiteral("did not return within %1 s").arg(XdotoolLimitMs / 1000));
    }
    // The exit code means something only after a normal exit, so a crash is told apart first.
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return fail(QStringLiteral("failed with exit code %1").arg(xdotool.exitCode()));
    return true;
}
