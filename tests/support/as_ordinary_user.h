// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QFile>
#include <QString>

#include <ftw.h>
#include <sys/stat.h>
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
    // superuser; for any other user the files are its own already. Walked
    // by the names' bytes, so that a name that is no text is handed over
    // too.
    static bool handOver(const QString &path)
    {
        if (geteuid() != 0)
            return true;
        handedAll() = true;
        const auto handOne = [](const char *name, const struct stat *, int, FTW *) {
            if (::lchown(name, User, Group) != 0)
                handedAll() = false;
            return 0;
        };
        return ::nftw(QFile::encodeName(path).constData(), handOne, 16, FTW_PHYS) == 0
               && handedAll();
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
    static bool &handedAll()
    {
        static bool handed = true;
        return handed;
    }

    bool m_switched = false;
};
#endif
