// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rescue/rescue_state.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The emergency copy's file: UTF-8 text of our own, every line ending in
// CR LF. First the header, one line each:
//
//   Mustergenerator-Notkopie 1
//   Stand: 2026-12-25T21:59:05.123Z        (when it was written, UTC)
//   Raster: 0110…                          (120 digits, LED 1 first, 1 = on)
//   Gespeichert: 3f2a…                     (entriesDigest() of the saved entries, hex)
//   Einträge: 24                           (or "Einträge: ausgelassen")
//   Ablauf: ja                             (or "Ablauf: nein")
//
// then blocks, each a line "Name: <byte count>", that many bytes and CR LF:
//
//   Programmzeilen, Dateiname, Schnittstelle  (Text3, Label2, the port box, UTF-8)
//   Einträge                                  (the entries as a pattern file holds
//                                             them, every one; not when left out)
//   Ablaufdatei                               (the sequence's file name, UTF-8)
//   Ablaufstand: gespeichert | ungespeichert  (a plain line, no block)
//   Ablauf                                    (the sequence file's bytes)
//
// the sequence's three only with "Ablauf: ja"; and last the line "Ende".
//
// Reading is strict, as the program alone writes these files: anything
// else is refused, and so is a copy cut short.
namespace RescueCopy {

inline constexpr char HeaderLine[] = "Mustergenerator-Notkopie 1";

// The largest copy: 16 MiB. A copy that would be larger leaves the current
// entries out (an 8 MiB file of line ends alone is 16 MiB of entries),
// keeps everything else and says so in its header; should it still be too
// large, no copy is written.
constexpr qint64 LargestCopy = 16 * 1024 * 1024;

// The copy's bytes for `state`, written at `written`; nothing when even
// without the entries it would exceed LargestCopy (a program-lines text of
// millions of characters pasted in).
std::optional<QByteArray> bytesOf(const RescueState &state, const QDateTime &written);

struct ReadResult
{
    std::optional<RescueState> state; // empty when the bytes are refused
    QDateTime written;                // UTC
    // The copy kept no entries (they were too large); state->entries is
    // then empty.
    bool entriesLeftOut = false;
    QString problem; // why it was refused, a few German words for stderr
};
ReadResult read(const QByteArray &bytes);

} // namespace RescueCopy
