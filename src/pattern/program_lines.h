// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/column_values.h"

#include <QString>

// The twelve program lines "Leds(1) = <word>" to "Leds(12) = <word>" that
// assign a pattern column by column to an array Leds. Lines 1 to 11 end in
// CR LF, line 12 has no line end.
QString programLines(const Pattern &pattern);
