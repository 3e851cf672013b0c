// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The name the exported arrays are called by, made from a file's base name
// ("Herz groß.LEDA" gives "herz_gross"): lower case ASCII letters, digits
// and '_', umlauts (composed or not) and ß spelt out, anything else as
// '_', never beginning with a digit or '_' and never a keyword of C, C++
// or Python.
QString sourceIdentifier(const QString &fileName);
