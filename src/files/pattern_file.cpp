// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/pattern_file.h"

#include <algorithm>

namespace PatternFile {

QString savePath(const QString &chosenName)
{
    if (chosenName.endsWith(QLatin1String(Extension), Qt::CaseInsensitive))
        return chosenName;
    return chosenName + QLatin1String(Extension);
}

QByteArray bytesFromEntries(const QStringList &entries)
{
    QByteArray bytes;
    for (int i = 0; i < LineCount; ++i) {
        if (i < entries.size())
            bytes += entries.at(i).toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

QStringList entriesFromBytes(const QByteArray &bytes)
{
    const char *const data = bytes.constData();
    const qsizetype size = bytes.size();

    // Long files are read in one go: room for one entry per line, counted
    // by the more frequent line-end byte (exact for CR LF, LF and CR files).
    QStringList entries;
    entries.reserve(std::max(bytes.count('\n'), bytes.count('\r')) + 1);

    qsizetype lineStart = 0;
    qsizetype pos = 0;
    while (pos < size) {
        const char c = data[pos];
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        entries.append(QString::fromLatin1(data + lineStart, pos - lineStart));
        ++pos;
        // CR LF is one line end, not an empty line between CR and LF.
        if (c == '\r' && pos < size && data[pos] == '\n')
            ++pos;
        lineStart = pos;
    }
    if (lineStart < size)
        entries.append(QString::fromLatin1(data + lineStart, size - lineStart));
    return entries;
}

} // namespace PatternFile
