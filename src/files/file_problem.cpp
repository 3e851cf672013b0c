#include "file_problem.h"

#include <QDir>
#include <QFileInfo>

namespace FileProblem {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemDetail(const QString &systemMessage)
{
    if (systemMessage.isEmpty())
        return QString();
    return QStringLiteral("\n\nMeldung des Systems: %1").arg(systemMessage);
}

} // namespace

QString whySaveFailed(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(shown(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("„%1“ ist eine Datei, kein Ordner.").arg(shown(folder.filePath()));
    if (file.isDir())
        return QStringLiteral("Unter diesem Namen gibt es schon einen Ordner.");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    if (!folder.isWritable())
        return QStringLiteral("Im Ordner „%1“ darf nicht geschrieben werden "
                              "(keine Schreibberechtigung oder schreibgeschützter Datenträger).")
            .arg(shown(folder.filePath()));
    return QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden "
                          "(ist der Datenträger voll?).");
}

QString whyLoadFailed(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("Die Datei gibt es nicht.");
    if (file.isDir())
        return QStringLiteral("„%1“ ist ein Ordner, keine Datei.").arg(shown(path));
    if (!file.isReadable())
        return QStringLiteral("Die Datei darf nicht gelesen werden (keine Leseberechtigung).");
    return QStringLiteral("Die Datei konnte nicht gelesen werden.");
}

QString saveMessage(const QString &path, const QString &systemMessage)
{
    return QStringLiteral("Das Muster konnte nicht in die Datei\n%1\ngespeichert werden.\n\n%2\n\n"
                          "Eine schon vorhandene Datei dieses Namens ist unverändert.%3")
        .arg(shown(path), whySaveFailed(path), systemDetail(systemMessage));
}

QString loadMessage(const QString &path, const QString &systemMessage)
{
    return QStringLiteral("Die Datei\n%1\nkonnte nicht geladen werden.\n\n%2\n\n"
                          "Liste und Muster sind unverändert.%3")
        .arg(shown(path), whyLoadFailed(path), systemDetail(systemMessage));
}

} // namespace FileProblem
