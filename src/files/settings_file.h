// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

class QSettings;

// The little the program remembers between runs (the last port opened, the
// files used last) is kept in one settings file, read only when a list or
// menu that shows it is used and written when there is something new to
// remember; never at start. The file is the one
// QSettings("mustergenerator", "mustergenerator") names on Linux:
// $XDG_CONFIG_HOME/mustergenerator/mustergenerator.conf, else
// ~/.config/mustergenerator/mustergenerator.conf.
namespace SettingsFile {

QString path();

// Runs `use` on the settings, then writes back what it changed. A file that
// cannot be read or written is passed over in silence: the settings then
// read as empty, and changes are lost. A pipe, device or folder in the
// file's place is not even opened (a pipe would block the window), and
// `use` is not called.
void use(const std::function<void(QSettings &)> &use);

} // namespace SettingsFile
