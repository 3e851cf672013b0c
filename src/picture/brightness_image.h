// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

class QImage;

// The brightness of each pixel of a picture, 0 (dark) to 255 (white), row by
// row from the top left: Y = 0.2126 R + 0.7152 G + 0.0722 B of the pixel's
// 8-bit values, times its alpha (a transparent pixel counts as dark).
struct BrightnessImage
{
    int width = 0;
    int height = 0;
    std::vector<double> values; // width * height values

    double at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Worked out with whole numbers and one division, so that a grey of 128
// reads as exactly 128 and not a hair below it.
double brightnessOf(int red, int green, int blue, int alpha);

BrightnessImage brightnessOf(const QImage &picture);
