// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/line_settings.h"

#include <array>
#include <utility>

namespace {

// Turns a termios into a short summary and a list of German differences from the board's settings.
// describeLineSettings takes the flags apart with the helpers before it and compares each value
// with the board's; LineSettings::text then shows the summary if the list is empty, else a warning
// made of the list. The summary is filled in either way.
constexpr int BoardBaud = 9600;

// Looks the code up, since a speed_t need not equal its baud number. A code outside the table
// gives -1, which describeLineSettings shows as "?" and counts as a difference.
int baudOf(speed_t speed)
{
    static constexpr std::array<std::pair<speed_t, int>, 19> speeds{{
        {B0, 0},         {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},
        {B150, 150},     {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},
        {B1800, 1800},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
        {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
    }};
    for (const auto &[code, baud] : speeds) {
        if (code == speed)
            return baud;
    }
    return -1;
}

int dataBitsOf(tcflag_t controlFlags)
{
    // CSIZE covers several bits, so the field is compared as a whole; CS8 lands in the default.
    switch (controlFlags & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

QChar parityLetter(tcflag_t controlFlags)
{
    if (!(controlFlags & PARENB))
        return QLatin1Char('N');
#ifdef CMSPAR
    // Must come before the odd/even choice: with CMSPAR set, PARODD tells mark from space instead.
    // Not every system defines the flag.
    if (controlFlags & CMSPAR)
        return (controlFlags & PARODD) ? QLatin1Char('M') : QLatin1Char('S');
#endif
    return (controlFlags & PARODD) ? QLatin1Char('O') : QLatin1Char('E');
}

QString parityName(QChar letter)
{
    switch (letter.toLatin1()) {
    case 'O':
        return QStringLiteral("ungerade");
    case 'E':
        return QStringLiteral("gerade");
    case 'M':
        return QStringLiteral("immer 1");
    case 'S':
        return QStringLiteral("immer 0");
    default:
        return QStringLiteral("keine");
    }
}

// The flags by which the line changes bytes on their way out, as named in
// termios(3); only in effect while OPOST is set.
QStringList outputProcessing(const termios &settings)
{
    QStringList flags;
    if (!(settings.c_oflag & OPOST))
        return flags;
    const std::array<std::pair<tcflag_t, const char *>, 6> mappings{{
        {ONLCR, "ONLCR"},
        {OCRNL, "OCRNL"},
        {ONOCR, "ONOCR"},
        {ONLRET, "ONLRET"},
        {OLCUC, "OLCUC"},
        {OFILL, "OFILL"},
    }};
    for (const auto &[flag, name] : mappings) {
        if (settings.c_oflag & flag)
            flags << QLatin1String(name);
    }
    // TABDLY is a field of several bits and XTABS one of its values; a plain bit test would also
    // match other tab delays.
    if ((settings.c_oflag & TABDLY) == XTABS)
        flags << QStringLiteral("XTABS");
    return flags;
}

} // namespace

QString LineSettings::text() const
{
    if (matchTheBoard())
        return summary;
    return QStringLiteral("Warnung: ") + differences.join(QStringLiteral("; "));
}

LineSettings describeLineSettings(const termios &settings)
{
    LineSettings described;
    // Only the output speed counts here; the input speed is not read.
    const int baud = baudOf(cfgetospeed(&settings));
    const int dataBits = dataBitsOf(settings.c_cflag);
    const QChar parity = parityLetter(settings.c_cflag);
    const int stopBits = (settings.c_cflag & CSTOPB) ? 2 : 1;
    const QString baudText = baud >= 0 ? QString::number(baud) : QStringLiteral("?");
    described.summary =
        QStringLiteral("%1 %2%3%4").arg(baudText).arg(dataBits).arg(parity).arg(stopBits);

    // B38400 with CS7, PARENB and one stop bit gives the summary "38400 7E1" and three
    // differences: "38400 Baud statt 9600", "7 Datenbits statt 8" and "Parität gerade statt
    // keine".
    if (baud != BoardBaud)
        described.differences << QStringLiteral("%1 Baud statt 9600").arg(baudText);
    if (dataBits != 8)
        described.differences << QStringLiteral("%1 Datenbits statt 8").arg(dataBits);
    if (parity != QLatin1Char('N'))
        described.differences << QStringLiteral("Parität %1 statt keine").arg(parityName(parity));
    if (stopBits != 1)
        described.differences << QStringLiteral("2 Stoppbits statt 1");
    const QStringList processing = outputProcessing(settings);
    if (!processing.isEmpty())
        described.differences << QStringLiteral("Ausgabe wird umgesetzt (%1)")
                                     .arg(processing.join(QStringLiteral(", ")));
    return described;
}
