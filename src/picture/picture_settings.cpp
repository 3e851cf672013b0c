// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/picture_settings.h"

// Lights every frame's values under the same fit and lighting choice, in the order of the reading;
// a refused reading holds no frames and so gives an empty list.
QList<SequenceFrame> pictureFrames(const PictureFrames::Reading &reading,
                                   const PictureSettings &settings)
{
    QList<SequenceFrame> frames;
    frames.reserve(reading.frames.size());
    for (const PictureFrames::Frame &picture : reading.frames) {
        const Pattern lit = litLeds(picture.cellsFor(settings.fit), settings.lighting());
        frames.append(frameOf(lit, reading.animated ? picture.timeMs : settings.stillTimeMs));
    }
    return frames;
}
