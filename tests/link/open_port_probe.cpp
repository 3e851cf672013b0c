// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Opens ports with the real port layer in a process of its own, so that a
// test can run the open as another user (setpriv) or from a session whose
// controlling terminal is a pseudo-terminal of the test's.
//
//   open_port_probe [--own-terminal DEVICE] DEFINITION...
//
// With --own-terminal the probe starts a session of its own, makes DEVICE
// its controlling terminal and its standard input, and prints the device's
// ICANON flag before and after the opens. For each definition it prints one
// line: the result of OPENCOM (0 or 1), the reason of the failure, and the
// group the failure names.

#include "link/serial_port_library.h"

#include <QCoreApplication>
#include <QTextStream>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char *reasonName(OpenFailureReason reason)
{
    switch (reason) {
    case OpenFailureReason::None:
        return "None";
    case OpenFailureReason::NoDevice:
        return "NoDevice";
    case OpenFailureReason::NoSuchDevice:
        return "NoSuchDevice";
    case OpenFailureReason::NoPermission:
        return "NoPermission";
    case OpenFailureReason::InUse:
        return "InUse";
    case OpenFailureReason::NotSerialPort:
        return "NotSerialPort";
    case OpenFailureReason::OwnTerminal:
        return "OwnTerminal";
    case OpenFailureReason::Console:
        return "Console";
    case OpenFailureReason::PtyMultiplexer:
        return "PtyMultiplexer";
    case OpenFailureReason::SettingsRefused:
        return "SettingsRefused";
    case OpenFailureReason::BoardGone:
        return "BoardGone";
    case OpenFailureReason::Other:
        return "Other";
    }
    return "?";
}

bool canonical(int descriptor)
{
    termios settings{};
    return ::tcgetattr(descriptor, &settings) == 0 && (settings.c_lflag & ICANON);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QTextStream out(stdout);

    int terminal = -1;
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--own-terminal")) {
        const QByteArray device = arguments.at(1).toLocal8Bit();
        arguments = arguments.mid(2);
        // A session leader without a terminal gets the first one it opens.
        if (::setsid() < 0 || (terminal = ::open(device.constData(), O_RDWR)) < 0
            || ::dup2(terminal, STDIN_FILENO) < 0) {
            out << "no own terminal\n";
            return 2;
        }
        out << "canonical before " << canonical(terminal) << '\n';
    }

    SerialPortLibrary port;
    for (const QString &definition : arguments) {
        const std::int16_t result = port.OPENCOM(definition.toLocal8Bit());
        const OpenFailure failure = port.lastOpenFailure();
        out << (result != 0 ? 1 : 0) << ' ' << reasonName(failure.reason) << ' '
            << failure.deviceGroup << '\n';
        port.CLOSECOM();
    }
    if (terminal >= 0)
        out << "canonical after " << canonical(terminal) << '\n';
    return 0;
}
