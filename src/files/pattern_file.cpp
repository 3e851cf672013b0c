// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/pattern_file.h"

namespace PatternFile {

QString savePath(const QString &chosenName)
{
    // "a.led" comes back unchanged, while another extension is kept and added to: "a.txt" becomes
    // "a.txt.LED".
    if (chosenName.endsWith(QLatin1String(Extension), Qt::CaseInsensitive))
        return chosenName;
    return chosenName + QLatin1String(Extension);
}

QByteArray bytesFromEntries(const QStringList &entries)
{
    QByteArray bytes;
    // The loop runs over the lines and not the entries: a list of 3 gives 3 filled lines and 21
    // bare line ends.
    for (int i = 0; i < LineCount; ++i) {
        if (i < entries.size())
            bytes += entries.at(i).toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray bytesFromEntries(const EntryList &entries)
{
    return bytesFromEntries(entries.leading(LineCount));
}

QStringList entriesFromBytes(const QByteArray &bytes)
{
    return EntryList::fromFileBytes(bytes).toStringList();
}

} // namespace PatternFile
