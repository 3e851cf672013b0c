// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Values as the byte list, the program lines and pattern files hold them:
// written as number text, read back by the entry-value rule.

// A value as the program writes it: one blank and the decimal digits for 0
// or more (" 0", " 255", " 1023"), "-" and the digits for a negative value.
QString numberText(int value);

// The whole number at the start of an entry of the byte list: leading
// blanks are skipped, then an optional sign and decimal digits, optionally
// "." and more digits; whatever follows is ignored. A fraction is rounded
// down (towards minus infinity). A text that does not begin with a number
// reads as 0. Numbers outside -32768..32767 are taken modulo 2^16 as a
// 16-bit two's-complement value ("65537" reads as 1, "40000" as -25536).
std::int16_t entryValue(QStringView text);

// Entry `position` (counted from 1) of a list; an entry beyond the end of
// the list reads as the empty text, so as 0.
std::int16_t entryValue(const QStringList &entries, int position);
