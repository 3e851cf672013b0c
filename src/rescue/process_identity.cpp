// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rescue/process_identity.h"

#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace Processes {

namespace {

// A file of /proc, read whole (they report no size).
QByteArray procFile(const QByteArray &name)
{
    QFile file(QFile::decodeName(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    // One read of up to 4096 bytes, since the file's size is no guide; a file that does not open
    // gives the same empty array as an empty one.
    return file.read(4096);
}

bool isBootId(const QByteArray &text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return form.match(QString::fromLatin1(text)).hasMatch();
}

std::optional<quint64> numberOf(const QString &text)
{
    // At most 19 digits stay below 2 to the power of 64, so the value cannot overflow; a leading 0
    // is refused except in "0" itself.
    if (text.isEmpty() || text.size() > 19 || (text.size() > 1 && text.front() == QLatin1Char('0')))
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QByteArray currentBootId()
{
    // Read once and kept, as the id stays the same until the next boot; if the first read fails,
    // it stays empty for the whole run.
    static const QByteArray id = [] {
        const QByteArray text = procFile("/proc/sys/kernel/random/boot_id").trimmed();
        return isBootId(text) ? text : QByteArray();
    }();
    return id;
}

std::optional<quint64> startTimeOf(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    const QByteArray stat = procFile("/proc/" + QByteArray::number(pid) + "/stat");
    // "pid (name) state ppid …": the name may hold blanks and brackets, so
    // the fields are counted after its last ')'. The start time is field 22,
    // the 20th after the name.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    // From "42 (a b) S 1 …" this leaves "S 1 …": index 0 is the state, field 3, so index 19 is
    // field 22.
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields.at(19).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return start;
}

std::optional<ProcessIdentity> identityOf(qint64 pid)
{
    const QByteArray boot = currentBootId();
    const std::optional<quint64> start = startTimeOf(pid);
    if (boot.isEmpty() || !start)
        return std::nullopt;
    return ProcessIdentity{boot, pid, *start};
}

std::optional<ProcessIdentity> self()
{
    return identityOf(::getpid());
}

bool stillRuns(const ProcessIdentity &identity)
{
    const QByteArray boot = currentBootId();
    if (boot.isEmpty())
        return true;
    // A run of another boot has ended, whatever process has its id now.
    if (identity.bootId != boot)
        return false;
    const std::optional<quint64> start = startTimeOf(identity.pid);
    // An id used again shows by its start time: 42 started at 900 is not 42 started at 1500. No
    // start time counts as ended.
    return start && *start == identity.startTime;
}

QString copyName(const ProcessIdentity &identity)
{
    return QStringLiteral("%1_%2_%3%4")
        .arg(QString::fromLatin1(identity.bootId))
        .arg(identity.pid)
        .arg(identity.startTime)
        .arg(QLatin1String(CopySuffix));
}

std::optional<ProcessIdentity> identityFromCopyName(const QString &name)
{
    if (!name.endsWith(QLatin1String(CopySuffix)))
        return std::nullopt;
    // A boot id holds dashes but no underscore, so a name from copyName() splits into exactly
    // three parts.
    const QStringList parts = name.chopped(int(qstrlen(CopySuffix))).split(QLatin1Char('_'));
    if (parts.size() != 3)
        return std::nullopt;
    const QByteArray boot = parts.at(0).toLatin1();
    const std::optional<quint64> pid = numberOf(parts.at(1));
    const std::optional<quint64> start = numberOf(parts.at(2));
    if (!isBootId(boot) || !pid || *pid == 0 || *pid > quint64(1) << 32 || !start)
        return std::nullopt;
    ProcessIdentity identity{boot, qint64(*pid), *start};
    // toULongLong() also takes spellings such as "+42", which copyName() writes as "42"; a name
    // that does not come out the same is refused.
    if (copyName(identity) != name)
        return std::nullopt;
    return identity;
}

} // namespace Processes
