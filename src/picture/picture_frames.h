// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture/frame_previews.h"
#include "picture/led_cells.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <atomic>

// Reading a picture file into frames for the board. What Qt's image readers
// read, chosen by the file's content, not its name; an animation (a GIF,
// WebP or MNG with more than one image) gives one frame per image, composed
// as Qt's reader composes it, each with its own time; any other file gives
// its first image.
namespace PictureFrames {

constexpr qint64 FileSizeLimit = 64 * 1024 * 1024;
constexpr int SideLimit = 4096;  // pixels, across and down
constexpr int ShortestTime = 80; // ms, a frame's time held within these
constexpr int LongestTime = 60000;

// One image of the file. Only what the dialog and the board need is kept,
// never the image at full size: the 12 x 10 values under each fit, and a
// small picture to show (see frame_previews.h).
struct Frame
{
    std::array<CellValues, 3> cells; // indexed by PictureFit
    // At most PreviewSide on each side, smaller in a long animation; none
    // when the reading was asked for none.
    QImage preview;
    QSize previewSize; // the size to show the preview at: previewSizeOf() the image
    int timeMs = 0;

    const CellValues &cellsFor(PictureFit fit) const { return cells[static_cast<int>(fit)]; }
};

struct Reading
{
    enum class Outcome { Read, Refused, Cancelled };
    Outcome outcome = Outcome::Refused;
    QList<Frame> frames;
    bool animated = false; // more than one image, each with its own time
    // When refused: the whole German message for the user, beginning
    // "Das Bild … kann nicht gelesen werden: ".
    QString refusal;
};

// Whether the frames get previews: the dialog shows them; sending and
// writing files without a window need only the values.
enum class Previews { Made, Omitted };

// Reads the file named `nativeName` (the name's bytes as the file system
// spells it). A still picture takes `stillTimeMs`. The sequence holds
// `framesAlready` frames: a file with more than fit beside them is refused
// whole. `cancelled` is
// looked at between images; once set, reading ends with Cancelled.
// May run on any thread.
Reading read(const QByteArray &nativeName, int stillTimeMs, int framesAlready,
             const std::atomic_bool *cancelled = nullptr, Previews previews = Previews::Made);

// The same for bytes already read; `shownName` names the file in a refusal.
Reading readBytes(const QByteArray &bytes, const QString &shownName, int stillTimeMs,
                  int framesAlready, const std::atomic_bool *cancelled = nullptr,
                  Previews previews = Previews::Made);

// Sets the most memory Qt's image readers may take for one image, a
// backstop behind the size check: a picture of 4,096 x 4,096 pixels takes
// 64 MiB as 32-bit pixels. Once, before any thread reads a picture.
constexpr int AllocationLimitMiB = 128;
void limitReadersMemory();

// A frame's time from the delay that Qt's reader reports, held within
// ShortestTime and LongestTime. (Qt's readers already give browsers'
// reading of the tiny delays; nothing more is done to them here.)
int frameTime(int reportedDelayMs);

} // namespace PictureFrames
