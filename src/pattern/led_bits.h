// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Which bit of which byte-list entry an LED is: what pupils learn with the
// board. Row r of column c is bit r - 1 of the low byte (entry 2c - 1) for
// rows 1 to 8, and bit r - 9 of the high byte (entry 2c) for rows 9 and 10.
struct LedBit
{
    int led = 1;
    int column = 1;
    int row = 1;
    int entry = 1; // counted from 1, as the byte list's entries
    bool highByte = false;
    int bit = 0;
    int value = 1; // 2 to the power of bit
};

LedBit ledBit(int led);

// "LED 23: Spalte 3, Reihe 3 – Eintrag 5 (Spalte 3, niedriges Byte), Bit 2, Wert 4"
QString ledBitText(int led);
