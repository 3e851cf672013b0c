// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The line that adds the system's own message below a German text, as the
// file and the port messages both write it; empty when there is none.
QString systemMessageLine(const QString &systemMessage);
