// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <unistd.h>

// For as long as it lives, the process acts as the unprivileged user
// "nobody" when it runs as the superuser, so that a folder's missing write
// permission holds as it does for any user. The saved user id stays 0, so
// that the superuser comes back at the end.
class AsOrdinaryUser
{
public:
    static constexpr uid_t User = 65534;
    static constexpr gid_t Group = 65534;

    AsOrdinaryUser()
    {
        if (geteuid() != 0)
            return;
        m_switched = ::setresgid(Group, Group, 0) == 0 && ::setresuid(User, User, 0) == 0;
    }

    // Gives the folder `path` and everything in it (links themselves, not
    // what they lead to) to the user the process acts as under this guard,
    // so that the owner's permission bits are the ones that count there, as
    // for a user's own files. To be called before the guard, as the
    // superuser; for any other user the files are its own already.
    static bool handOver(const QString &path)
    {
        if (geteuid() != 0)
            return true;
        bool handed = ::lchown(QFile::encodeName(path).constData(), User, Group) == 0;
        QDirIterator entries(path,
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            handed =
                ::lchown(QFile::encodeName(entries.next()).constData(), User, Group) == 0 && handed;
        return handed;
    }
    ~AsOrdinaryUser()
    {
        if (m_switched) {
            [[maybe_unused]] const int user = ::setresuid(0, 0, 0);
            [[maybe_unused]] const int group = ::setresgid(0, 0, 0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    // Whether permissions now stop this process.
    bool holds() const { return geteuid() != 0; }

private:
    bool m_switched = false;
};
#endif
