// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <sys/mount.h>

// A tmpfs of 64 KiB mounted on a folder for one test, unmounted at the end.
// Mounting needs the superuser (as in CI); elsewhere the test is skipped.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted =
            QDir().mkpath(folder)
            && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k,mode=0777") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }

    // Writes a filler file until the disk is full.
    bool fill() const
    {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/fueller"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {}
        return true;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
#endif
