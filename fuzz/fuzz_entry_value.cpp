// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry-value rule on arbitrary texts, and number text read back.
//
// The input is the text of one entry, taken as Latin-1 (as pattern files
// are read) and again as UTF-8 (characters beyond Latin-1). Its first four
// bytes also give a value for the number-text check.

#include "pattern/number_text.h"

#include "fuzz_check.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Blanks, signs, "." and digits can continue a number somewhere in it; any
// other character ends the number wherever it stands.
bool canContinueNumber(QChar c)
{
    return isDigit(c) || c == QLatin1Char(' ') || c == QLatin1Char('+') || c == QLatin1Char('-')
           || c == QLatin1Char('.');
}

std::int16_t wrapTo16Bits(long long value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// The value by a second route. The number is picked out of the text, and a
// short one is converted by strtod and rounded down by floor: with at most
// 15 digits a double holds it closely enough that floor cannot land on the
// wrong whole number. A longer one is taken modulo 2^16 from the last 16
// digits of its whole part alone, since 10^16 is a multiple of 2^16.
std::int16_t referenceValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    const qsizetype numberStart = i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const qsizetype wholeEnd = i;
    qsizetype fractionStart = i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    const qsizetype wholeDigits = wholeEnd - wholeStart;
    const qsizetype fractionDigits = i - fractionStart;
    if (wholeDigits + fractionDigits == 0)
        return 0;

    if (wholeDigits + fractionDigits <= 15) {
        const std::string number = text.mid(numberStart, i - numberStart).toLatin1().toStdString();
        return wrapTo16Bits(
            static_cast<long long>(std::floor(std::strtod(number.c_str(), nullptr))));
    }

    unsigned long long lastDigits = 0;
    for (qsizetype d = std::max(wholeStart, wholeEnd - 16); d < wholeEnd; ++d)
        lastDigits = lastDigits * 10 + static_cast<unsigned>(text[d].unicode() - '0');
    bool fractionIsNonZero = false;
    for (qsizetype d = fractionStart; d < i; ++d)
        fractionIsNonZero = fractionIsNonZero || text[d] != QLatin1Char('0');
    const long long magnitude = static_cast<long long>(lastDigits & 0xFFFF);
    return wrapTo16Bits(negative ? -(magnitude + (fractionIsNonZero ? 1 : 0)) : magnitude);
}

void checkText(const QString &text)
{
    const std::int16_t value = entryValue(text);
    FUZZ_CHECK(value == referenceValue(text));

    // Whatever follows a character that ends the number is ignored.
    qsizetype firstEnd = -1;
    qsizetype lastEnd = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!canContinueNumber(text[i])) {
            if (firstEnd < 0)
                firstEnd = i;
            lastEnd = i;
        }
    }
    if (firstEnd >= 0) {
        FUZZ_CHECK(entryValue(QStringView(text).first(firstEnd)) == value);
        FUZZ_CHECK(entryValue(QStringView(text).first(lastEnd)) == value);
    }
    FUZZ_CHECK(entryValue(text + QLatin1String("x12") + text) == value);
    FUZZ_CHECK(entryValue(text + QChar(0) + QLatin1String("9")) == value);
    FUZZ_CHECK(entryValue(text + QLatin1String("\r\n 7")) == value);
    FUZZ_CHECK(entryValue(text + QLatin1String("e5")) == value);
    FUZZ_CHECK(entryValue(text + QChar(0xFF) + QLatin1String("3")) == value);
    FUZZ_CHECK(entryValue(text + QChar(0x0663)) == value); // an Arabic-Indic digit

    // Leading blanks are skipped.
    FUZZ_CHECK(entryValue(QLatin1String("   ") + text) == value);
}

// Every number text reads back as its value; values beyond 16 bits read
// back as their 16-bit two's-complement form.
void checkNumberText(int value)
{
    const QString text = numberText(value);
    const auto value16 = wrapTo16Bits(value);
    FUZZ_CHECK(entryValue(text) == value16);
    FUZZ_CHECK(entryValue(text + QLatin1String("x-9")) == value16);
    FUZZ_CHECK(entryValue(QLatin1String("  ") + text) == value16);

    // One blank (or "-") and the digits, without leading zeros.
    FUZZ_CHECK(text.size() >= 2);
    FUZZ_CHECK(text[0] == (value >= 0 ? QLatin1Char(' ') : QLatin1Char('-')));
    for (qsizetype i = 1; i < text.size(); ++i)
        FUZZ_CHECK(isDigit(text[i]));
    FUZZ_CHECK(text[1] != QLatin1Char('0') || text.size() == 2);

    const std::int16_t small = static_cast<std::int16_t>(value);
    FUZZ_CHECK(entryValue(numberText(small)) == small);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);
    const auto length = static_cast<qsizetype>(size);
    checkText(QString::fromLatin1(chars, length));
    checkText(QString::fromUtf8(chars, length));

    std::int32_t value = 0;
    std::memcpy(&value, data, std::min<std::size_t>(size, sizeof value));
    checkNumberText(value);
    return 0;
}
