// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/pattern_document.h"

#include "rescue/rescue_state.h"

#include "pattern/byte_list.h"
#include "pattern/program_lines.h"

PatternDocument::PatternDocument(QObject *parent)
    : QObject(parent)
{}

void PatternDocument::setGrid(const Pattern &grid)
{
    if (grid == m_grid)
        return;
    m_grid = grid;
    emit gridChanged();
}

void PatternDocument::setLed(int n, bool on)
{
    Q_ASSERT(n >= 1 && n <= Leds::Count);
    if (m_grid[std::size_t(n - 1)] == on)
        return;
    m_grid[std::size_t(n - 1)] = on;
    emit gridChanged();
}

void PatternDocument::setEntries(const EntryList &entries)
{
    // A list of millions of entries handed back from the history is the
    // same list, not a copy: equal without a look.
    if (entries == m_entries)
        return;
    m_entries = entries;
    emit entriesChanged();
}

void PatternDocument::setProgramLines(const QString &lines)
{
    if (lines == m_programLines)
        return;
    m_programLines = lines;
    emit programLinesChanged();
}

void PatternDocument::setLastFile(const QString &path)
{
    if (path == m_lastFile)
        return;
    m_lastFile = path;
    emit lastFileChanged();
}

void PatternDocument::setProgramLinesShown(bool shown)
{
    if (shown == m_programLinesShown)
        return;
    m_programLinesShown = shown;
    emit programLinesShownChanged(shown);
}

bool PatternDocument::isInFile() const
{
    return isInFile(m_grid);
}

bool PatternDocument::isInFile(const Pattern &grid) const
{
    if (m_savedDigest) {
        if (Rescue::entriesDigest(m_entries.toStringList()) != *m_savedDigest)
            return false;
    } else if (m_entries != m_savedEntries) {
        return false;
    }
    // Drawn but not taken over: the grid is not what the list would give.
    return grid == patternFromEntries(m_entries.leading(ByteListLength));
}

void PatternDocument::setSavedEntriesDigest(const QByteArray &digest)
{
    // The entries shown are those of the digest: the baseline is known.
    if (Rescue::entriesDigest(m_entries.toStringList()) == digest) {
        m_savedEntries = m_entries;
        m_savedDigest.reset();
    } else {
        m_savedDigest = digest;
    }
}

QByteArray PatternDocument::savedEntriesDigest() const
{
    return m_savedDigest ? *m_savedDigest : Rescue::entriesDigest(m_savedEntries.toStringList());
}

void PatternDocument::takeOver()
{
    setEntries(EntryList::fromTexts(byteListEntries(m_grid)));
    setProgramLines(::programLines(m_grid));
}

void PatternDocument::setGridFromEntries()
{
    // The whole pattern is computed before the grid changes, so it is never
    // left half set.
    const Pattern pattern = patternFromEntries(m_entries.leading(ByteListLength));
    setGrid(pattern);
    // The grid now is exactly this pattern, so the program lines are those
    // a take-over would write.
    setProgramLines(::programLines(pattern));
}

void PatternDocument::applyGridTool(Pattern (*tool)(const Pattern &))
{
    setGrid(tool(m_grid));
}

void PatternDocument::clear()
{
    setEntries({});
    setGrid(Pattern{});
    setProgramLinesShown(false);
}

void PatternDocument::load(const EntryList &entries, const QString &path)
{
    setEntries(entries);
    m_savedEntries = m_entries;
    m_savedDigest.reset();
    setLastFile(path);
    setGridFromEntries();
}

void PatternDocument::saved(const QString &path)
{
    setLastFile(path);
    m_savedEntries = m_entries;
    m_savedDigest.reset();
}
