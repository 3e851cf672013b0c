// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/pattern_folder.h"

#include <QDir>
#include <QFileInfo>

namespace PatternFolder {

QString conventional()
{
    return QDir::homePath() + QStringLiteral("/LEDs");
}

QString chooseBetween(const QString &conventionalFolder, const QString &homeFolder)
{
    // isDir() follows links, so a link to a folder counts, while a plain file named "LEDs" leads
    // to the home folder.
    return QFileInfo(conventionalFolder).isDir() ? conventionalFolder : homeFolder;
}

QString current()
{
    return chooseBetween(conventional(), QDir::homePath());
}

} // namespace PatternFolder
