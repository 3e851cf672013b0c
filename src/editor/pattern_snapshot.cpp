// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/pattern_snapshot.h"

#include "editor/pattern_document.h"

namespace {

// glibc's malloc keeps a word before each block and rounds it up to 16.
constexpr qsizetype blockBytes(qsizetype payload)
{
    return (payload + 8 + 15) / 16 * 16;
}

} // namespace

PatternSnapshot takeSnapshot(const PatternDocument &document)
{
    PatternSnapshot snapshot;
    const Pattern &grid = document.grid();
    for (std::size_t i = 0; i < grid.size(); ++i)
        snapshot.leds[i] = grid[i];
    snapshot.entries = document.entries();
    snapshot.programLines = document.programLines();
    snapshot.lastFile = document.lastFile();
    snapshot.programLinesShown = document.programLinesShown();
    return snapshot;
}

void restoreSnapshot(PatternDocument &document, const PatternSnapshot &snapshot)
{
    Pattern wanted{};
    for (std::size_t i = 0; i < wanted.size(); ++i)
        wanted[i] = snapshot.leds[i];
    document.setGrid(wanted);
    document.setEntries(snapshot.entries);
    document.setProgramLines(snapshot.programLines);
    document.setLastFile(snapshot.lastFile);
}

qsizetype heapBytes(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // A header of 16 bytes, the characters and their terminating zero.
    return blockBytes(16 + (text.capacity() + 1) * qsizetype(sizeof(QChar)));
}
