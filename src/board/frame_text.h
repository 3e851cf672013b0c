// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A frame as text: 10 lines of 12 characters, '#' for a lit LED and '.'
// for a dark one, row 1 first and column 1 leftmost, then an empty line.
QByteArray frameText(const Pattern &pattern);
// The length of that text: 10 lines of 12 and an empty line.
constexpr qsizetype FrameTextLength = (Leds::ColumnCount + 1) * Leds::RowCount + 1;

// The warning for high bytes with any of bits 2 to 7 set, naming their
// columns; empty for none.
QString strayBitsWarning(const QList<int> &columns);

// The note for a frame cut short by a pause.
QString cutFrameNote();
