// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The folder in which the save and load dialogs open.
namespace PatternFolder {

// Where the board's pattern files are kept by convention: the folder
// "LEDs" in the user's home folder.
QString conventional();

// `conventionalFolder` when it is an existing folder, else `homeFolder`.
QString chooseBetween(const QString &conventionalFolder, const QString &homeFolder);

// The folder the dialogs open in: the conventional one where it exists,
// else the user's home folder.
QString current();

} // namespace PatternFolder
