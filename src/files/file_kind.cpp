// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/file_kind.h"

#include "files/regular_file.h"

namespace FileKind {

bool hasSequenceName(const QByteArray &nativeName)
{
    // The sizeof counts the closing zero byte, so one is taken off, which leaves 5 for ".LEDA".
    // The size test has to come before the pointer arithmetic, which for a shorter name would
    // point before its start.
    const qsizetype length = qsizetype(sizeof SequenceExtension) - 1;
    return nativeName.size() >= length
           && qstrnicmp(nativeName.constData() + nativeName.size() - length, SequenceExtension,
                        length)
                  == 0;
}

bool startsAsSequence(const QByteArray &start)
{
    const QByteArrayView text =
        start.startsWith("\xEF\xBB\xBF") ? QByteArrayView(start).sliced(3) : QByteArrayView(start);
    return text.startsWith(SequenceMark);
}

bool isSequence(const QByteArray &nativeName, const QByteArray &start)
{
    return hasSequenceName(nativeName) || startsAsSequence(start);
}

bool isSequenceFile(const QByteArray &nativeName)
{
    // A matching name settles it without opening anything, so such a file counts as a sequence
    // even when it is missing or unreadable.
    if (hasSequenceName(nativeName))
        return true;
    // A pipe or device is never opened.
    const RegularFile::Contents start = RegularFile::readStart(nativeName, StartLookedAt);
    return start.outcome == RegularFile::Outcome::Read && startsAsSequence(start.bytes);
}

} // namespace FileKind
