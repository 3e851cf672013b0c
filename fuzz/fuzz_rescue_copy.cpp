// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// An emergency copy's bytes read, and what is read written back.
//
// The input is the whole copy.

#include "rescue/rescue_copy.h"

#include "fuzz_check.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const RescueCopy::ReadResult read = RescueCopy::read(file);
    if (!read.state) {
        FUZZ_CHECK(!read.problem.isEmpty());
        return 0;
    }
    FUZZ_CHECK(read.problem.isEmpty());
    FUZZ_CHECK(read.written.isValid());
    FUZZ_CHECK(read.state->savedEntriesDigest.size() == 32);
    const std::optional<QByteArray> written = RescueCopy::bytesOf(*read.state, read.written);
    FUZZ_CHECK(written.has_value());
    if (read.entriesLeftOut) {
        FUZZ_CHECK(read.state->entries.isEmpty());
        return 0;
    }
    // The reader takes only what the writer writes: an accepted copy is,
    // byte for byte, the copy of what it holds.
    FUZZ_CHECK(*written == file);
    return 0;
}
