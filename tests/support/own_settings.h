// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// For as long as it lives, the program keeps its settings in a fresh folder
// of the test's own: XDG_CONFIG_HOME points there.
class OwnSettings
{
public:
    OwnSettings()
        : m_previous(qgetenv("XDG_CONFIG_HOME"))
        , m_hadPrevious(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    }
    ~OwnSettings()
    {
        if (m_hadPrevious)
            qputenv("XDG_CONFIG_HOME", m_previous);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    OwnSettings(const OwnSettings &) = delete;
    OwnSettings &operator=(const OwnSettings &) = delete;

    // XDG_CONFIG_HOME.
    QString home() const { return m_folder.path(); }
    // The program's own folder in it, made on request.
    QString folder() const { return home() + QStringLiteral("/mustergenerator"); }
    bool makeFolder() const { return QDir().mkpath(folder()); }
    QString file() const { return folder() + QStringLiteral("/mustergenerator.conf"); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
