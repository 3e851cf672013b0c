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
class FrameAssembler
{
public:
    static constexpr qint64 FramePauseNs = 20'000'000;

    struct Taken
    {
        QList<QByteArray> frames; // complete frames, in order
        int cutFrames = 0;        // frames cut short by a pause
    };

    // `bytes` arrived together at `arrivalNs` (a monotonic clock).
    Taken take(QByteArrayView bytes, qint64 arrivalNs);

private:
    QByteArray m_partial;
    qint64 m_lastArrivalNs = 0;
};
