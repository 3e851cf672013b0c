// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/led_bits.h"

#include "pattern/led_numbering.h"

// Works out an LED's place in the byte list and words it in German. Each field of ledBit follows
// from the LED number, which goes unchecked; ledBitText only formats that result. LED 30 is column
// 3, row 10: high byte, entry 6, bit 1, value 2.
LedBit ledBit(int led)
{
    LedBit bit;
    bit.led = led;
    bit.column = Leds::columnOf(led);
    bit.row = Leds::rowOf(led);
    bit.highByte = bit.row > 8;
    bit.entry = 2 * bit.column - (bit.highByte ? 0 : 1);
    bit.bit = bit.highByte ? bit.row - 9 : bit.row - 1;
    bit.value = 1 << bit.bit;
    return bit;
}

QString ledBitText(int led)
{
    const LedBit bit = ledBit(led);
    return QStringLiteral(
               "LED %1: Spalte %2, Reihe %3 – Eintrag %4 (Spalte %2, %5), Bit %6, Wert %7")
        .arg(bit.led)
        .arg(bit.column)
        .arg(bit.row)
        .arg(bit.entry)
        .arg(bit.highByte ? QStringLiteral("hohes Byte") : QStringLiteral("niedriges Byte"))
        .arg(bit.bit)
        .arg(bit.value);
}
