// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"
#include "picture/brightness_image.h"

#include <array>

// How a picture is laid onto the board's 12 x 10 LEDs.
enum class PictureFit {
    Fit,     // "Einpassen": the whole picture, its aspect kept, centred, dark margins
    Fill,    // "Füllen": covering the board, its aspect kept, centred, the overflow cut
    Stretch, // "Strecken": scaled to 12 x 10 exactly
};

// One value per LED, 0 to 255; element n - 1 is LED n.
using CellValues = std::array<double, Leds::Count>;

// Each LED's value: the mean brightness over the whole of its cell, every
// pixel weighted by the area it shares with the cell, and the margin
// counting as dark. So a line one pixel wide in a large picture still
// raises its LEDs, where sampling one pixel per LED would miss it.
// An empty picture gives all zeros.
CellValues cellValues(const BrightnessImage &picture, PictureFit fit);
