// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One run of a program, told apart from every other run: the boot it ran
// in (the kernel's boot id), its process id and the time it started (in
// clock ticks after the boot, from /proc/PID/stat), since process ids are
// used again. Linux only.
struct ProcessIdentity
{
    QByteArray bootId; // as /proc/sys/kernel/random/boot_id spells it
    qint64 pid = 0;
    quint64 startTime = 0;

    friend bool operator==(const ProcessIdentity &a, const ProcessIdentity &b)
    {
        return a.bootId == b.bootId && a.pid == b.pid && a.startTime == b.startTime;
    }
    friend bool operator!=(const ProcessIdentity &a, const ProcessIdentity &b) { return !(a == b); }
};

namespace Processes {

// This boot's id; empty when /proc does not say.
QByteArray currentBootId();
// The start time of process `pid`, nothing when there is no such process.
std::optional<quint64> startTimeOf(qint64 pid);
// The identity of process `pid` in this boot.
std::optional<ProcessIdentity> identityOf(qint64 pid);
// This process.
std::optional<ProcessIdentity> self();

// Whether the run `identity` names is still running: this boot, and a
// process of that id that started at that time. A boot id that /proc does
// not give counts as still running, so that no copy is taken from a
// program that may be alive.
bool stillRuns(const ProcessIdentity &identity);

// The copy's file name of a run: "<boot id>_<pid>_<start time>.notkopie".
QString copyName(const ProcessIdentity &identity);
// The run a copy's file name names; nothing for any other name.
std::optional<ProcessIdentity> identityFromCopyName(const QString &name);

inline constexpr char CopySuffix[] = ".notkopie";

} // namespace Processes
