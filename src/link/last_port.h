// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The port that opened last, as it stood in the port box, kept in the
// settings file under port/last, so that the next run can offer it again.
namespace LastPort {

// Empty when none is remembered or the settings cannot be read.
QString read();
void remember(const QString &portBoxText);

} // namespace LastPort
