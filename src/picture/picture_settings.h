// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture/lit_leds.h"
#include "picture/picture_frames.h"
#include "sequence/sequence_frame.h"

#include <QList>

#include <optional>

// How a picture becomes frames, as the dialog "Bild übernehmen" sets it
// (the settings last used stay for the next picture of the run) and as the
// command line's --fit, --threshold, --invert and --dither choose it.
struct PictureSettings
{
    PictureFit fit = PictureFit::Fit;
    bool automatic = true; // "Automatisch": Otsu's threshold for each frame
    int threshold = 128;   // the slider's, when not automatic
    bool invert = false;
    bool dither = false;
    int stillTimeMs = 500; // "Zeit (ms)" of a still picture

    LightingChoice lighting() const
    {
        return LightingChoice{automatic ? std::nullopt : std::optional<int>(threshold), invert,
                              dither};
    }
};

// The frames a reading gives under `settings`: each frame's LEDs, and its
// own time for an animation or the still time for a picture.
QList<SequenceFrame> pictureFrames(const PictureFrames::Reading &reading,
                                   const PictureSettings &settings);
