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

// The program's own reason for never writing over a device, pipe or socket.
QString notRegularReason();

// Writes `bytes` as the whole new content of `path`: a complete new file or
// none. The system's reason when it fails (notRegularReason() for a name
// the program refuses itself), else nothing.
std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes);
// The same for a name as the file system spells it (bytes that need not be
// valid in any encoding), written as QSaveFile writes: a link is followed to
// its end (which need not exist yet), a temporary file is made beside that
// end, written whole, synced and renamed onto it, and removed on any
// failure. A new file gets 0666 less the umask, an existing one keeps its
// permission bits (not its owner). A folder, device, pipe or socket under
// the name, an existing file that may not be written and a circle of links
// are refused without anything being made.
std::optional<QString> writeWhole(const QByteArray &nativeName, const QByteArray &bytes);

// The name a save of `nativeName` writes: the end of its links, each link's
// target taken from the link's folder and cleaned as text (as QSaveFile
// resolves them); `nativeName` itself when it is no link. Empty for a circle
// of links (or more than the system follows).
QByteArray savedName(const QByteArray &nativeName);
// The folder a name stands in, absolute and cleaned as text ("/a/b" for
// "/a/b/../b/c", the working folder for a bare name).
QByteArray folderOf(const QByteArray &nativeName);

// Where the link `name` points, taken from the link's folder (absolute
// when `name` is); empty when `name` is no link.
QByteArray linkTarget(const QByteArray &name);

// The same for a name from the file dialog.
inline Contents read(const QString &path, qint64 sizeLimit)
{
    return read(QFile::encodeName(path), sizeLimit);
}

} // namespace RegularFile
