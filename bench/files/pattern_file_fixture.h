// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sample_patterns.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Pattern files for the benchmarks: the 96-byte file of LEDs 1 and 10,
// repeated line by line to any length (4 bytes a line).
namespace BenchFiles {

inline QByteArray lineOf(qsizetype index)
{
    static const QByteArray file = leds1And10File();
    constexpr qsizetype LineLength = 4;
    return file.mid((index % 24) * LineLength, LineLength);
}

// Writes the file in small pieces, so that making it does not raise the
// program's peak memory.
inline bool writePatternFile(const QString &path, qsizetype lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (qsizetype i = 0; i < lines; ++i) {
        chunk += lineOf(i);
        if (chunk.size() >= 64 * 1024 || i + 1 == lines) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return true;
}

} // namespace BenchFiles
