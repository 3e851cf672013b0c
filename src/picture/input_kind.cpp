// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/input_kind.h"

#include "files/file_kind.h"
#include "files/regular_file.h"

#include <QBuffer>
#include <QImageReader>

namespace InputKind {

namespace {

bool readsAsPicture(const QByteArray &start)
{
    if (start.isEmpty())
        return false;
    QByteArray bytes = start.left(StartLookedAt);
    // The buffer reads from `bytes` without owning it, so `bytes` must be declared first and
    // outlive both buffer and reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Tells only that a reader recognises the format; decoding may still fail later.
    return reader.canRead();
}

} // namespace

Kind of(const QByteArray &nativeName, const QByteArray &start)
{
    if (FileKind::isSequence(nativeName, start))
        return Kind::Sequence;
    if (readsAsPicture(start))
        return Kind::Picture;
    return Kind::Pattern;
}

Kind ofFile(const QByteArray &nativeName)
{
    // A sequence name settles the kind before the file is opened, so even an unreadable file of
    // that name is a sequence, not a pattern.
    if (FileKind::hasSequenceName(nativeName))
        return Kind::Sequence;
    const RegularFile::Contents start = RegularFile::readStart(nativeName, StartLookedAt);
    if (start.outcome != RegularFile::Outcome::Read)
        return Kind::Pattern;
    return of(nativeName, start.bytes);
}

} // namespace InputKind
