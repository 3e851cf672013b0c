// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/virtual_board_link.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString LinkBaseName = QStringLiteral("mustergenerator-platine");
// More boards than anyone runs at once; the search for a free name ends here.
constexpr int MostBoards = 999;

QString linkName(int number)
{
    return number == 1 ? LinkBaseName : LinkBaseName + QLatin1Char('-') + QString::number(number);
}

QString lockPathFor(const QString &linkPath)
{
    return linkPath + QStringLiteral(".lock");
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// True while a running board holds the lock beside `linkPath`. A shared
// lock is refused exactly when someone holds the exclusive one, in this
// process as well as in any other.
bool isHeld(const QString &linkPath)
{
    const QByteArray lockPath = QFile::encodeName(lockPathFor(linkPath));
    const int descriptor = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

bool isLink(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The folder under /tmp, which anyone could have made first: it must be a
// real folder of this user's, and only the user may enter it.
QString privateTemporaryFolder(QString *error, FolderUse use)
{
    const QString folder = QStringLiteral("/tmp/mustergenerator-%1").arg(::getuid());
    const QByteArray encoded = QFile::encodeName(folder);
    if (use == FolderUse::Make && ::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(folder, systemError(errno));
        return QString();
    }
    struct stat status {};
    if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::getuid()) {
        if (error)
            *error = QStringLiteral("%1 is no folder of this user's").arg(folder);
        return QString();
    }
    if (use == FolderUse::Make && (status.st_mode & 0777) != 0700 && ::chmod(encoded.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(folder, systemError(errno));
        return QString();
    }
    return folder;
}

} // namespace

QString virtualBoardDescription()
{
    return QStringLiteral("Virtuelle Platine");
}

QString virtualBoardFolder(QString *error, FolderUse use)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir::cleanPath(runtime);
    return privateTemporaryFolder(error, use);
}

std::unique_ptr<VirtualBoardLink> VirtualBoardLink::create(const QString &devicePath, QString *error)
{
    const QString folder = virtualBoardFolder(error, FolderUse::Make);
    if (folder.isEmpty())
        return nullptr;
    for (int number = 1; number <= MostBoards; ++number) {
        const QString path = folder + QLatin1Char('/') + linkName(number);
        const QByteArray lockPath = QFile::encodeName(lockPathFor(path));
        const int descriptor =
            ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(lockPathFor(path), systemError(errno));
            return nullptr;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor); // a running board has this name
            continue;
        }
        // Whatever stands under the name is left over from a board that
        // died: its lock was free.
        const QByteArray encodedPath = QFile::encodeName(path);
        if (::unlink(encodedPath.constData()) != 0 && errno != ENOENT) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, systemError(errno));
            ::close(descriptor);
            return nullptr;
        }
        if (::symlink(QFile::encodeName(devicePath).constData(), encodedPath.constData()) != 0) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, systemError(errno));
            ::close(descriptor);
            return nullptr;
        }
        return std::unique_ptr<VirtualBoardLink>(new VirtualBoardLink(path, descriptor));
    }
    if (error)
        *error = QStringLiteral("%1 holds %2 running boards already").arg(folder).arg(MostBoards);
    return nullptr;
}

VirtualBoardLink::VirtualBoardLink(QString path, int lockDescriptor)
    : m_path(std::move(path)), m_lockDescriptor(lockDescriptor)
{
}

VirtualBoardLink::~VirtualBoardLink()
{
    // The link first, so that nobody finds it with its lock already gone;
    // the lock file while it is still held, so that no new board has
    // taken it meanwhile.
    ::unlink(QFile::encodeName(m_path).constData());
    ::unlink(QFile::encodeName(lockPathFor(m_path)).constData());
    ::close(m_lockDescriptor);
}

QList<FoundPort> runningVirtualBoards()
{
    QList<FoundPort> boards;
    const QString folder = virtualBoardFolder(nullptr, FolderUse::Look);
    if (folder.isEmpty())
        return boards;
    static const QRegularExpression boardName(
        QStringLiteral("^%1(?:-([2-9]|[1-9][0-9]+))?$").arg(LinkBaseName));
    QList<std::pair<int, QString>> numbered;
    const QStringList names = QDir(folder).entryList(
        {LinkBaseName + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = boardName.match(name);
        if (!match.hasMatch())
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (isLink(path) && isHeld(path))
            numbered.append({match.hasCaptured(1) ? match.captured(1).toInt() : 1, path});
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto &[number, path] : numbered) {
        FoundPort board;
        board.device = path;
        board.description = virtualBoardDescription();
        boards << board;
    }
    return boards;
}
