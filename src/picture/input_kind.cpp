// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/input_kind.h"

#include "files/file_kind.h"
#include "files/regular_file.h"

#include <QBuffer>
#include <QImageReader>

bool startsAsPicture(const QByteArray &start)
{
    if (start.isEmpty())
        return false;
    QByteArray bytes = start;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

InputKind inputKind(const QByteArray &nativeName)
{
    if (FileKind::isSequenceFile(nativeName))
        return InputKind::Sequence;
    const RegularFile::Contents start = RegularFile::readStart(nativeName, PictureStartLookedAt);
    if (start.outcome == RegularFile::Outcome::Read && startsAsPicture(start.bytes))
        return InputKind::Picture;
    return InputKind::Pattern;
}
