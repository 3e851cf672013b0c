// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/frame_picture.h"

#include "window/led_toggle.h"

#include <QPainter>

namespace {

// Turns a sequence frame into a picture. frameImage() sets one pixel per LED from the frame's
// pattern, and framePicture() enlarges that image to framePictureSize(), five pixels a side for
// each LED.
constexpr int LedPixels = 5;

} // namespace

QSize framePictureSize()
{
    return {Leds::ColumnCount * LedPixels, Leds::RowCount * LedPixels};
}

QImage frameImage(const SequenceFrame &frame)
{
    QImage image(Leds::ColumnCount, Leds::RowCount, QImage::Format_RGB32);
    const Pattern pattern = patternOf(frame);
    const QRgb on = LedToggle::faceColour().rgb();
    const QRgb off = qRgb(64, 0, 0);
    // LED numbers, columns and rows count from 1, pixels and pattern elements from 0. A new QImage
    // has undefined pixels; this loop is what fills them.
    for (int led = 1; led <= Leds::Count; ++led)
        image.setPixel(Leds::columnOf(led) - 1, Leds::rowOf(led) - 1,
                       pattern[std::size_t(led - 1)] ? on : off);
    return image;
}

QPixmap framePicture(const SequenceFrame &frame)
{
    // One pixel per LED, scaled up without smoothing: sharp LED squares.
    return QPixmap::fromImage(frameImage(frame).scaled(framePictureSize(), Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation));
}
