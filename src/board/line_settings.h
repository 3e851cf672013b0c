// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <termios.h>

// The line settings a sender chose on its end of the board's line, against
// the board's 9600 baud, 8 data bits, no parity, 1 stop bit and bytes
// passed on unchanged.
struct LineSettings
{
    QString summary;         // "9600 8N1", "38400 7E2"
    QStringList differences; // what differs from the board's, in German

    bool matchTheBoard() const { return differences.isEmpty(); }
    // "9600 8N1", or "Warnung: " and each difference: "Warnung: 38400 Baud
    // statt 9600; Ausgabe wird umgesetzt (ONLCR)".
    QString text() const;
};

LineSettings describeLineSettings(const termios &settings);
