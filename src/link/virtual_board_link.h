// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_listing.h"

#include <QList>
#include <QString>

#include <memory>

// The stable name of a running virtual board: a symbolic link to its
// pseudo-terminal, "mustergenerator-platine" (then "-2", "-3", ...) in the
// user's runtime folder ($XDG_RUNTIME_DIR) or, where that is unset, in a
// folder of the user's own under /tmp with mode 0700. Beside each link
// lies a lock file, locked while the board runs; a link whose lock nobody
// holds is left over from a board that died and is replaced.
class VirtualBoardLink
{
public:
    // Makes the first free link to `devicePath`. Returns nullptr, with the
    // reason in `error`, where no folder or link can be made.
    static std::unique_ptr<VirtualBoardLink> create(const QString &devicePath, QString *error);
    // Removes the link and its lock file.
    ~VirtualBoardLink();
    VirtualBoardLink(const VirtualBoardLink &) = delete;
    VirtualBoardLink &operator=(const VirtualBoardLink &) = delete;

    QString path() const { return m_path; }

private:
    VirtualBoardLink(QString path, int lockDescriptor);

    QString m_path;
    int m_lockDescriptor = -1;
};

// Whether the folder is only looked into or made where it is missing.
enum class FolderUse { Look, Make };

// The folder the links go into; the one under /tmp is made (0700) for
// FolderUse::Make. Empty, with the reason in `error`, when it cannot be
// used.
QString virtualBoardFolder(QString *error = nullptr, FolderUse use = FolderUse::Look);

// The description a virtual board has in the list of ports.
QString virtualBoardDescription();

// The virtual boards running now, as ports: each link whose lock is held,
// in the order of their numbers. Left-over links are never listed.
QList<FoundPort> runningVirtualBoards();
