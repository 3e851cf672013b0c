// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

// The most frames a sequence holds, whichever way they come in (recorded,
// duplicated, dropped as files, opened): a file of that many frames of the
// longest lines still fits the size the sequence file is opened at, so a
// sequence that could be made can always be saved and opened again.
namespace FrameLimit {

constexpr int MostFrames = 10000;

// Whether `adding` more frames fit beside the `present` ones. Nothing when
// they do; otherwise the German reason that refuses them as a whole, with
// the limit in it.
std::optional<QString> refusal(qsizetype present, qsizetype adding);
// A message box's text for such a reason (or any other refusal of frames):
// the reason, and below it that the sequence is left as it was.
QString withSequenceUnchanged(const QString &reason);

} // namespace FrameLimit
