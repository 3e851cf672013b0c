// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/pattern_snapshot.h"

#include <QLabel>
#include <QPushButton>
#include <QStringListModel>

namespace {

// glibc's malloc keeps a word before each block and rounds it up to 16.
constexpr qsizetype blockBytes(qsizetype payload)
{
    // The 8 is the word before the block, the 15 makes the division round up: a payload of 8 gives
    // 31 / 16 * 16 = 16, one of 9 gives 32.
    return (payload + 8 + 15) / 16 * 16;
}

} // namespace

PatternSnapshot takeSnapshot(const Form1 &form)
{
    PatternSnapshot snapshot;
    const Pattern states = form.ledStates();
    for (std::size_t i = 0; i < states.size(); ++i)
        snapshot.leds[i] = states[i];
    // Qt's lists and strings share their storage until one side changes, so taking a snapshot does
    // not copy the texts.
    snapshot.entries = form.byteList()->stringList();
    snapshot.programLines = form.programLines();
    snapshot.lastFile = form.lastFileLabel()->text();
    snapshot.programLinesShown = form.programLinesToggle()->isChecked();
    return snapshot;
}

void restoreSnapshot(Form1 &form, const PatternSnapshot &snapshot)
{
    const Pattern states = form.ledStates();
    Pattern wanted{};
    for (std::size_t i = 0; i < wanted.size(); ++i)
        wanted[i] = snapshot.leds[i];
    if (states != wanted)
        form.setLedStates(wanted);
    if (form.byteList()->stringList() != snapshot.entries)
        form.byteList()->setStringList(snapshot.entries);
    // Setting the lines can emit textChanged; PatternHistory::restore() holds m_restoring during
    // this call so that the change is not recorded as typing.
    if (form.programLines() != snapshot.programLines)
        form.setProgramLines(snapshot.programLines);
    if (form.lastFileLabel()->text() != snapshot.lastFile)
        form.lastFileLabel()->setText(snapshot.lastFile);
}

qsizetype heapBytes(const QString &text)
{
    // Counts as nothing even if capacity is still reserved.
    if (text.isEmpty())
        return 0;
    // A header of 16 bytes, the characters and their terminating zero.
    return blockBytes(16 + (text.capacity() + 1) * qsizetype(sizeof(QChar)));
}

qsizetype heapBytes(const QStringList &entries)
{
    if (entries.isEmpty())
        return 0;
    // The array holds only the QString objects; each entry's characters are a block of their own,
    // added below, even when entries share them.
    qsizetype bytes = blockBytes(16 + entries.capacity() * qsizetype(sizeof(QString)));
    for (const QString &entry : entries)
        bytes += heapBytes(entry);
    return bytes;
}
