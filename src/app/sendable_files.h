// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send_request.h"
#include "link/timed_frames.h"
#include "sequence/sequence.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The frames of `--send` and `--output`, made before the port is opened or
// the file written.
struct SendableFiles
{
    TimedFrames frames; // every file's frames, in order; empty on a failure
    // Why a file or the text gives no frames, in German; empty when all do.
    QString failure;
    // The failure is a usage error: a picture's option without a picture.
    bool usageError = false;
    // What was made all the same, in German (characters drawn as a box).
    QStringList warnings;
    // When the inputs are one sequence file alone: that sequence as it
    // stands, its own mode and frames (--export keeps them).
    std::optional<Sequence> onlySequence;
};

// The frames of `request`'s files or text. Each file is taken by the one
// rule of InputKind: a sequence file (named ".LEDA", or its first line
// begins with "Mustergenerator-Ablauf") gives its frames once through with
// their own times ("Hin und zurück": forth and back, 1 2 3 2 1), and one
// that does not read as a sequence cannot be read; a picture (by its
// content) gives its frames as the dialog "Bild übernehmen" makes them
// under request.pictures: a still picture one frame standing for the
// interval, an animation each of its frames with its own time; every other
// file is read as "Muster laden" reads it (a regular file of at most 8 MiB,
// one entry a line) and gives one frame of entries 1 to 24, as the
// transmit sends the list, standing for the interval. Stops at the first
// file that cannot be read. A text gives the frames of TextFrames::make,
// each standing for the interval. With `withinFrameLimit` (for a sequence
// file) more frames than a sequence holds are refused.
SendableFiles readSendableFiles(const SendRequest &request, bool withinFrameLimit);
