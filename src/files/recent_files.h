// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

// One of the files used last: its name as the file system spells it, and
// whether it is a sequence file rather than a pattern.
struct RecentFile
{
    QByteArray nativeName;
    bool isSequence = false;

    friend bool operator==(const RecentFile &a, const RecentFile &b)
    {
        return a.nativeName == b.nativeName && a.isSequence == b.isSequence;
    }
};

// The files loaded or saved last, newest first, kept in the settings file
// under files/recent. Each name is stored percent-encoded, so that a name
// that is no valid UTF-8 comes back byte for byte.
namespace RecentFiles {

// How many files are remembered.
constexpr int Kept = 8;

// The files remembered, newest first, without those that no longer lead to
// a regular file. Whether one is a sequence file is decided now, by
// FileKind's rule.
QList<RecentFile> read();

// Puts the file `nativeName` first (made absolute), dropping it from
// further down and the oldest beyond Kept.
void remember(const QByteArray &nativeName);

} // namespace RecentFiles
