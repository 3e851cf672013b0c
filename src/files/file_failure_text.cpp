// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/file_failure_text.h"

#include "files/posix_status.h"
#include "files/regular_file.h"
#include "files/system_message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace FileFailureText {

namespace {

QString systemDetail(const QString &systemMessage)
{
    if (systemMessage.isEmpty())
        return QString();
    return QStringLiteral("\n\n") + systemMessageLine(systemMessage);
}

// What a name leads to, links followed.
enum class Kind { Folder, Regular, Device, Pipe, Socket, Other };

// What the system answers when asked for the entry behind `name`, links
// followed: 0 when it is there (its kind in `kind`), else the error
// (ENOENT, ELOOP, EACCES …).
int lookUp(const QByteArray &name, Kind *kind = nullptr)
{
    Kind found = Kind::Other;
    const auto status = statusOf(name);
    if (!status)
        return errno;
    const mode_t type = status->st_mode;
    if (S_ISDIR(type))
        found = Kind::Folder;
    else if (S_ISREG(type))
        found = Kind::Regular;
    else if (S_ISCHR(type) || S_ISBLK(type))
        found = Kind::Device;
    else if (S_ISFIFO(type))
        found = Kind::Pipe;
    else if (S_ISSOCK(type))
        found = Kind::Socket;
    if (kind)
        *kind = found;
    return 0;
}

QString loopReason(const QString &shownPath)
{
    return QStringLiteral("„%1“ führt über symbolische Links im Kreis (oder über zu viele "
                          "Links hintereinander); dahinter ist keine Datei zu erreichen.")
        .arg(shownPath);
}

// The reason for a name the system could not look up, by its error; empty
// for errors that need a closer look.
QString lookUpReason(int error, const QString &shownPath, bool isFolder)
{
    switch (error) {
    case ENOENT:
        return isFolder ? QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(shownPath)
                        : QStringLiteral("Die Datei gibt es nicht.");
    case ELOOP:
        return loopReason(shownPath);
    case ENOTDIR:
        return QStringLiteral("Im Pfad „%1“ steht eine Datei, wo ein Ordner sein müsste.")
            .arg(shownPath);
    case EACCES:
        return QStringLiteral("Ein Ordner auf dem Weg zu „%1“ darf nicht geöffnet werden "
                              "(keine Berechtigung).")
            .arg(shownPath);
    case ENAMETOOLONG:
        return QStringLiteral("Der Name „%1“ ist zu lang.").arg(shownPath);
    default:
        return QString();
    }
}

// What an existing entry that is no regular file is, as in "… ist … %1".
QString kindOf(Kind kind)
{
    switch (kind) {
    case Kind::Device:
        return QStringLiteral("ein Gerät");
    case Kind::Pipe:
        return QStringLiteral("eine benannte Pipe");
    case Kind::Socket:
        return QStringLiteral("ein Socket");
    default:
        return QStringLiteral("ein Gerät oder eine Pipe");
    }
}

// Devices, pipes and sockets are neither read nor replaced: reading one may
// never end, and replacing one (as the superuser even /dev/null) breaks the
// system.
QString notRegular(const QByteArray &name, Kind kind)
{
    const QByteArray target = RegularFile::linkTarget(name);
    if (!target.isEmpty())
        return QStringLiteral("„%1“ verweist auf „%2“, und das ist keine gewöhnliche Datei, "
                              "sondern %3.")
            .arg(shownName(name), shownName(target), kindOf(kind));
    return QStringLiteral("„%1“ ist keine gewöhnliche Datei, sondern %2.")
        .arg(shownName(name), kindOf(kind));
}

// "8.388.609 Bytes (8,0 MiB)"; the rounded part only where it tells the
// size apart from `other`, the size it is set beside.
QString sizeText(qint64 size, qint64 other)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString bytes = QStringLiteral("%1 Bytes").arg(german.toString(size));
    const QString rounded = german.formattedDataSize(size, 1);
    if (size != other && rounded == german.formattedDataSize(other, 1))
        return bytes;
    return QStringLiteral("%1 (%2)").arg(bytes, rounded);
}

} // namespace

QString shownName(const QByteArray &nativeName)
{
    return shownName(QFile::decodeName(nativeName));
}

QString shownName(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    QString shown;
    shown.reserve(native.size());
    for (const QChar character : native) {
        const char16_t code = character.unicode();
        if (code > 0x1F && (code < 0x7F || code > 0x9F)) {
            shown += character;
            continue;
        }
        const QString digits = QString::number(uint(code), 16).toUpper();
        shown += QStringLiteral("\\u") + digits.rightJustified(4, QLatin1Char('0'));
    }
    return shown;
}

bool isLinkLoop(const QString &path)
{
    return lookUp(QFile::encodeName(path)) == ELOOP;
}

QString whySaveFailed(const QString &path, bool writtenInPlace, const QString &systemMessage)
{
    return whySaveFailed(QFile::encodeName(path), writtenInPlace, systemMessage);
}

QString whySaveFailed(const QByteArray &nativeName, bool writtenInPlace,
                      const QString &systemMessage)
{
    if (lookUp(nativeName) == ELOOP)
        return loopReason(shownName(nativeName));
    // A link is followed to its end, as the save itself follows it, also
    // when that end does not exist yet.
    const QByteArray target = RegularFile::savedName(nativeName);
    // A link whose end is missing or unusable: the reason is about that end.
    const QString via = target == nativeName ? QString()
                                             : QStringLiteral("„%1“ verweist auf „%2“. ")
                                                   .arg(shownName(nativeName), shownName(target));

    const QByteArray folder = RegularFile::folderOf(target);
    const QString shownFolder = shownName(folder);
    Kind folderKind = Kind::Other;
    const int folderError = lookUp(folder, &folderKind);
    if (folderError != 0) {
        const QString reason = lookUpReason(folderError, shownFolder, true);
        if (!reason.isEmpty())
            return via + reason;
    } else if (folderKind != Kind::Folder) {
        return via + QStringLiteral("„%1“ ist eine Datei, kein Ordner.").arg(shownFolder);
    }
    Kind kind = Kind::Other;
    const int error = lookUp(target, &kind);
    if (error == EACCES)
        return via + lookUpReason(error, shownName(target), false);
    const bool exists = error == 0;
    if (exists && kind == Kind::Folder)
        return via + QStringLiteral("Unter diesem Namen gibt es schon einen Ordner.");
    if (exists && kind != Kind::Regular)
        return notRegular(nativeName, kind);
    if (exists && ::access(target.constData(), W_OK) != 0)
        return via + QStringLiteral("Die Datei ist schreibgeschützt.");
    if (::access(folder.constData(), W_OK) != 0 && !writtenInPlace)
        return via
               + QStringLiteral("Im Ordner „%1“ darf nicht geschrieben werden "
                                "(keine Schreibberechtigung oder schreibgeschützter "
                                "Datenträger).")
                     .arg(shownFolder);
    // Nothing on the way explains it: the system's own reason does (the
    // message names it below). A full disk is named only where the system
    // says so, or says nothing at all.
    bool diskFull = systemMessage.isEmpty() || systemMessage == qt_error_string(ENOSPC);
#ifdef EDQUOT
    diskFull = diskFull || systemMessage == qt_error_string(EDQUOT);
#endif
    if (!diskFull)
        return via + QStringLiteral("Die Datei konnte nicht geschrieben werden.");
    return QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden "
                          "(ist der Datenträger voll?).");
}

std::optional<QString> writeWholeOrSayWhy(const QString &path, const QByteArray &bytes)
{
    // A device, pipe, socket or folder under the name is never replaced.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return RegularFile::notRegularReason();
    const std::optional<QString> systemMessage = RegularFile::writeWhole(path, bytes);
    if (!systemMessage)
        return std::nullopt;
    const QString detail = writeFailureDetail(*systemMessage);
    return whySaveFailed(path, false, *systemMessage)
           + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail);
}

QString writeFailureDetail(const QString &systemMessage)
{
    // The program's own refusal of a device, pipe or socket is told by
    // whySaveFailed() alone; it is no message of the system.
    if (systemMessage == RegularFile::notRegularReason())
        return QString();
    return systemMessageLine(systemMessage);
}

QString whyLoadFailed(const QByteArray &nativeName)
{
    Kind kind = Kind::Other;
    const int error = lookUp(nativeName, &kind);
    if (error != 0) {
        const QByteArray target = RegularFile::linkTarget(nativeName);
        // A link to nothing: the file it names is what is missing.
        if (error == ENOENT && !target.isEmpty())
            return QStringLiteral("„%1“ verweist auf „%2“, und das gibt es nicht.")
                .arg(shownName(nativeName), shownName(target));
        const QString reason = lookUpReason(error, shownName(nativeName), false);
        return reason.isEmpty() ? QStringLiteral("Die Datei konnte nicht gelesen werden.") : reason;
    }
    if (kind == Kind::Folder)
        return QStringLiteral("„%1“ ist ein Ordner, keine Datei.").arg(shownName(nativeName));
    if (kind != Kind::Regular)
        return notRegular(nativeName, kind);
    const bool readable = ::access(nativeName.constData(), R_OK) == 0;
    if (!readable)
        return QStringLiteral("Die Datei darf nicht gelesen werden (keine Leseberechtigung).");
    return QStringLiteral("Die Datei konnte nicht gelesen werden.");
}

QString saveMessage(const QString &path, const QString &systemMessage, bool writtenInPlace)
{
    const QString oldFile =
        writtenInPlace
            ? QStringLiteral("Im Ordner durfte keine neue Datei angelegt werden, darum wurde die "
                             "vorhandene Datei direkt überschrieben; sie ist jetzt womöglich "
                             "unvollständig.")
            : QStringLiteral("Eine bereits vorhandene Datei dieses Namens bleibt unverändert.");
    return QStringLiteral("Das Muster konnte nicht in die Datei\n%1\ngespeichert werden.\n\n%2\n\n"
                          "%3%4")
        .arg(shownName(path), whySaveFailed(path, writtenInPlace, systemMessage), oldFile,
             systemDetail(systemMessage));
}

QString loadMessage(const QByteArray &nativeName, const QString &systemMessage)
{
    return QStringLiteral("Die Datei\n%1\nkonnte nicht geladen werden.\n\n%2\n\n"
                          "Liste und Muster sind unverändert.%3")
        .arg(shownName(nativeName), whyLoadFailed(nativeName), systemDetail(systemMessage));
}

QString tooLargeMessage(const QString &path, qint64 size, qint64 limit)
{
    return QStringLiteral("Die Datei\n%1\nkonnte nicht geladen werden.\n\n%2\n\n"
                          "Liste und Muster sind unverändert.")
        .arg(shownName(path), whyTooLarge(size, limit));
}

QString whyTooLarge(qint64 size, qint64 limit)
{
    return QStringLiteral("Sie ist %1 groß; eine Musterdatei ist nie größer als %2.")
        .arg(sizeText(size, limit), sizeText(limit, size));
}

} // namespace FileFailureText
