// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/entry_list.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A pattern file holds the entries of the byte list, one per line, as 8-bit
// text (Latin-1) without header or byte order mark.
namespace PatternFile {

// The extension of pattern files, with its dot.
inline constexpr char Extension[] = ".LED";
// The file-type filter of the file dialog for pattern files.
inline constexpr char DialogFilter[] = "*.LED";

// The path the save command writes to for the name chosen in the save
// dialog: ".LED" is appended unless the name already ends in ".LED" in any
// letter case, so choosing the existing "a.LED" writes "a.LED" again and
// "muster" becomes "muster.LED".
QString savePath(const QString &chosenName);

// A saved file always has this many lines, however long the list is.
constexpr int LineCount = 24;

// The largest file the load command reads: 8 MiB. A saved pattern is 96
// bytes and even a file of a million entries is about 4 MB; anything
// larger is no pattern, and its text would only fill the memory.
constexpr qint64 LargestLoadedFile = 8 * 1024 * 1024;

// The bytes of the file saved from a byte list: entries 1 to 24, each
// followed by CR LF; an entry beyond the end of the list is an empty line,
// entries after the 24th are not written. Every character of an entry that
// Latin-1 holds is written as its one byte.
QByteArray bytesFromEntries(const QStringList &entries);
QByteArray bytesFromEntries(const EntryList &entries);

// The entries that a file's bytes hold: one per line, in order, as many as
// there are. CR LF, a lone LF and a lone CR each end a line (files made on
// other systems); a last line without line end counts, a line end at the
// very end gives no extra entry. Every byte becomes the Latin-1 character of
// the same code, so lines that are not numbers come back unchanged
// (EntryList keeps them so).
QStringList entriesFromBytes(const QByteArray &bytes);

} // namespace PatternFile
