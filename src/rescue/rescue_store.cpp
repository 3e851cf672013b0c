// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rescue/rescue_store.h"

#include "files/regular_file.h"
#include "rescue/rescue_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps one rescue file per running program in a folder of the effective user, and at a later
// start finds what ended programs left there. write() has usableFolder() check or make the folder,
// then puts the bytes from RescueCopy into a file named by this run's identity. findOffer() sorts
// the leftovers and returns the first that reads; takeOver() or removeFound() then settles it.
// m_ownWritten tells RescueKeeper whether there is a copy to remove, and the two m_said flags keep
// repeated failures to write one from filling stderr.
constexpr char FolderName[] = "mustergenerator";
constexpr char AsideSuffix[] = ".defekt";

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// False as well when the name cannot be looked up. The effective user counts: root (0) gets false
// for a folder of user 1000.
bool ownedFolder(const QByteArray &name, bool followLink)
{
    struct stat status
    {
    };
    const int got =
        followLink ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status);
    return got == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

// A name in the folder that a copy's temporary file may have: the copy's
// name, a dot and more (QSaveFile's "….XXXXXX"). The run it belongs to.
std::optional<ProcessIdentity> temporaryFileOf(const QString &name)
{
    const QString suffix = QLatin1String(Processes::CopySuffix) + QLatin1Char('.');
    const qsizetype at = name.indexOf(suffix);
    // A set-aside copy has the same shape (copy name, dot and more) and would be deleted as a
    // leftover without the second test. at is -1 without a match and 0 when no identity stands
    // before the suffix.
    if (at <= 0 || name.endsWith(QLatin1String(AsideSuffix)))
        return std::nullopt;
    return Processes::identityFromCopyName(name.left(at + qstrlen(Processes::CopySuffix)));
}

} // namespace

QString RescueStore::folderFromEnvironment()
{
    // A relative or unset XDG_STATE_HOME falls through to HOME; without an absolute HOME either,
    // the empty result stands for no folder, which usableFolder() turns down.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return QDir::cleanPath(state) + QLatin1Char('/') + QLatin1String(FolderName);
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home))
        return QString();
    return QDir::cleanPath(home) + QStringLiteral("/.local/state/") + QLatin1String(FolderName);
}

RescueStore::RescueStore(const QString &folder, std::optional<ProcessIdentity> self)
    : m_folder(folder)
    , m_self(std::move(self))
{}

// Empty when no copy can be kept; removeOwn(), ownCopyIsThere() and takeOver() rely on that
// instead of testing m_self themselves.
QString RescueStore::ownCopyPath() const
{
    if (!m_self || m_folder.isEmpty())
        return QString();
    return m_folder + QLatin1Char('/') + Processes::copyName(*m_self);
}

void RescueStore::say(const QString &line)
{
    qWarning().noquote() << QStringLiteral("mustergenerator: %1").arg(line);
}

// Whether the folder may hold copies; `create` makes it (and what is
// missing above it, below a folder of this user) when it is missing.
bool RescueStore::usableFolder(bool create)
{
    // Gives false each time but speaks only once per run; write() shares the flag for its own
    // message about /proc.
    const auto refuse = [this](const QString &why) {
        if (!m_saidFolder)
            say(QStringLiteral("Es wird keine Notkopie angelegt: %1").arg(why));
        m_saidFolder = true;
        return false;
    };
    if (m_folder.isEmpty())
        return create
                   ? refuse(QStringLiteral("Weder XDG_STATE_HOME noch HOME nennen einen Ordner."))
                   : false;
    const QByteArray folder = QFile::encodeName(m_folder);
    const QString parentPath = QFileInfo(m_folder).path();
    const QByteArray parent = QFile::encodeName(parentPath);

    struct stat status
    {
    };
    // lstat, so that a link in the folder's place is seen as a link and refused below, since it is
    // no directory.
    if (::lstat(folder.constData(), &status) != 0) {
        if (errno != ENOENT || !create)
            return false;
        // The folders missing above it are made only inside one of this
        // user's: root with another user's HOME makes nothing there.
        QStringList missing;
        QString existing = parentPath;
        // Climbs to the nearest name that exists, collecting the missing ones outermost first, as
        // mkdir makes one level at a time. With only /home/u there, missing becomes
        // /home/u/.local, /home/u/.local/state. A dangling link ends the climb too, and
        // ownedFolder() then turns it down.
        while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
            missing.prepend(existing);
            const QString up = QFileInfo(existing).path();
            // The root is its own parent; without this test the climb could go round there for
            // ever.
            if (up == existing)
                break;
            existing = up;
        }
        if (!ownedFolder(QFile::encodeName(existing), true))
            return refuse(
                QStringLiteral("Der Ordner „%1“ gehört nicht diesem Benutzer.").arg(existing));
        missing.append(m_folder);
        for (const QString &path : std::as_const(missing)) {
            // EEXIST is no failure: another program started at the same time may have made the
            // folder, and the checks below still judge the last one.
            if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
                const int error = errno;
                if (!m_saidWrite)
                    say(QStringLiteral(
                            "Die Notkopie kann nicht geschrieben werden: Der Ordner „%1“ "
                            "lässt sich nicht anlegen: %2")
                            .arg(path, systemError(error)));
                m_saidWrite = true;
                return false;
            }
        }
        // The first lstat failed and gave no data; the checks below need the new folder's owner
        // and mode.
        if (::lstat(folder.constData(), &status) != 0)
            return false;
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return refuse(QStringLiteral("„%1“ ist kein Ordner dieses Benutzers.").arg(m_folder));
    if (!ownedFolder(parent, true))
        return refuse(
            QStringLiteral("Der Ordner „%1“ gehört nicht diesem Benutzer.").arg(parentPath));
    // 07777 takes in the set-id and sticky bits, so 0755 and 02700 are both set to 0700.
    if ((status.st_mode & 07777) != 0700 && ::chmod(folder.constData(), 0700) != 0)
        return refuse(QStringLiteral("Der Ordner „%1“ lässt sich nicht auf 0700 setzen: %2")
                          .arg(m_folder, systemError(errno)));
    return true;
}

bool RescueStore::write(const RescueState &state, const QDateTime &now)
{
    if (!m_self) {
        if (!m_saidFolder)
            say(QStringLiteral(
                "Es wird keine Notkopie angelegt: /proc nennt diesen Prozess nicht."));
        m_saidFolder = true;
        return false;
    }
    if (!usableFolder(true))
        return false;
    const std::optional<QByteArray> bytes = RescueCopy::bytesOf(state, now);
    std::optional<QString> why;
    if (!bytes)
        why = QStringLiteral("Sie wäre größer als 16 MiB.");
    else
        why = RegularFile::writeWhole(ownCopyPath(), *bytes);
    if (why) {
        // The flag is shared with the mkdir failure in usableFolder(), so the two together give
        // one line per run.
        if (!m_saidWrite)
            say(QStringLiteral("Die Notkopie „%1“ kann nicht geschrieben werden: %2")
                    .arg(ownCopyPath(), *why));
        m_saidWrite = true;
        return false;
    }
    m_ownWritten = true;
    return true;
}

// A link or a folder under that name does not count, so RescueKeeper then writes again even for an
// unchanged state.
bool RescueStore::ownCopyIsThere() const
{
    const QString path = ownCopyPath();
    struct stat status
    {
    };
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0
           && S_ISREG(status.st_mode);
}

void RescueStore::removeOwn()
{
    const QString path = ownCopyPath();
    if (!path.isEmpty())
        ::unlink(QFile::encodeName(path).constData());
    m_ownWritten = false;
}

// Renames within the folder, without opening the file. An older file already set aside under the
// same name is replaced.
void RescueStore::moveAside(const QString &name, const QString &why)
{
    const QString path = m_folder + QLatin1Char('/') + name;
    const QString aside = path + QLatin1String(AsideSuffix);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        say(QStringLiteral(
                "Die Notkopie „%1“ kann nicht gelesen werden (%2); sie liegt jetzt als „%3“ "
                "beiseite.")
                .arg(path, why, aside));
    else
        say(QStringLiteral("Die Notkopie „%1“ kann nicht gelesen werden (%2) und lässt sich nicht "
                           "beiseitelegen: %3")
                .arg(path, why, systemError(errno)));
}

std::optional<RescueStore::Found> RescueStore::findOffer()
{
    // With create false a missing folder ends the look silently, yet one with another mode is
    // still set to 0700.
    if (!usableFolder(false))
        return std::nullopt;
    const QByteArray folder = QFile::encodeName(m_folder);
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return std::nullopt;

    struct Candidate
    {
        QString name;
        struct stat status;
    };
    QList<Candidate> candidates;
    while (const dirent *entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (const std::optional<ProcessIdentity> run = Processes::identityFromCopyName(name)) {
            // An empty m_self equals no run, so stillRuns() then decides without it. The path is
            // put together as for Found::path, since that is the string keepAnswered() stores.
            if (run == m_self || Processes::stillRuns(*run)
                || m_answered.contains(m_folder + QLatin1Char('/') + name))
                continue;
            Candidate candidate{name, {}};
            // A file that vanished since readdir() is passed over. Links are not followed, so that
            // the loop below can tell them from files.
            if (::fstatat(::dirfd(listing), entry->d_name, &candidate.status, AT_SYMLINK_NOFOLLOW)
                == 0)
                candidates.append(candidate);
        } else if (const std::optional<ProcessIdentity> writer = temporaryFileOf(name)) {
            // Never a folder: unlinkat() without AT_REMOVEDIR leaves those.
            if (writer != m_self && !Processes::stillRuns(*writer))
                ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);

    // Newest first by the file's modification time, not the time in its header; equal times fall
    // back to the name, so the order does not depend on how the directory lists them.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.status.st_mtim.tv_sec != b.status.st_mtim.tv_sec)
            return a.status.st_mtim.tv_sec > b.status.st_mtim.tv_sec;
        if (a.status.st_mtim.tv_nsec != b.status.st_mtim.tv_nsec)
            return a.status.st_mtim.tv_nsec > b.status.st_mtim.tv_nsec;
        return a.name > b.name;
    });
    // Ends at the first copy that reads; those after it are not opened and stay for a later start.
    for (const Candidate &candidate : std::as_const(candidates)) {
        if (!S_ISREG(candidate.status.st_mode)) {
            moveAside(candidate.name, S_ISLNK(candidate.status.st_mode)
                                          ? QStringLiteral("eine Verknüpfung")
                                          : QStringLiteral("keine gewöhnliche Datei"));
            continue;
        }
        if (candidate.status.st_uid != ::geteuid()) {
            moveAside(candidate.name, QStringLiteral("gehört einem anderen Benutzer"));
            continue;
        }
        const QString path = m_folder + QLatin1Char('/') + candidate.name;
        const RegularFile::Contents contents =
            RegularFile::read(QFile::encodeName(path), RescueCopy::LargestCopy);
        switch (contents.outcome) {
        case RegularFile::Outcome::Read:
            break;
        case RegularFile::Outcome::NotRegular:
            moveAside(candidate.name, QStringLiteral("keine gewöhnliche Datei"));
            continue;
        case RegularFile::Outcome::TooLarge:
            moveAside(candidate.name, QStringLiteral("größer als 16 MiB"));
            continue;
        case RegularFile::Outcome::Failed:
            moveAside(candidate.name, contents.systemMessage);
            continue;
        }
        RescueCopy::ReadResult read = RescueCopy::read(contents.bytes);
        if (!read.state) {
            moveAside(candidate.name, read.problem);
            continue;
        }
        return Found{path, std::move(*read.state), read.written, read.entriesLeftOut};
    }
    return std::nullopt;
}

void RescueStore::keepAnswered(const QString &path, int error)
{
    m_answered.append(path);
    say(QStringLiteral("Die Notkopie „%1“ lässt sich nicht entfernen: %2. Sie wird beim "
                       "nächsten Start wieder angeboten.")
            .arg(path, systemError(error)));
}

bool RescueStore::removeFound(const Found &found)
{
    // ENOENT counts as removed: a program started at the same time may have dealt with the copy
    // already.
    if (::unlink(QFile::encodeName(found.path).constData()) == 0 || errno == ENOENT)
        return true;
    keepAnswered(found.path, errno);
    return false;
}

bool RescueStore::takeOver(const Found &found)
{
    const QString own = ownCopyPath();
    // Without a copy of its own this run keeps none.
    if (own.isEmpty())
        return removeFound(found);
    if (::rename(QFile::encodeName(found.path).constData(), QFile::encodeName(own).constData())
        == 0) {
        // Lets RescueKeeper remove the taken-over copy through hasOwn() once its callback gives no
        // state, even before this run has written anything itself.
        m_ownWritten = true;
        return true;
    }
    if (errno == ENOENT)
        return true;
    keepAnswered(found.path, errno);
    return false;
}
