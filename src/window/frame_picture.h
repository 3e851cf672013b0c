// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence_frame.h"

#include <QPixmap>

// A small picture of a frame as the board shows it: 12 columns of 10 LEDs,
// red where a LED is on.
QPixmap framePicture(const SequenceFrame &frame);

// The same with one pixel per LED, for pictures of other sizes.
QImage frameImage(const SequenceFrame &frame);

// The picture's size in pixels.
QSize framePictureSize();
