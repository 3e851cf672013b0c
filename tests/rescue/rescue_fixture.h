// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rescue/process_identity.h"
#include "rescue/rescue_state.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// The lines the program writes to stderr (through qWarning) while it lives.
class CapturedWarnings
{
public:
    CapturedWarnings()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&CapturedWarnings::take);
    }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    CapturedWarnings(const CapturedWarnings &) = delete;
    CapturedWarnings &operator=(const CapturedWarnings &) = delete;

    QStringList lines() const { return s_lines; }

private:
    static void take(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_lines << message;
    }
    inline static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A run of a program in another boot: one that no longer runs.
inline ProcessIdentity endedRun(qint64 pid, quint64 startTime = 4711)
{
    return ProcessIdentity{QByteArray("0badc0de-0000-4000-8000-00000000000")
                               + QByteArray::number(pid % 10),
                           pid, startTime};
}

// A small state told apart by `n`.
inline RescueState stateNumber(int n)
{
    RescueState state;
    state.grid[std::size_t(n % Leds::Count)] = true;
    state.entries = {QStringLiteral(" %1").arg(n), QStringLiteral(" 0")};
    state.programLines = QStringLiteral("Leds(1) = %1").arg(n);
    state.portBox = QStringLiteral("3");
    return state;
}

// Sets the time a file was last changed, the link itself for a link.
inline bool setChangeTime(const QString &path, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW)
           == 0;
}

inline bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool isSuperuser()
{
    return ::geteuid() == 0;
}

// The unprivileged user AsOrdinaryUser becomes under root.
constexpr uid_t OrdinaryUser = 65534;

// Gives `path` (not following a link) to `user`; only the superuser may.
inline bool giveTo(const QString &path, uid_t user)
{
    return ::lchown(QFile::encodeName(path).constData(), user, user) == 0;
}
