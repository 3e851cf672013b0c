// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/file_to_open.h"

#include "files/file_failure_text.h"
#include "files/file_kind.h"
#include "files/pattern_file.h"

#include <QFile>

FileToOpen describeFileToOpen(const QByteArray &nativeName, const RegularFile::Contents &contents)
{
    FileToOpen file;
    file.contents = contents;
    // Decoding may lose bytes that are invalid in the system's encoding, so the shown name and the
    // failure reasons are made from `nativeName` and not from this path.
    file.path = QFile::decodeName(nativeName);
    file.shownName = FileFailureText::shownName(nativeName);
    switch (contents.outcome) {
    case RegularFile::Outcome::Read:
        break;
    case RegularFile::Outcome::TooLarge:
        // `unreadReason` stays empty here, since the file was refused for its size and not for a
        // failure to read it.
        file.patternFailure = FileFailureText::tooLargeMessage(file.path, contents.size,
                                                               PatternFile::LargestLoadedFile);
        break;
    case RegularFile::Outcome::NotRegular:
    case RegularFile::Outcome::Failed:
        file.patternFailure = FileFailureText::loadMessage(nativeName, contents.systemMessage);
        file.unreadReason = FileFailureText::whyLoadFailed(nativeName);
        break;
    }
    return file;
}

FileToOpen readFileToOpen(const QByteArray &nativeName)
{
    // The outcome of this one read chooses below how much evidence there is for telling a
    // sequence: the bytes, a fresh look at the start, or the name alone.
    FileToOpen file = describeFileToOpen(
        nativeName, RegularFile::read(nativeName, PatternFile::LargestLoadedFile));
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
        // There are no bytes to judge by, so a file without the sequence extension gets the
        // pattern load's refusal.
        file.isSequence = FileKind::hasSequenceName(nativeName);
        break;
    }
    return file;
}
