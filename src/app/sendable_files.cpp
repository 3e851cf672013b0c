// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/sendable_files.h"

#include "files/entry_list.h"
#include "files/file_failure_text.h"
#include "files/pattern_file.h"
#include "files/regular_file.h"
#include "files/system_message.h"
#include "pattern/board_frame.h"
#include "picture/input_kind.h"
#include "picture/picture_frames.h"
#include "picture/picture_settings.h"
#include "sequence/frame_limit.h"
#include "sequence/play_order.h"
#include "sequence/sequence_file.h"

#include <algorithm>

namespace {

// "Die Datei „…“ kann nicht gelesen werden. <reason>", on one line.
QString fileFailure(const QByteArray &nativeName, const QString &reason,
                    const QString &systemMessage = QString())
{
    // The reason is always present, while the system's own message is added only when there is
    // one, so that no stray blank ends the line.
    QString line = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2")
                       .arg(FileFailureText::shownName(nativeName), reason);
    if (!systemMessage.isEmpty())
        line += QLatin1Char(' ') + systemMessageLine(systemMessage);
    return line;
}

// Starts from a fresh SendableFiles, so frames and warnings gathered before the failure are
// dropped and the caller never gets part of a list.
SendableFiles failed(const QString &failure)
{
    SendableFiles sendable;
    sendable.failure = failure;
    return sendable;
}

// A pattern or sequence file's whole bytes, or why they cannot be read.
std::optional<QString> readWhole(const QByteArray &name, QByteArray &bytes)
{
    const RegularFile::Contents contents = RegularFile::read(name, PatternFile::LargestLoadedFile);
    switch (contents.outcome) {
    case RegularFile::Outcome::Read:
        bytes = contents.bytes;
        return std::nullopt;
    case RegularFile::Outcome::TooLarge:
        return fileFailure(
            name, FileFailureText::whyTooLarge(contents.size, PatternFile::LargestLoadedFile));
    // Both outcomes share the return below the switch, where whyLoadFailed() gives the reason and
    // the system's message, if any, is added.
    case RegularFile::Outcome::NotRegular:
    case RegularFile::Outcome::Failed:
        break;
    }
    return fileFailure(name, FileFailureText::whyLoadFailed(name), contents.systemMessage);
}

SendableFiles textFrames(const SendRequest &request)
{
    // The text's frames are made with a time a sequence may hold; on the
    // line each stands for the interval as given.
    const int timeMs =
        std::clamp(request.intervalMs(), SequenceFrame::ShortestTime, SequenceFrame::LongestTime);
    // Dereferences `text` unchecked: readSendableFiles() calls this only once it has found a text.
    const TextFrames::Result made = TextFrames::make(*request.text, request.textMode, timeMs);
    // A refusal ends the attempt with no frames, whereas a warning travels along with the frames
    // and leaves `failure` empty.
    if (!made.refusal.isEmpty())
        return failed(made.refusal);
    SendableFiles sendable;
    if (!made.warning.isEmpty())
        sendable.warnings << made.warning;
    for (const SequenceFrame &frame : made.frames)
        sendable.frames.append({frame.boardFrame(), request.intervalMs()});
    return sendable;
}

} // namespace

// A text is handled first and returns at once, so files are looked at only without one. The files
// are then gone through twice: once to learn each one's kind, once to read them in order and
// append their frames to one list. The first failure returns a new result in place of that list.
SendableFiles readSendableFiles(const SendRequest &request, bool withinFrameLimit)
{
    if (request.text)
        return textFrames(request);

    // Every file's kind first: a picture's option without a picture is a
    // usage error, told before any file is read whole.
    QList<InputKind::Kind> kinds;
    // Keeps one kind per file in the same order, as the reading loop looks up kinds.at(i) for
    // files.at(i).
    for (const QByteArray &name : request.files)
        kinds << InputKind::ofFile(name);
    if (!request.pictureOptions.isEmpty() && !kinds.contains(InputKind::Kind::Picture)) {
        SendableFiles sendable =
            failed(QStringLiteral("%1 gilt nur für Bilder, und unter den Dateien ist keines.")
                       .arg(request.pictureOptions.join(QStringLiteral(", "))));
        // failed() leaves this false; setting it makes complainOfUnsendable() return UsageError
        // instead of 1.
        sendable.usageError = true;
        return sendable;
    }

    SendableFiles sendable;
    for (qsizetype i = 0; i < request.files.size(); ++i) {
        const QByteArray &name = request.files.at(i);
        switch (kinds.at(i)) {
        case InputKind::Kind::Sequence: {
            // Its frames once through, each with its own time; refused as a
            // whole when it is not exactly a sequence.
            QByteArray bytes;
            if (const std::optional<QString> failure = readWhole(name, bytes))
                return failed(*failure);
            const SequenceFile::ReadResult read = SequenceFile::read(bytes);
            if (!read.sequence)
                return failed(fileFailure(name, read.message));
            const QList<SequenceFrame> &frames = read.sequence->frames;
            // onePass() gives indexes into the stored frames, and one may come up more than once:
            // three frames played forth and back give 0 1 2 1 0, so five entries are appended,
            // each with its stored time.
            for (int index : PlayOrder::onePass(read.sequence->mode, int(frames.size())))
                sendable.frames.append({frames.at(index).boardFrame(), frames.at(index).timeMs});
            // Keeps the sequence as read, before the pass is unrolled: for three frames played
            // forth and back it holds three, while `frames` holds five.
            if (request.files.size() == 1)
                sendable.onlySequence = read.sequence;
            break;
        }
        case InputKind::Kind::Picture: {
            // Clamped only for making the frames, which need a time that a sequence may hold; a
            // still picture is appended below with the interval as given.
            const int stillTimeMs = std::clamp(request.intervalMs(), SequenceFrame::ShortestTime,
                                               SequenceFrame::LongestTime);
            // Only the values: nothing here shows the previews.
            const PictureFrames::Reading reading = PictureFrames::read(
                name, stillTimeMs, withinFrameLimit ? int(sendable.frames.size()) : 0, nullptr,
                PictureFrames::Previews::Omitted);
            if (reading.outcome != PictureFrames::Reading::Outcome::Read)
                return failed(reading.refusal);
            // The pictures' options are applied here, after reading. An animation's frames keep
            // their own times, and only a still picture takes the unclamped interval.
            for (const SequenceFrame &frame : pictureFrames(reading, request.pictures))
                sendable.frames.append(
                    {frame.boardFrame(), reading.animated ? frame.timeMs : request.intervalMs()});
            break;
        }
        case InputKind::Kind::Pattern: {
            QByteArray bytes;
            if (const std::optional<QString> failure = readWhole(name, bytes))
                return failed(*failure);
            // Only the first BoardFrameLength entries go into the frame; further lines of the file
            // have no effect on it.
            sendable.frames.append(
                {boardFrameOfEntries(EntryList::fromFileBytes(bytes).leading(BoardFrameLength)),
                 request.intervalMs()});
            break;
        }
        }
        // Checked after each file against the running total, so that later files are not read once
        // the limit is passed. Repeats count too: a sequence of three frames played forth and back
        // adds five.
        if (withinFrameLimit) {
            if (const std::optional<QString> tooMany =
                    FrameLimit::refusal(0, sendable.frames.size()))
                return failed(*tooMany);
        }
    }
    return sendable;
}
