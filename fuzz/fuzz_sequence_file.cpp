// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A sequence file's bytes read, and what is read written back.
//
// The input is the whole file.

#include "files/file_kind.h"
#include "sequence/sequence_file.h"

#include "fuzz_check.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const SequenceFile::ReadResult read = SequenceFile::read(file);
    if (!read.sequence) {
        // A refusal names a line of the file, or the first line after it.
        FUZZ_CHECK(read.line >= 1);
        FUZZ_CHECK(read.line <= file.count('\n') + 3 || read.line == SequenceFile::MostFrames + 3);
        FUZZ_CHECK(read.message.startsWith(QStringLiteral("Zeile %1: ").arg(read.line)));
        return 0;
    }
    const Sequence &sequence = *read.sequence;
    FUZZ_CHECK(!sequence.frames.isEmpty());
    FUZZ_CHECK(sequence.frames.size() <= SequenceFile::MostFrames);
    for (const SequenceFrame &frame : sequence.frames)
        FUZZ_CHECK(frame.timeMs >= SequenceFrame::ShortestTime
                   && frame.timeMs <= SequenceFrame::LongestTime);
    FUZZ_CHECK(FileKind::startsAsSequence(file));

    // What is read is written back as the writer writes it, and reads the same.
    const QByteArray written = SequenceFile::bytesOf(sequence);
    const SequenceFile::ReadResult reread = SequenceFile::read(written);
    FUZZ_CHECK(reread.sequence && *reread.sequence == sequence);
    // An accepted file differs from the writer's bytes only in the tolerated
    // byte-order mark, line ends and one empty last line.
    QByteArray plain = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    plain.replace("\r\n", "\n");
    QByteArray writtenPlain = written;
    writtenPlain.replace("\r\n", "\n");
    FUZZ_CHECK(plain == writtenPlain || plain + '\n' == writtenPlain
               || plain == writtenPlain + '\n');
    return 0;
}
