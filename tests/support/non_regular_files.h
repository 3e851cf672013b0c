// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/types.h>

class QString;

// The type bits of what `path` leads to, or 0 when there is nothing.
mode_t typeOf(const QString &path);
// The inode of what `path` leads to, or 0 when there is nothing.
ino_t inodeOf(const QString &path);
// Makes a named pipe ("pipe"), a socket ("socket") or a device node like
// /dev/null ("device") under `path`; returns false where the system does
// not let it be made.
bool makeSpecialFile(const QString &kind, const QString &path);
#endif
