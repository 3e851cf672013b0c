// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/sendable_files.h"

#include "files/file_failure_text.h"
#include "files/file_kind.h"
#include "files/pattern_file.h"
#include "files/regular_file.h"
#include "files/system_message.h"
#include "pattern/byte_list.h"
#include "pattern/number_text.h"
#include "sequence/play_order.h"
#include "sequence/sequence_file.h"

namespace {

// "Die Datei „…“ kann nicht gelesen werden. <reason>", on one line.
QString fileFailure(const QByteArray &nativeName, const QString &reason,
                    const QString &systemMessage = QString())
{
    QString line = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2")
                       .arg(FileFailureText::shownName(nativeName), reason);
    if (!systemMessage.isEmpty())
        line += QLatin1Char(' ') + systemMessageLine(systemMessage);
    return line;
}

// Entries 1 to 24 as the transmit sends them: a missing entry as 0.
Frame frameOfEntries(const QStringList &entries)
{
    Frame frame;
    frame.reserve(ByteListLength);
    for (int position = 1; position <= ByteListLength; ++position)
        frame.append(entryValue(entries, position));
    return frame;
}

} // namespace

SendableFiles readSendableFiles(const QList<QByteArray> &nativeNames, int intervalMs)
{
    SendableFiles sendable;
    for (const QByteArray &name : nativeNames) {
        const RegularFile::Contents contents =
            RegularFile::read(name, PatternFile::LargestLoadedFile);
        switch (contents.outcome) {
        case RegularFile::Outcome::Read:
            break;
        case RegularFile::Outcome::TooLarge:
            sendable.failure = fileFailure(
                name, FileFailureText::whyTooLarge(contents.size, PatternFile::LargestLoadedFile));
            sendable.frames.clear();
            return sendable;
        case RegularFile::Outcome::NotRegular:
        case RegularFile::Outcome::Failed:
            sendable.failure = fileFailure(name, FileFailureText::whyLoadFailed(name),
                                           contents.systemMessage);
            sendable.frames.clear();
            return sendable;
        }
        // A sequence file, by its name or its first line: its frames once
        // through, each with its own time; refused as a whole when it is
        // not exactly a sequence.
        if (FileKind::isSequence(name, contents.bytes)) {
            const SequenceFile::ReadResult read = SequenceFile::read(contents.bytes);
            if (!read.sequence) {
                sendable.failure = fileFailure(name, read.message);
                sendable.frames.clear();
                return sendable;
            }
            const QList<SequenceFrame> &frames = read.sequence->frames;
            for (int index : PlayOrder::onePass(read.sequence->mode, int(frames.size())))
                sendable.frames.append({valuesToSend(frames.at(index)), frames.at(index).timeMs});
            if (nativeNames.size() == 1)
                sendable.onlySequence = read.sequence;
            continue;
        }
        sendable.frames.append(
            {frameOfEntries(PatternFile::entriesFromBytes(contents.bytes)), intervalMs});
    }
    return sendable;
}
