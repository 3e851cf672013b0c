// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"
#include "sequence/sequence.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Rescue {

// The SHA-256 (32 bytes) of the entries' bytes as a pattern file holds
// them: each entry's Latin-1 bytes followed by CR LF, every entry, however
// many (not only the 24 a save writes). Entries come from the take-over
// (number texts) or from a file's lines, so they are Latin-1 without line
// ends, and equal digests mean equal entries.
QByteArray entriesDigest(const QStringList &entries);

// The entries in that form: what the copy holds and the digest is made of.
QByteArray entryBytes(const QStringList &entries);

} // namespace Rescue

// What the emergency copy keeps of one running program: what a user would
// miss after a crash, a kill or a logout, without any widget. The documents
// fill it for a write and are filled from it on a restore.
//
// The pattern's side: the grid, the byte list's entries, the program lines
// (Text3), the file label (Label2), the port box's text, and the entries
// last saved or loaded as their digest (entriesDigest()), so that the close
// question still knows what is unsaved after a restore. The port itself is
// not kept: a restored window never opens one.
//
// The sequence's side, only when the window "Ablauf" was opened: its
// frames with their times and its mode, the file name it was opened from
// or saved to (empty for none), and whether it was in that file.
struct RescuedSequence
{
    Sequence sequence;
    QString fileName;
    bool saved = false;

    friend bool operator==(const RescuedSequence &a, const RescuedSequence &b)
    {
        return a.sequence == b.sequence && a.fileName == b.fileName && a.saved == b.saved;
    }
    friend bool operator!=(const RescuedSequence &a, const RescuedSequence &b) { return !(a == b); }
};

struct RescueState
{
    Pattern grid{};
    QStringList entries;
    QString programLines;
    QString fileLabel;
    QString portBox;
    // entriesDigest() of the entries last saved or loaded; at the start,
    // that of an empty list.
    QByteArray savedEntriesDigest = Rescue::entriesDigest({});
    std::optional<RescuedSequence> sequence;

    friend bool operator==(const RescueState &a, const RescueState &b)
    {
        return a.grid == b.grid && a.entries == b.entries && a.programLines == b.programLines
               && a.fileLabel == b.fileLabel && a.portBox == b.portBox
               && a.savedEntriesDigest == b.savedEntriesDigest && a.sequence == b.sequence;
    }
    friend bool operator!=(const RescueState &a, const RescueState &b) { return !(a == b); }
};
