// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

// A small GIF writer for the tests, since Qt reads GIFs but writes none.
// Each frame has its own colour table (at most 255 colours; pixels with an
// alpha below 128 are transparent), its delay and disposal, and its place on
// the screen. The pixels are stored without compression gain (one code per
// pixel, the table cleared before it grows), which every decoder reads.
namespace GifWriter {

enum class Disposal { Unspecified = 0, Keep = 1, Background = 2, Previous = 3 };

struct Frame
{
    QImage image;
    int delayCentiseconds = 10; // GIF counts delays in hundredths of a second
    Disposal disposal = Disposal::Unspecified;
    QPoint place;
};

QByteArray write(QSize screen, const QList<Frame> &frames, bool loop = true);

} // namespace GifWriter
