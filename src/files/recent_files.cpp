// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/recent_files.h"

#include "files/file_kind.h"
#include "files/regular_file.h"
#include "files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>

namespace RecentFiles {

namespace {

const QString Key = QStringLiteral("files/recent");

// '/' stays as it is, so that the file keeps readable paths.
QString stored(const QByteArray &nativeName)
{
    // Percent-encoding leaves only ASCII, so the Latin-1 step loses nothing: the byte 0xE4 becomes
    // "%E4" and a '%' in the name "%25".
    return QString::fromLatin1(nativeName.toPercentEncoding("/"));
}

QList<QByteArray> rememberedNames(const QSettings &settings)
{
    QList<QByteArray> names;
    const QStringList entries = settings.value(Key).toStringList();
    for (const QString &entry : entries) {
        const QByteArray name = QByteArray::fromPercentEncoding(entry.toLatin1());
        // Empty and repeated entries, as an edited settings file may hold, take up none of the
        // Kept places.
        if (!name.isEmpty() && !names.contains(name))
            names << name;
        if (names.size() == Kept)
            break;
    }
    return names;
}

} // namespace

QList<RecentFile> read()
{
    QList<QByteArray> names;
    // When use() does not run the function, names stays empty and so does the list returned.
    SettingsFile::use([&names](QSettings &settings) { names = rememberedNames(settings); });

    QList<RecentFile> files;
    for (const QByteArray &name : std::as_const(names)) {
        const RegularFile::Contents start = RegularFile::readStart(name, FileKind::StartLookedAt);
        // The file is left out of this result only; its stored entry stays, so it shows again once
        // it can be read, unless newer names have pushed it out.
        if (start.outcome != RegularFile::Outcome::Read)
            continue;
        files << RecentFile{name, FileKind::isSequence(name, start.bytes)};
    }
    return files;
}

// Names are compared byte by byte and not cleaned, so "/a/./b" and "/a/b" count as two files.
void remember(const QByteArray &name)
{
    // The menu may open in another folder.
    const QByteArray nativeName = QDir::isAbsolutePath(QString::fromLatin1(name))
                                      ? name
                                      : QFile::encodeName(QDir::currentPath()) + '/' + name;
    SettingsFile::use([&nativeName](QSettings &settings) {
        QList<QByteArray> names = rememberedNames(settings);
        // Removing the name before putting it first keeps it from standing twice; a ninth name
        // makes nine for a moment, and the loop below stores the first eight.
        names.removeAll(nativeName);
        names.prepend(nativeName);
        QStringList entries;
        for (qsizetype i = 0; i < names.size() && i < Kept; ++i)
            entries << stored(names.at(i));
        // Loading the newest file again leaves the file as it is.
        if (settings.value(Key).toStringList() != entries)
            settings.setValue(Key, entries);
    });
}

} // namespace RecentFiles
