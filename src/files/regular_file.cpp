// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/regular_file.h"

#include "files/posix_status.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

Contents refused(Outcome outcome, qint64 size = 0, const QString &systemMessage = QString())
{
    Contents contents;
    contents.outcome = outcome;
    contents.size = size;
    contents.systemMessage = systemMessage;
    return contents;
}

// Reads to the end, but never more than one byte beyond the limit: a file
// that grows while it is read is refused like one that was too large.
Contents readOpen(QFile &file, qint64 expectedSize, qint64 sizeLimit)
{
    // Room for the whole file and one byte more, which shows that it ended
    // there; reserved exactly, since resize() alone would allocate twice as
    // much for a large file and the bytes are kept as they are read.
    QByteArray bytes;
    const qint64 room = std::min(sizeLimit + 1, std::max<qint64>(expectedSize + 1, 4096));
    bytes.reserve(room);
    bytes.resize(room);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > sizeLimit)
                return refused(Outcome::TooLarge, have);
            bytes.resize(std::min(sizeLimit + 1, 2 * have));
        }
        const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
        if (got < 0)
            return refused(Outcome::Failed, have, file.errorString());
        if (got == 0)
            break;
        have += got;
    }
    if (have > sizeLimit)
        return refused(Outcome::TooLarge, have);
    bytes.resize(have);
    Contents contents;
    contents.outcome = Outcome::Read;
    contents.bytes = std::move(bytes);
    contents.size = have;
    return contents;
}

} // namespace

namespace {

// Opens the regular file `name` into `file`, its size in `size`. The type,
// and the size where `sizeLimit` is not negative, are checked before the
// open and again on the open file, in case another file took its place in
// between. The refusal, or nothing once `file` is open.
std::optional<Contents> openRegular(const QByteArray &name, qint64 sizeLimit, QFile &file,
                                    qint64 &size)
{
    const auto named = statusOf(name);
    if (!named)
        return refused(Outcome::Failed, 0, qt_error_string(errno));
    if (!S_ISREG(named->st_mode))
        return refused(Outcome::NotRegular);
    if (sizeLimit >= 0 && named->st_size > sizeLimit)
        return refused(Outcome::TooLarge, named->st_size);

    // O_NONBLOCK: should a pipe have taken the file's place since the check,
    // the open does not wait for a writer; for a regular file it changes
    // nothing.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refused(Outcome::Failed, 0, qt_error_string(errno));
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refused(Outcome::NotRegular);
    }
    if (sizeLimit >= 0 && status.st_size > sizeLimit) {
        ::close(fd);
        return refused(Outcome::TooLarge, status.st_size);
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(Outcome::Failed, 0, file.errorString());
    }
    size = status.st_size;
    return std::nullopt;
}

} // namespace

Contents readStart(const QByteArray &name, qint64 count)
{
    QFile file;
    qint64 size = 0;
    if (auto refusal = openRegular(name, -1, file, size))
        return *refusal;
    Contents contents;
    contents.bytes = file.read(count);
    contents.outcome = Outcome::Read;
    contents.size = contents.bytes.size();
    return contents;
}

Contents read(const QByteArray &name, qint64 sizeLimit)
{
    QFile file;
    qint64 size = 0;
    if (auto refusal = openRegular(name, sizeLimit, file, size))
        return *refusal;
    return readOpen(file, size, sizeLimit);
}

QString notRegularReason()
{
    return QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei.");
}

std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes)
{
    // One writer for both spellings of a name: QSaveFile reports a write
    // that fails for a full disk only as "Unknown error".
    return writeWhole(QFile::encodeName(path), bytes);
}

namespace {

// "/a/./b//../c" as "/a/c": by the text alone, as QDir::cleanPath does.
QByteArray cleaned(const QByteArray &name)
{
    const bool absolute = name.startsWith('/');
    QList<QByteArray> parts;
    for (const QByteArray &part : name.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty() && parts.last() != "..") {
                parts.removeLast();
                continue;
            }
            if (absolute)
                continue; // "/.." is "/"
        }
        parts << part;
    }
    const QByteArray joined = parts.join('/');
    if (absolute)
        return '/' + joined;
    return joined.isEmpty() ? QByteArray(".") : joined;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

} // namespace

QByteArray savedName(const QByteArray &nativeName)
{
    QByteArray name = nativeName;
    // The system follows no more than 40 links on one name.
    for (int step = 0; step <= 40; ++step) {
        const QByteArray target = linkTarget(name);
        if (target.isEmpty())
            return name;
        name = cleaned(target);
    }
    return QByteArray();
}

QByteArray folderOf(const QByteArray &nativeName)
{
    QByteArray name = nativeName;
    if (!name.startsWith('/'))
        name.prepend(QFile::encodeName(QDir::currentPath()) + '/');
    name = cleaned(name);
    const qsizetype slash = name.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : name.left(slash);
}

std::optional<QString> writeWhole(const QByteArray &nativeName, const QByteArray &bytes)
{
    struct stat status
    {
    };
    if (::stat(nativeName.constData(), &status) != 0 && errno == ELOOP)
        return qt_error_string(ELOOP);
    const QByteArray name = savedName(nativeName);
    if (name.isEmpty())
        return qt_error_string(ELOOP);
    const bool exists = ::stat(name.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        return qt_error_string(errno);
    if (exists) {
        // Devices, pipes and sockets are never replaced: replacing one (as
        // the superuser even /dev/null) breaks the system.
        if (S_ISDIR(status.st_mode))
            return qt_error_string(EISDIR);
        if (!S_ISREG(status.st_mode))
            return notRegularReason();
        if (::access(name.constData(), W_OK) != 0)
            return qt_error_string(errno);
    }

    // Beside the file, so that the rename stays on its file system; hidden,
    // and short enough for the longest name the file takes.
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : name.left(slash + 1);
    const QByteArray base = name.mid(slash + 1).left(200);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + '.' + base + '.'
                    + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // Until the old file's permissions are copied, no one else may
        // open the new one.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return qt_error_string(errno);
    }
    if (fd < 0)
        return qt_error_string(EEXIST);

    const auto failed = [&temporary](int error, int openFd) {
        if (openFd >= 0)
            ::close(openFd);
        ::unlink(temporary.constData());
        return qt_error_string(error);
    };
    if (exists && ::fchmod(fd, status.st_mode & 0777) != 0)
        return failed(errno, fd);
    if (!writeAll(fd, bytes))
        return failed(errno, fd);
    // A full disk or a lost device may show only here, or on close.
    if (::fsync(fd) != 0)
        return failed(errno, fd);
    if (::close(fd) != 0)
        return failed(errno, -1);
    if (::rename(temporary.constData(), name.constData()) != 0)
        return failed(errno, -1);
    return std::nullopt;
}

QByteArray linkTarget(const QByteArray &name)
{
    struct stat status
    {
    };
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return QByteArray();
    QByteArray target(qMax<qsizetype>(status.st_size, 255) + 1, Qt::Uninitialized);
    const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
    if (length <= 0)
        return QByteArray();
    target.truncate(length);
    if (target.startsWith('/'))
        return target;
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? target : name.left(slash + 1) + target;
}

} // namespace RegularFile
