// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/number_text.h"

QString numberText(int value)
{
    // The sign position holds a blank for values of 0 or more.
    if (value >= 0)
        return QLatin1Char(' ') + QString::number(value);
    return QString::number(value);
}

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::int16_t entryValue(QStringView text)
{
    qsizetype i = 0;
    const qsizetype length = text.size();
    while (i < length && text[i] == QLatin1Char(' '))
        ++i;

    bool negative = false;
    if (i < length && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }

    // The whole part is kept modulo 2^16 as it is read, so that no number of
    // digits can overflow; the low bits stay those of the number written.
    std::uint16_t whole = 0;
    bool anyDigit = false;
    while (i < length && isDigit(text[i])) {
        whole = static_cast<std::uint16_t>(whole * 10u
                                           + static_cast<unsigned>(text[i].unicode() - '0'));
        anyDigit = true;
        ++i;
    }

    bool fractionIsNonZero = false;
    if (i < length && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < length && isDigit(text[i])) {
            fractionIsNonZero = fractionIsNonZero || text[i] != QLatin1Char('0');
            anyDigit = true;
            ++i;
        }
    }

    if (!anyDigit)
        return 0;

    // Rounding down: a negative number with a fraction goes one further
    // from zero ("-0.5" reads as -1); a positive fraction is simply dropped.
    std::uint16_t bits = whole;
    if (negative) {
        if (fractionIsNonZero)
            bits = static_cast<std::uint16_t>(bits + 1u);
        bits = static_cast<std::uint16_t>(0u - bits);
    }
    return static_cast<std::int16_t>(bits);
}

std::int16_t entryValue(const QStringList &entries, int position)
{
    if (position < 1 || position > entries.size())
        return 0;
    return entryValue(QStringView(entries.at(position - 1)));
}
