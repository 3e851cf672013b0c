// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

// What a child program wrote on stderr, less Qt's notice that the lock file
// of its port in /var/lock was no longer its own when it closed the port.
// Test programs running side by side reuse the numbers of pseudo-terminals
// at once, so the lock of a number just freed by one test can be taken
// over by another test's program: a race of the tests, not the program's.
inline QByteArray programErrors(const QByteArray &text)
{
    QByteArray kept;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("Could not remove our own lock file"))
            continue;
        kept += line + '\n';
    }
    kept.chop(1);
    return kept;
}
