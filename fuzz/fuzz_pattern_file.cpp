// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A pattern file's bytes read into entries and written back.
//
// The input is the whole file.

#include "files/pattern_file.h"

#include "fuzz_check.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace {

// The lines of a file by a second route: every line end becomes LF, one LF
// at the very end is dropped, and what is left is split at LF.
QStringList linesOf(QByteArray bytes)
{
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    if (bytes.isEmpty())
        return {};
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n'))
        lines << QString::fromLatin1(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const QStringList entries = PatternFile::entriesFromBytes(file);
    FUZZ_CHECK(entries == linesOf(file));

    // The writer keeps the first 24 entries, each with CR LF, and pads
    // with empty lines; read back, those 24 lines are unchanged.
    const QByteArray written = PatternFile::bytesFromEntries(entries);
    const QStringList reread = PatternFile::entriesFromBytes(written);
    FUZZ_CHECK(reread.size() == PatternFile::LineCount);
    for (int i = 0; i < PatternFile::LineCount; ++i)
        FUZZ_CHECK(reread.at(i) == entries.value(i));

    qsizetype expectedSize = 2 * PatternFile::LineCount;
    for (int i = 0; i < PatternFile::LineCount; ++i)
        expectedSize += entries.value(i).size();
    FUZZ_CHECK(written.size() == expectedSize);
    FUZZ_CHECK(written.endsWith("\r\n"));
    // No entry read from a file holds a line-end byte of its own.
    FUZZ_CHECK(written.count('\r') == PatternFile::LineCount);
    FUZZ_CHECK(written.count('\n') == PatternFile::LineCount);
    // A saved file read and saved again gives the same bytes.
    FUZZ_CHECK(PatternFile::bytesFromEntries(reread) == written);
    return 0;
}
