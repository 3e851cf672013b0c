// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes `bytes` as the whole file at `path`; false when that fails.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of the file at `path`, or a text saying it cannot be read, so
// that a comparison with it fails with a reason.
inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + QFile::encodeName(path) + '>';
    return file.readAll();
}

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <utility>

// A file named by the bytes of `nativeName`, which need not be valid UTF-8
// (no QString could name such a file), holding `bytes`; removed again with
// the object, since QTemporaryDir cannot remove what it cannot name.
class FileNamedByBytes
{
public:
    FileNamedByBytes(QByteArray nativeName, const QByteArray &bytes)
        : m_name(std::move(nativeName))
    {
        const int fd = ::open(m_name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        m_made = ::close(fd) == 0 && written;
    }
    ~FileNamedByBytes() { ::unlink(m_name.constData()); }
    FileNamedByBytes(const FileNamedByBytes &) = delete;
    FileNamedByBytes &operator=(const FileNamedByBytes &) = delete;

    bool isMade() const { return m_made; }
    const QByteArray &name() const { return m_name; }

private:
    QByteArray m_name;
    bool m_made = false;
};
#endif
