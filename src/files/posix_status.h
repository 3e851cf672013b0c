// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/stat.h>

// What stat() says of the entry a name leads to, links followed: for the
// checks QFileInfo cannot make (device numbers, pipes and sockets, the
// owning group, one file under two names). Nothing where stat() fails;
// errno then says why.
std::optional<struct stat> statusOf(const QByteArray &name);
std::optional<struct stat> statusOf(const QString &path);
