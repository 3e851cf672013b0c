// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rescue/rescue_state.h"

#include <QCryptographicHash>

namespace Rescue {

// Turns entries into their Latin-1 form with CR LF in two ways that must stay alike byte for byte:
// one gathers it in memory, the other feeds it to SHA-256 piece by piece.
QByteArray entryBytes(const QStringList &entries)
{
    // Two more per entry for CR LF: "12" and "255" reserve 4 + 5 = 9 bytes.
    qsizetype size = 0;
    for (const QString &entry : entries)
        size += entry.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString &entry : entries) {
        bytes += entry.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray entriesDigest(const QStringList &entries)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &entry : entries) {
        hash.addData(entry.toLatin1());
        hash.addData(QByteArrayView("\r\n"));
    }
    return hash.result();
}

} // namespace Rescue
