// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// Qt says on stderr, at every start, that XDG_RUNTIME_DIR is not set,
// which is so for root and on many a plain machine: "QStandardPaths:
// XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'". The
// program needs no runtime folder of Qt's (the virtual board picks its
// own folder from the variable), so that one line is noise.
//
// Whether a message is exactly that warning: its type, its words and one
// quoted folder, nothing before or after. Qt's other warnings about the
// runtime folder (wrong owner, wrong permissions) are not it.
bool isRuntimeFolderNotice(QtMsgType type, const QString &message);

// Installs a message handler that drops that one warning and hands every
// other message to the handler that was installed before (Qt's own, which
// writes to stderr). Called first thing in main(), before any application
// object exists, since the warning comes as that is made. It leaves
// XDG_RUNTIME_DIR as it is.
void dropRuntimeFolderNotice();
