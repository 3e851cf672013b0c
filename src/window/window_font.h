// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The window's fonts, all of one face in a few sizes.
QFont windowFont(qreal pointSize, bool bold);

// That face is named "MS Sans Serif", which most systems other than Windows
// lack. Registers metric-alike sans-serif faces for that name; safe to call
// more than once. Runs once as the application object of any program with
// the window starts (see form1.cpp).
void registerFontSubstitutes();
