// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/regular_file.h"

#include <QByteArray>

// A file named to be opened (on the command line, dropped, chosen among the
// files used last), read once: whole, within the pattern load's checks (a
// regular file of at most PatternFile::LargestLoadedFile bytes), and told
// by FileKind's rule whether it is a sequence. Whoever opens it goes on
// with these bytes; the file is not read again. A file that cannot be read
// is a sequence when its name says so; one refused as too large is looked
// at by its first bytes, so that the refusal that speaks is the sequence's
// when it begins as one.
struct FileToOpen
{
    RegularFile::Contents contents;
    bool isSequence = false;
};

FileToOpen readFileToOpen(const QByteArray &nativeName);
