// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/regular_file.h"

#include <QByteArray>
#include <QString>

// A file named to be opened (on the command line, dropped, chosen among the
// files used last), read once: whole, within the pattern load's checks (a
// regular file of at most PatternFile::LargestLoadedFile bytes), and told
// by FileKind's rule whether it is a sequence. Whoever opens it goes on
// with these bytes; the file is not read again. A file that cannot be read
// is a sequence when its name says so; one refused as too large is looked
// at by its first bytes, so that the refusal that speaks is the sequence's
// when it begins as one.
//
// What the opening needs of the name is made here, where the name and the
// reason are known, so that whoever opens the file goes on with these
// results alone: the path a document keeps and shows, the name as messages
// show it, and, for a file that could not be read, why.
struct FileToOpen
{
    RegularFile::Contents contents;
    bool isSequence = false;
    // The name decoded (QFile::decodeName()), as a document keeps it.
    QString path;
    // The name as a message shows it (FileFailureText::shownName()).
    QString shownName;
    // For a file not read (contents.outcome is not Read): the load
    // command's whole message box text for a pattern file...
    QString patternFailure;
    // ... and, when it was not read at all (not too large), the reason a
    // sequence's message gives (FileFailureText::whyLoadFailed()).
    QString unreadReason;
};

FileToOpen readFileToOpen(const QByteArray &nativeName);

// The results above for `contents` read from `nativeName` by other means
// (within PatternFile::LargestLoadedFile, as the load command reads);
// isSequence is left false.
FileToOpen describeFileToOpen(const QByteArray &nativeName, const RegularFile::Contents &contents);
