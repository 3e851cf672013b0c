// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/virtual_board_link.h"

#include "link/signal_safe_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <utility>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// The two locks of a lock file, on its first two bytes.
constexpr off_t NameLock = 0;
constexpr off_t RunningLock = 1;
// How often a board that finds its name lock taken for a moment (by one
// who removes a left-over link, or by a board that is starting and will
// soon run) looks again, a millisecond apart, before it takes the next
// name.
constexpr int BusyNameTries = 500;

// The write lock on the one byte `which` of a lock file.
struct flock byteLock(off_t which)
{
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = which;
    lock.l_len = 1;
    return lock;
}

bool takeLock(int descriptor, off_t which)
{
    struct flock lock = byteLock(which);
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

// Asks without taking: someone else holds the lock.
bool isLocked(int descriptor, off_t which)
{
    struct flock lock = byteLock(which);
    return ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// The descriptor is still the file at `path`: nobody removed or replaced
// it since it was opened.
bool stillAt(int descriptor, const QByteArray &path)
{
    struct stat opened
    {
    };
    struct stat there
    {
    };
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.constData(), &there) == 0
           && opened.st_dev == there.st_dev && opened.st_ino == there.st_ino;
}

QByteArray deviceNumberText(quint64 device)
{
    return QByteArray::number(::major(dev_t(device))) + ':'
           + QByteArray::number(::minor(dev_t(device))) + '\n';
}

std::optional<quint64> parseDeviceNumber(const QByteArray &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,10}):([0-9]{1,10})\\n$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return std::nullopt;
    bool majorOk = false;
    bool minorOk = false;
    const uint major = match.captured(1).toUInt(&majorOk);
    const uint minor = match.captured(2).toUInt(&minorOk);
    if (!majorOk || !minorOk)
        return std::nullopt;
    return quint64(::makedev(major, minor));
}

bool isBoardLinkName(const QString &name)
{
    static const QRegularExpression boardName(
        QStringLiteral("^%1(?:-([2-9]|[1-9][0-9]+))?$").arg(LinkBaseName));
    return boardName.match(name).hasMatch();
}

// The paths a signal handler removes, ready before they are needed.
namespace SignalRecords {

struct Record
{
    char link[PATH_MAX] = {};
    char lock[PATH_MAX] = {};
};

SignalSafeTable<Record, 4> records;

int record(const QByteArray &link, const QByteArray &lock)
{
    if (link.size() >= PATH_MAX || lock.size() >= PATH_MAX)
        return -1;
    return records.publish([&](Record &entry) {
        std::memcpy(entry.link, link.constData(), size_t(link.size()) + 1);
        std::memcpy(entry.lock, lock.constData(), size_t(lock.size()) + 1);
    });
}

} // namespace SignalRecords

bool isLink(const QString &path)
{
    struct stat status
    {
    };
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
    struct stat status
    {
    };
    if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::getuid()) {
        if (error)
            *error = QStringLiteral("%1 is no folder of this user's").arg(folder);
        return QString();
    }
    if (use == FolderUse::Make && (status.st_mode & 0777) != 0700
        && ::chmod(encoded.constData(), 0700) != 0) {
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

std::unique_ptr<VirtualBoardLink> VirtualBoardLink::create(const QString &devicePath,
                                                           QString *error)
{
    const QString folder = virtualBoardFolder(error, FolderUse::Make);
    if (folder.isEmpty())
        return nullptr;
    const std::optional<quint64> device = deviceNumberOf(devicePath);
    if (!device) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(devicePath, systemError(errno));
        return nullptr;
    }
    const QByteArray deviceText = deviceNumberText(*device);
    int number = 1;
    int busyTries = 0;
    while (number <= MostBoards) {
        const QString path = folder + QLatin1Char('/') + linkName(number);
        const QByteArray lockPath = QFile::encodeName(lockPathFor(path));
        const int descriptor =
            ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(lockPathFor(path), systemError(errno));
            return nullptr;
        }
        if (!takeLock(descriptor, NameLock)) {
            const bool running = isLocked(descriptor, RunningLock);
            ::close(descriptor);
            if (running || ++busyTries > BusyNameTries) { // a running board has this name
                ++number;
                busyTries = 0;
            } else {
                ::usleep(1000);
            }
            continue;
        }
        // Removed (by a board that ended, or with a left-over link) since
        // it was opened: the lock is on a file nobody else finds.
        if (!stillAt(descriptor, lockPath)) {
            ::close(descriptor);
            if (++busyTries > BusyNameTries) {
                ++number;
                busyTries = 0;
            }
            continue;
        }
        // The device number first: it is what the running lock vouches for.
        if (::ftruncate(descriptor, 0) != 0
            || ::pwrite(descriptor, deviceText.constData(), size_t(deviceText.size()), 0)
                   != deviceText.size()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(lockPathFor(path), systemError(errno));
            ::close(descriptor);
            return nullptr;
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
        if (!takeLock(descriptor, RunningLock)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(lockPathFor(path), systemError(errno));
            ::unlink(encodedPath.constData());
            ::close(descriptor);
            return nullptr;
        }
        const int signalRecord = SignalRecords::record(encodedPath, lockPath);
        return std::unique_ptr<VirtualBoardLink>(
            new VirtualBoardLink(path, descriptor, signalRecord));
    }
    if (error)
        *error = QStringLiteral("%1 holds %2 running boards already").arg(folder).arg(MostBoards);
    return nullptr;
}

VirtualBoardLink::VirtualBoardLink(QString path, int lockDescriptor, int signalRecord)
    : m_path(std::move(path))
    , m_lockDescriptor(lockDescriptor)
    , m_signalRecord(signalRecord)
{}

VirtualBoardLink::~VirtualBoardLink()
{
    SignalRecords::records.withdraw(m_signalRecord);
    // The link first, so that nobody finds it with its lock already gone;
    // the lock file while it is still held, so that no new board has
    // taken it meanwhile.
    ::unlink(QFile::encodeName(m_path).constData());
    ::unlink(QFile::encodeName(lockPathFor(m_path)).constData());
    ::close(m_lockDescriptor);
}

void VirtualBoardLink::removeAllFromSignalHandler() noexcept
{
    SignalRecords::records.takeAll([](const SignalRecords::Record &entry) {
        ::unlink(entry.link);
        ::unlink(entry.lock);
    });
}

QString boardLinkOnTheWay(const QString &path)
{
    // As many links as the system follows.
    constexpr int MostLinks = 40;
    QString current = path;
    for (int i = 0; i < MostLinks; ++i) {
        if (!isLink(current))
            return QString();
        const QFileInfo link(current);
        if (isBoardLinkName(link.fileName()))
            return current;
        const QString target = link.symLinkTarget();
        if (target.isEmpty())
            return QString();
        current = target;
    }
    return QString();
}

std::optional<quint64> deviceNumberOf(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (!S_ISCHR(status.st_mode)) {
        errno = ENOTTY;
        return std::nullopt;
    }
    return quint64(status.st_rdev);
}

std::optional<quint64> runningBoardDevice(const QString &linkPath)
{
    const QByteArray lockPath = QFile::encodeName(lockPathFor(linkPath));
    const int descriptor =
        ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    std::optional<quint64> device;
    // Running first, then the number: a board writes it before it runs.
    if (isLocked(descriptor, RunningLock)) {
        char text[32];
        const ssize_t count = ::pread(descriptor, text, sizeof text, 0);
        if (count > 0)
            device = parseDeviceNumber(QByteArray(text, count));
    }
    ::close(descriptor);
    return device;
}

void removeLeftOverBoardLink(const QString &linkPath)
{
    const QByteArray encodedLink = QFile::encodeName(linkPath);
    struct stat status
    {
    };
    if (::lstat(encodedLink.constData(), &status) != 0 || !S_ISLNK(status.st_mode)
        || status.st_uid != ::getuid())
        return;
    const QByteArray lockPath = QFile::encodeName(lockPathFor(linkPath));
    const int descriptor =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (descriptor < 0)
        return;
    // Held for a moment only: a board that starts now waits for it.
    if (takeLock(descriptor, NameLock) && stillAt(descriptor, lockPath)) {
        ::unlink(encodedLink.constData());
        ::unlink(lockPath.constData());
    }
    ::close(descriptor);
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
        if (isLink(path) && runningBoardDevice(path))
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
