// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// The one rule that tells a sequence file from a pattern file wherever the
// program chooses between them (a file named on the command line or to
// --send, dropped on a window, chosen among the files used last): a file
// whose name ends in ".LEDA" in any letter case, or whose first line begins
// with "Mustergenerator-Ablauf" (after a UTF-8 byte-order mark, if any), is
// a sequence, and is then read as strictly as a sequence is; every other
// file is a pattern file. So a sequence that is a little off (a header of
// another version, other line ends, another encoding) is refused with the
// line that is wrong rather than taken for a pattern. "Muster laden" asks
// nothing of this: it reads any file as a pattern.
namespace FileKind {

inline constexpr char SequenceExtension[] = ".LEDA";
inline constexpr char SequenceMark[] = "Mustergenerator-Ablauf";
// The first bytes the rule looks at: a byte-order mark and the mark.
constexpr qsizetype StartLookedAt = 3 + qsizetype(sizeof SequenceMark) - 1;

// By the name alone (as the file system spells it).
bool hasSequenceName(const QByteArray &nativeName);
// By the first bytes alone.
bool startsAsSequence(const QByteArray &start);
// By the name and the first bytes (StartLookedAt of them are enough).
bool isSequence(const QByteArray &nativeName, const QByteArray &start);
// The same for a file on disk: by its name, else by its first bytes; false
// for another file that cannot be read or is no regular file (the pattern
// load then says why).
bool isSequenceFile(const QByteArray &nativeName);

} // namespace FileKind
