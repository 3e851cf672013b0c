// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture/picture_settings.h"
#include "text/text_frames.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// `--send PORT FILE…` (or `--send PORT --text TEXT`): the files or the text
// go to the port, with no window. `--output FILE …` makes the same frames
// and writes them as one sequence file instead.
struct SendRequest
{
    static constexpr int DefaultIntervalMs = 1000;
    static constexpr int DefaultTextIntervalMs = 100;
    // A frame takes about 73 ms on the line; a shorter interval would let
    // the frames run into each other.
    static constexpr int ShortestIntervalMs = 80;

    QString port; // in the port box's notation: "3", "USB0", a path
    // --output: the sequence file to write, as the file system spells its
    // name; none for --send.
    std::optional<QByteArray> output;
    QList<QByteArray> files;     // as the file system spells their names
    std::optional<QString> text; // --text, in place of the files
    TextFrames::Mode textMode = TextFrames::Mode::Scroll;
    bool fromStandardInput = false;     // "-": a frame per line of stdin, no files
    int settleMs = 0;                   // quiet after the open, for boards that restart
    std::optional<int> givenIntervalMs; // --interval, when given
    bool loop = false;                  // the whole list again and again until a signal
    // How pictures among the files become frames (--fit, --threshold,
    // --invert, --dither); a still picture stands for intervalMs().
    PictureSettings pictures;
    // Those of these options that were given, as "--fit": each needs a
    // picture among the files.
    QStringList pictureOptions;

    // Each pattern's, still picture's or text frame's time.
    int intervalMs() const
    {
        return givenIntervalMs.value_or(text ? DefaultTextIntervalMs : DefaultIntervalMs);
    }
};
