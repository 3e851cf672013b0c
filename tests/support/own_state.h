// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// For as long as it lives, the program keeps its emergency copies in a
// fresh folder of the test's own: XDG_STATE_HOME points there.
class OwnState
{
public:
    OwnState()
        : m_previous(qgetenv("XDG_STATE_HOME"))
        , m_hadPrevious(qEnvironmentVariableIsSet("XDG_STATE_HOME"))
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_folder.path()));
    }
    ~OwnState()
    {
        if (m_hadPrevious)
            qputenv("XDG_STATE_HOME", m_previous);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    OwnState(const OwnState &) = delete;
    OwnState &operator=(const OwnState &) = delete;

    // XDG_STATE_HOME.
    QString home() const { return m_folder.path(); }
    // The folder of the copies in it (made by the program).
    QString folder() const { return home() + QStringLiteral("/mustergenerator"); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
