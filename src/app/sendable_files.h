// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/timed_frames.h"
#include "sequence/sequence.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The files of `--send`, read and checked before the port is opened.
struct SendableFiles
{
    TimedFrames frames; // every file's frames, in order; empty on a failure
    QString failure;    // why a file cannot be read, in German; empty when all could
    // When the inputs are one sequence file alone: that sequence as it
    // stands, its own mode and frames (--export keeps them).
    std::optional<Sequence> onlySequence;
};

// Reads every file as "Muster laden" reads it (a regular file of at most
// 8 MiB, one entry a line) and makes each pattern file one frame of entries
// 1 to 24, as the transmit sends the list, standing for `intervalMs`. A
// sequence file (FileKind's rule: named ".LEDA", or its first line begins
// with "Mustergenerator-Ablauf") gives its frames once through with their
// own times ("Hin und zurück": forth and back, 1 2 3 2 1); one that does
// not read as a sequence cannot be read. Stops at the first file that
// cannot be read.
SendableFiles readSendableFiles(const QList<QByteArray> &nativeNames, int intervalMs);
