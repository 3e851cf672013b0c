// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/stderr_complaint.h"

#include "app/command_line.h"
#include "app/sendable_files.h"
#include "files/file_failure_text.h"

#include <cstdio>

// Tells failures and warnings on stderr in the local encoding, flushing after each message.
// complainOfUnsendable() turns a SendableFiles into an exit status, or into nothing when the
// caller may go on.
void complainOnStderr(const QString &message)
{
    const QString first = message.section(QStringLiteral("\n\n"), 0, 0);
    std::fputs(QStringLiteral("mustergenerator: %1\n").arg(first).toLocal8Bit().constData(),
               stderr);
    std::fflush(stderr);
}

std::optional<int> complainOfUnsendable(const SendableFiles &sendable)
{
    // Must come before the test of `failure`, which a usage error fills as well: the other way
    // round the status would be 1.
    if (sendable.usageError) {
        std::fputs(usageErrorText(sendable.failure).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return UsageError;
    }
    if (!sendable.failure.isEmpty()) {
        complainOnStderr(sendable.failure);
        return 1;
    }
    for (const QString &warning : sendable.warnings)
        complainOnStderr(warning);
    return std::nullopt;
}

QString portLostComplaint(const QString &portText)
{
    return QStringLiteral("Die Schnittstelle %1 ist weggefallen; es wurde nicht alles gesendet.")
        .arg(FileFailureText::shownName(portText));
}
