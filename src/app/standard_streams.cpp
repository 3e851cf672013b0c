// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/standard_streams.h"

#include "app/command_line.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace StandardStreams {

namespace {

std::array<bool, 3> &closedAtStart()
{
    static std::array<bool, 3> closed{};
    return closed;
}

} // namespace

void openClosedOnes()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart()[std::size_t(descriptor)] = true;
        // The lowest free number is this one, as the ones below are open
        // by now; should /dev/null be missing, the stream stays closed and
        // is still known as closed.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

bool wasClosed(int descriptor)
{
    return descriptor >= STDIN_FILENO && descriptor <= STDERR_FILENO
           && closedAtStart()[std::size_t(descriptor)];
}

std::optional<QString> closedStreamProblem(const CommandLine &commandLine)
{
    const bool readsInput = commandLine.send && commandLine.send->fromStandardInput;
    const bool writesOutput = readsInput || commandLine.exportCode
                              || (commandLine.virtualBoard && commandLine.printFrames);
    if (readsInput && wasClosed(STDIN_FILENO))
        return QStringLiteral("Die Standardeingabe ist geschlossen: von ihr können keine Muster "
                              "gelesen werden.");
    if (writesOutput && wasClosed(STDOUT_FILENO))
        return QStringLiteral("Die Standardausgabe ist geschlossen: die Ausgabe kann nicht "
                              "geschrieben werden.");
    return std::nullopt;
}

} // namespace StandardStreams
