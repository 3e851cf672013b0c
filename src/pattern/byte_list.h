// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/column_values.h"

#include <QStringList>

// The byte list: 24 entries, low byte then high byte of column 1, of
// column 2 and so on to column 12, each as number text.
constexpr int ByteListLength = 2 * Leds::ColumnCount;

QStringList byteListEntries(const Pattern &pattern);

// The pattern that entries 1 to 24 describe, read with the entry-value
// rule; missing entries read as 0 and further entries are ignored.
Pattern patternFromEntries(const QStringList &entries);
