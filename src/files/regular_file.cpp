// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/regular_file.h"

#include "files/posix_status.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace RegularFile
