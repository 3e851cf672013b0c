// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/posix_status.h"

#include <QFile>

std::optional<struct stat> statusOf(const QByteArray &name)
{
    struct stat status
    {
    };
    // A dangling link fails here too, since stat() looks at the link's end and not at the link
    // itself.
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<struct stat> statusOf(const QString &path)
{
    return statusOf(QFile::encodeName(path));
}
