// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/settings_file.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace SettingsFile {

QString path()
{
    // Looked up on each use, as QStandardPaths reads XDG_CONFIG_HOME afresh.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/mustergenerator/mustergenerator.conf");
}

void use(const std::function<void(QSettings &)> &use)
{
    const QString file = path();
    const QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return;
    // The file by its path, not by organisation and name: that would read
    // the fallback files beside it and in /etc/xdg as well, unchecked.
    QSettings settings(file, QSettings::IniFormat);
    use(settings);
    settings.sync();
}

} // namespace SettingsFile
