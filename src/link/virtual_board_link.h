// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_listing.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

#include <memory>

// The stable name of a running virtual board: a symbolic link to its
// pseudo-terminal, "mustergenerator-platine" (then "-2", "-3", ...) in the
// user's runtime folder ($XDG_RUNTIME_DIR) or, where that is unset, in a
// folder of the user's own under /tmp with mode 0700. Beside each link
// lies a lock file, locked while the board runs, that names the device
// number of the board's line ("136:4"); a link whose lock nobody holds is
// left over from a board that died and is replaced.
//
// The lock file carries two locks (open file description locks on its
// first two bytes): the name lock, held by a board from its start to its
// end and for a moment by whoever removes a left-over link, and the
// running lock, which a board takes once the device number is written.
// Whether a board runs is asked of the running lock without taking it, so
// that asking never makes a board that starts at that moment miss its name.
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

    // For a signal handler: removes the link and the lock file of every
    // board of this process, with paths made ready at the start.
    // Async-signal-safe (unlink only).
    static void removeAllFromSignalHandler() noexcept;

private:
    VirtualBoardLink(QString path, int lockDescriptor, int signalRecord);

    QString m_path;
    int m_lockDescriptor = -1;
    int m_signalRecord = -1;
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

// The board link that `path` leads through: `path` itself, or a symbolic
// link on its way (followed one by one), whose name is a board link's
// ("mustergenerator-platine", "mustergenerator-platine-2", ...). Empty
// when it leads through none. Always empty on Windows.
QString boardLinkOnTheWay(const QString &path);

// The device number of the line of the board running under `linkPath`, as
// its lock file names it; none when no board runs there (the lock is
// missing, free, or names no device). Takes no lock.
std::optional<quint64> runningBoardDevice(const QString &linkPath);

// The device number of the device at `path` (links followed), as a board's
// lock file names it; none when there is no device there.
std::optional<quint64> deviceNumberOf(const QString &path);

// Removes a link that a board which died left behind, and its lock file:
// only when the link is this user's and no board runs or starts under it
// at that moment.
void removeLeftOverBoardLink(const QString &linkPath);
