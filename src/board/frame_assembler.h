// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Counts the bytes arriving on the board's line into frames of 24, as the
// board does. A pause of 20 ms or more before a byte starts a new frame, so
// that one lost byte never shifts every later frame: the frame it cut short
// is dropped and counted as incomplete.
//
// A pause is only what the line itself was quiet for: bytes that were
// already waiting when the board read the line before (it reads a bounded
// amount at a time) came before that read's time, whenever they are read.
class FrameAssembler
{
public:
    static constexpr qint64 FramePauseNs = 20'000'000;

    struct Taken
    {
        QList<QByteArray> frames; // complete frames, in order
        int cutFrames = 0;        // frames cut short by a pause
    };

    // Whether the line was found empty since the bytes taken before.
    enum class Line { FoundEmpty, NotEmptied };

    // `bytes` were read together at `arrivalNs` (a monotonic clock). The
    // time since the bytes before counts as a pause only when `line` is
    // FoundEmpty: the read that ended the bytes before left nothing waiting.
    Taken take(QByteArrayView bytes, qint64 arrivalNs, Line line = Line::FoundEmpty);

private:
    QByteArray m_partial;
    qint64 m_lastArrivalNs = 0;
};
