// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/device_check.h"

#include "files/posix_status.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Linux device numbers of the terminals that are no line to a board.
constexpr unsigned VirtualConsoleMajor = 4; // minors 0..63; 64 and up are ttyS
constexpr unsigned LastVirtualConsole = 63;
constexpr unsigned TerminalMajor = 5;
constexpr unsigned OwnTerminalMinor = 0; // /dev/tty
constexpr unsigned ConsoleMinor = 1;
constexpr unsigned MultiplexerMinor = 2; // /dev/ptmx

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The controlling terminal from /proc/self/stat (field 7, tty_nr), or 0.
dev_t controllingTerminal()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name in field 2 may hold blanks; it ends at the last ')'.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    if (fields.size() < 5)
        return 0;
    bool ok = false;
    const unsigned long number = fields.at(4).toULong(&ok); // state ppid pgrp session tty_nr
    if (!ok || number == 0)
        return 0;
    return makedev((number >> 8) & 0xfff, (number & 0xff) | ((number >> 12) & 0xfff00));
}

// The terminal the program runs in: its controlling terminal, or a terminal
// on its standard input, output or error.
bool isOwnTerminal(dev_t device)
{
    if (device == controllingTerminal())
        return true;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        struct stat status
        {
        };
        if (::isatty(descriptor) && ::fstat(descriptor, &status) == 0 && S_ISCHR(status.st_mode)
            && status.st_rdev == device)
            return true;
    }
    return false;
}

} // namespace

OpenFailure checkPortDevice(const QString &path)
{
    OpenFailure failure;
    failure.device = path;
    const auto status = statusOf(path);
    if (!status) {
        const int error = errno;
        failure.systemMessage = systemMessage(error);
        failure.reason = error == ENOENT || error == ENOTDIR ? OpenFailureReason::NoSuchDevice
                         : error == EACCES                   ? OpenFailureReason::NoPermission
                                                             : OpenFailureReason::Other;
        return failure;
    }
    if (!S_ISCHR(status->st_mode)) {
        failure.reason = OpenFailureReason::NotSerialPort;
        return failure;
    }
    const unsigned major = ::major(status->st_rdev);
    const unsigned minor = ::minor(status->st_rdev);
    // In a container /dev/console may be a pseudo-terminal mounted over it.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (major == TerminalMajor && minor == OwnTerminalMinor)
        failure.reason = OpenFailureReason::OwnTerminal;
    else if ((major == TerminalMajor && minor == ConsoleMinor)
             || (major == VirtualConsoleMajor && minor <= LastVirtualConsole)
             || target == QLatin1String("/dev/console"))
        failure.reason = OpenFailureReason::Console;
    else if (major == TerminalMajor && minor == MultiplexerMinor)
        failure.reason = OpenFailureReason::PtyMultiplexer;
    else if (isOwnTerminal(status->st_rdev))
        failure.reason = OpenFailureReason::OwnTerminal;
    return failure;
}

QString deviceBehind(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

bool isSameDevice(const QString &first, const QString &second)
{
    const auto a = statusOf(first);
    const auto b = statusOf(second);
    if (!a || !b)
        return false;
    if (S_ISCHR(a->st_mode) && S_ISCHR(b->st_mode))
        return a->st_rdev == b->st_rdev;
    return a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

bool mayWriteDevice(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

QString owningGroup(const QString &path)
{
    const auto status = statusOf(path);
    if (!status)
        return QString();
    if (const group *owner = ::getgrgid(status->st_gid))
        return QString::fromLocal8Bit(owner->gr_name);
    return QString::number(status->st_gid);
}
