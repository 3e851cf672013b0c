// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/file_to_open.h"

#include "files/file_kind.h"
#include "files/pattern_file.h"

FileToOpen readFileToOpen(const QByteArray &nativeName)
{
    FileToOpen file;
    file.contents = RegularFile::read(nativeName, PatternFile::LargestLoadedFile);
    switch (file.contents.outcome) {
    case RegularFile::Outcome::Read:
        file.isSequence = FileKind::isSequence(nativeName, file.contents.bytes);
        break;
    case RegularFile::Outcome::TooLarge:
        // Too large for either: its start tells whose refusal it gets.
        file.isSequence = FileKind::isSequenceFile(nativeName);
        break;
    case RegularFile::Outcome::NotRegular:
    case RegularFile::Outcome::Failed:
        file.isSequence = FileKind::hasSequenceName(nativeName);
        break;
    }
    return file;
}
