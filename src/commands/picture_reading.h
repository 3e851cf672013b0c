// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "picture/picture_frames.h"

#include <atomic>
#include <functional>

class QWidget;

// Reads a picture off the window's thread, so that the window keeps
// answering while a large picture or a long animation is decoded. After
// half a second a progress dialog with "Abbrechen" appears; "Abbrechen"
// gives Cancelled at once and drops the result, while the reading thread
// ends on its own (it looks at the cancel flag between images).
namespace PictureReading {

using Work = std::function<PictureFrames::Reading(const std::atomic_bool *cancelled)>;

// Runs `work` on a thread of its own and waits for it in a local event
// loop, the progress dialog's parent being `parent`.
PictureFrames::Reading run(QWidget *parent, Work work);

// The same for a file, as PictureFrames::read() reads it.
PictureFrames::Reading readFile(QWidget *parent, const QByteArray &nativeName, int stillTimeMs,
                                int framesAlready);

// Waits for every reading thread still running (ones whose reading was
// cancelled): called once when the program ends. Returns how many there
// were.
int waitForAll();

} // namespace PictureReading
