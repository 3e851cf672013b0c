// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/column_values.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstddef>

// The pattern with the given LEDs on (numbered 1 to 120) and all others off.
inline Pattern patternOf(const QList<int> &ledsOn)
{
    Pattern pattern{};
    for (int led : ledsOn)
        pattern[static_cast<std::size_t>(led - 1)] = true;
    return pattern;
}

// `count` entries of a byte list that hold 0, as a take-over writes them.
inline QStringList zeroEntries(int count)
{
    return QStringList(count, QStringLiteral(" 0"));
}

// The byte list of the pattern with only LEDs 1 and 10 on.
inline QStringList leds1And10Entries()
{
    return QStringList{QStringLiteral(" 1"), QStringLiteral(" 2")} + zeroEntries(22);
}

// The 96-byte pattern file of that pattern.
inline QByteArray leds1And10File()
{
    return QByteArrayLiteral(" 1\r\n 2\r\n") + QByteArrayLiteral(" 0\r\n").repeated(22);
}
