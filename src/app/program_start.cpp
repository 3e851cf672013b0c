// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void prepareProgram()
{
    // Also the title of message boxes. No display name is set: Qt would
    // append it to the window's caption, which reads "Form1" alone.
    QApplication::setApplicationName(QStringLiteral("Mustergenerator"));
    QApplication::setDesktopFileName(QStringLiteral("mustergenerator"));

    // The window speaks German; Qt's own file dialogs and buttons should too,
    // where the German translations are installed.
    auto *qtTranslations = new QTranslator(QCoreApplication::instance());
    if (qtTranslations->load(QStringLiteral("qtbase_de"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslations);
    else
        delete qtTranslations;
}
