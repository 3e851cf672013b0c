// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/frame_text.h"

#include <QStringList>

// Builds the texts for received frames: the LED picture and the German notes on stray bits and cut
// frames. The functions keep no state.
QByteArray frameText(const Pattern &pattern)
{
    QByteArray text;
    // (12 + 1) * 10 + 1 = 131 bytes, so the appends never reallocate.
    text.reserve(FrameTextLength);
    for (int row = 1; row <= Leds::RowCount; ++row) {
        // LED numbers count from 1 and the pattern from 0, hence the 1 taken off.
        for (int column = 1; column <= Leds::ColumnCount; ++column)
            text.append(pattern[static_cast<std::size_t>(Leds::number(column, row) - 1)] ? '#'
                                                                                         : '.');
        text.append('\n');
    }
    text.append('\n');
    return text;
}

QString strayBitsWarning(const QList<int> &columns)
{
    if (columns.isEmpty())
        return QString();
    QStringList numbers;
    // Columns 3 and 7 give "Spalte 3, 7".
    for (int column : columns)
        numbers << QString::number(column);
    return QStringLiteral("Warnung: Im hohen Byte von Spalte %1 sind Bits 2–7 gesetzt; "
                          "die Platine hat dafür keine LEDs.")
        .arg(numbers.join(QStringLiteral(", ")));
}

QString cutFrameNote()
{
    return QStringLiteral("Unvollständiges Muster: nach einer Pause verworfen.");
}
