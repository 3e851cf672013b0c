// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"
#include "picture/led_cells.h"

#include <optional>

// The threshold an LED's value must exceed to be lit, 0 to 255.
// Otsu's method over the 120 values: the t that maximises the variance
// between the classes {v <= t} and {v > t}, the smallest such t on ties.
// None when all 120 values are equal, or so close that no whole t lies
// between them: there is nothing to tell apart, and an LED is then lit when
// its value is at least 128.
std::optional<int> automaticThreshold(const CellValues &values);

// How the values become lit LEDs, as the user chose.
struct LightingChoice
{
    // A threshold set by hand (0 to 255); none for the automatic one.
    std::optional<int> threshold;
    bool invert = false; // "Invertieren": lit and dark swapped
    bool dither = false; // "Rastern": Floyd-Steinberg over the 12 x 10 values
};

Pattern litLeds(const CellValues &values, const LightingChoice &choice);
