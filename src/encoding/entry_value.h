#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>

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
