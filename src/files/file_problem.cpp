/*
 * Turns a failed save or load into a German message by asking the file system anew, keeping no
 * state between calls. The two functions that find the reason go through ordered checks and return
 * the first that applies, with a general sentence when none does; the message functions set that
 * reason between the path and the state of the user's data. The answer describes the disk at the
 * time of the call, so it can differ from what the failed operation met.
 */
#include "file_problem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace FileProblem {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemDetail(const QString &systemMessage)
{
    // The blank line before the detail belongs to the detail, so without a system message the text
    // ends cleanly.
    if (systemMessage.isEmpty())
        return QString();
    return QStringLiteral("\n\nMeldung des Systems: %1").arg(systemMessage);
}

// What an existing entry that is no regular file is, as in "… ist … %1".
QString kindOf(const QString &path)
{
#ifdef Q_OS_UNIX
    // stat() follows links, so for a link this tells the kind of its target, as the sentence about
    // links needs. If stat() fails or finds another type, the general wording at the end is used.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return QStringLiteral("ein Gerät");
        if (S_ISFIFO(status.st_mode))
            return QStringLiteral("eine benannte Pipe");
        if (S_ISSOCK(status.st_mode))
            return QStringLiteral("ein Socket");
    }
#endif
    return QStringLiteral("ein Gerät oder eine Pipe");
}

// Devices, pipes and sockets are neither read nor replaced: reading one may
// never end, and replacing one (as the superuser even /dev/null) breaks the
// system.
QString notRegular(const QString &path)
{
    const QFileInfo file(path);
    if (file.isSymLink())
        return QStringLiteral("„%1“ verweist auf „%2“, und das ist keine gewöhnliche Datei, "
                              "sondern %3.")
            .arg(shown(path), shown(file.symLinkTarget()), kindOf(path));
    return QStringLiteral("„%1“ ist keine gewöhnliche Datei, sondern %2.")
        .arg(shown(path), kindOf(path));
}

// "8.388.609 Bytes (8,0 MiB)"; the rounded part only where it tells the
// size apart from `other`, the size it is set beside.
QString sizeText(qint64 size, qint64 other)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString bytes = QStringLiteral("%1 Bytes").arg(german.toString(size));
    const QString rounded = german.formattedDataSize(size, 1);
    // With 8388609 set beside 8388608 both round to "8,0 MiB", so only "8.388.609 Bytes" is
    // returned. Equal sizes keep the rounded part.
    if (size != other && rounded == german.formattedDataSize(other, 1))
        return bytes;
    return QStringLiteral("%1 (%2)").arg(bytes, rounded);
}

} // namespace

QString whySaveFailed(const QString &path, bool writtenInPlace)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // Existence is tested before isDir(), which is false for a missing folder too and would call
    // it a file.
    if (!folder.exists())
        return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(shown(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("„%1“ ist eine Datei, kein Ordner.").arg(shown(folder.filePath()));
    // This must precede the next check, since a folder also exists without being a regular file.
    if (file.isDir())
        return QStringLiteral("Unter diesem Namen gibt es schon einen Ordner.");
    if (file.exists() && !file.isFile())
        return notRegular(path);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    // Overwriting in place creates no new entry in the folder, so a folder without write
    // permission does not explain that failure.
    if (!folder.isWritable() && !writtenInPlace)
        return QStringLiteral("Im Ordner „%1“ darf nicht geschrieben werden "
                              "(keine Schreibberechtigung oder schreibgeschützter Datenträger).")
            .arg(shown(folder.filePath()));
    return QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden "
                          "(ist der Datenträger voll?).");
}

QString whyLoadFailed(const QString &path)
{
    const QFileInfo file(path);
    // exists() follows links, so a link whose target is gone is reported as a missing file.
    if (!file.exists())
        return QStringLiteral("Die Datei gibt es nicht.");
    if (file.isDir())
        return QStringLiteral("„%1“ ist ein Ordner, keine Datei.").arg(shown(path));
    if (!file.isFile())
        return notRegular(path);
    if (!file.isReadable())
        return QStringLiteral("Die Datei darf nicht gelesen werden (keine Leseberechtigung).");
    return QStringLiteral("Die Datei konnte nicht gelesen werden.");
}

QString saveMessage(const QString &path, const QString &systemMessage, bool writtenInPlace)
{
    // `writtenInPlace` must match how the save was really done, since it decides both what is said
    // of the old file and whether the folder's permission counts as a reason.
    const QString oldFile = writtenInPlace
        ? QStringLiteral("Im Ordner durfte keine neue Datei angelegt werden, darum wurde die "
                         "vorhandene Datei direkt überschrieben; sie ist jetzt womöglich "
                         "unvollständig.")
        : QStringLiteral("Eine bereits vorhandene Datei dieses Namens bleibt unverändert.");
    // One arg() call with all the texts fills the places in a single pass, so a path that itself
    // contains "%2" is not filled in again.
    return QStringLiteral("Das Muster konnte nicht in die Datei\n%1\ngespeichert werden.\n\n%2\n\n"
                          "%3%4")
        .arg(shown(path), whySaveFailed(path, writtenInPlace), oldFile, systemDetail(systemMessage));
}

QString loadMessage(const QString &path, const QString &systemMessage)
{
    return QStringLiteral("Die Datei\n%1\nkonnte nicht geladen werden.\n\n%2\n\n"
                          "Liste und Muster sind unverändert.%3")
        .arg(shown(path), whyLoadFailed(path), systemDetail(systemMessage));
}

QString tooLargeMessage(const QString &path, qint64 size, qint64 limit)
{
    // The sizes are passed in swapped order, and the test in sizeText() is symmetric, so either
    // both show a rounded part or neither does.
    return QStringLiteral("Die Datei\n%1\nkonnte nicht geladen werden.\n\n"
                          "Sie ist %2 groß; eine Musterdatei ist nie größer als %3.\n\n"
                          "Liste und Muster sind unverändert.")
        .arg(shown(path), sizeText(size, limit), sizeText(limit, size));
}

} // namespace FileProblem
