// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Reading a whole file that a user named, without trusting what it is: a
// named pipe would block the window in open(), a device such as /dev/zero
// never ends, and a huge file would fill the memory.
namespace RegularFile {

enum class Outcome {
    Read,       // bytes holds the whole file
    NotRegular, // a folder, device, pipe or socket (or a link to one)
    TooLarge,   // larger than the limit; size says how large
    Failed,     // missing, no permission, a read error; see systemMessage
};

struct Contents
{
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;
    qint64 size = 0;
    QString systemMessage;
};

// Reads the file named `nativeName` (the name as the file system spells
// it, bytes that need not be valid in any encoding) when it is a regular
// file of at most `sizeLimit` bytes. The type and size are checked before
// the file is opened, and again on the open file, in case another file took
// its place in between.
Contents read(const QByteArray &nativeName, qint64 sizeLimit);
// The first `count` bytes (fewer when the file is shorter) of a regular
// file, checked as read() checks it; never TooLarge.
Contents readStart(const QByteArray &nativeName, qint64 count);

// Writes `bytes` as the whole new content of `path`: a complete new file or
// none (QSaveFile, flushed before it is put in place, since commit() does
// not see a failed buffered write such as a full disk). The system's reason
// when it fails, else nothing.
std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes);

// The same for a name from the file dialog.
inline Contents read(const QString &path, qint64 sizeLimit)
{
    return read(QFile::encodeName(path), sizeLimit);
}

} // namespace RegularFile
