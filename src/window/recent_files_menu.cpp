// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/recent_files_menu.h"

#include <QDir>
#include <QFile>

// Builds the menu of recent files anew each time it is about to open, turning each stored record
// whose kind has an opener into an entry that passes the record to that opener.
RecentFilesMenu::RecentFilesMenu(QWidget *parent, Opener openPattern, Opener openSequence)
    : QMenu(QStringLiteral("Zuletzt verwendet"), parent)
    , m_openPattern(std::move(openPattern))
    , m_openSequence(std::move(openSequence))
{
    setObjectName(QStringLiteral("RecentFilesMenu"));
    // Filled as it opens, never before: the settings are not read at start.
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::fill);
}

QString RecentFilesMenu::entryText(const QByteArray &nativeName)
{
    // "a&b.led" becomes "a&&b.led", since a menu takes a single '&' as the mark of a mnemonic.
    QString text = QDir::toNativeSeparators(QFile::decodeName(nativeName));
    return text.replace(u'&', QStringLiteral("&&"));
}

void RecentFilesMenu::fill()
{
    // Drops the entries of the last opening, which would otherwise pile up.
    clear();
    const QList<RecentFile> files = RecentFiles::read();
    for (const RecentFile &file : files) {
        const Opener &open = file.isSequence ? m_openSequence : m_openPattern;
        if (!open)
            continue;
        QAction *entry = addAction(entryText(file.nativeName));
        // Both are captured by copy: the list ends with this call, the entry does not.
        connect(entry, &QAction::triggered, this, [open, file] { open(file); });
    }
    if (actions().isEmpty())
        addAction(QStringLiteral("Keine Dateien"))->setEnabled(false);
}
