// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The line that adds the system's own message below a German text, as the
// file and the port messages both write it; empty when there is none.
QString systemMessageLine(const QString &systemMessage);

// The line for output that could not be written (stdout of --export, of
// --help and of a printing board), with the system's reason for `error`.
QString outputFailedText(int error);
