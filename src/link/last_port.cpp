// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/last_port.h"

#include "files/settings_file.h"

#include <QSettings>

namespace LastPort {

namespace {
const QString Key = QStringLiteral("port/last");
}

QString read()
{
    QString port;
    SettingsFile::use([&port](QSettings &settings) { port = settings.value(Key).toString(); });
    return port;
}

void remember(const QString &portBoxText)
{
    SettingsFile::use([&portBoxText](QSettings &settings) {
        // Written only when it changes: every open of the same port would
        // otherwise rewrite the file.
        if (settings.value(Key).toString() != portBoxText)
            settings.setValue(Key, portBoxText);
    });
}

} // namespace LastPort
