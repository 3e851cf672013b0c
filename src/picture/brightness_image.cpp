// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/brightness_image.h"

#include <QImage>

double brightnessOf(int red, int green, int blue, int alpha)
{
    // The weights in ten-thousandths and the alpha as a fraction of 255: the
    // numerator stays below 2^30, so it and the one division are exact
    // wherever the result can be.
    const double weighted = 2126.0 * red + 7152.0 * green + 722.0 * blue;
    return weighted * alpha / (10000.0 * 255.0);
}

BrightnessImage brightnessOf(const QImage &picture)
{
    // Not premultiplied, so that each pixel's own colour is weighted by its
    // alpha exactly once.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    BrightnessImage image;
    image.width = argb.width();
    image.height = argb.height();
    image.values.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        double *out = image.values.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            const QRgb pixel = line[x];
            out[x] = brightnessOf(qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel));
        }
    }
    return image;
}
