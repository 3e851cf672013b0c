// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/frame_assembler.h"

#include "pattern/board_frame.h"

// Cuts the byte stream into frames, keeping the unfinished rest and its arrival time between
// calls; the pause test runs once per call, before any byte is added.
FrameAssembler::Taken FrameAssembler::take(QByteArrayView bytes, qint64 arrivalNs, Line line)
{
    Taken taken;
    // An empty read leaves the arrival time alone, so it cannot shorten a pause.
    if (bytes.isEmpty())
        return taken;
    if (!m_partial.isEmpty() && line == Line::FoundEmpty
        && arrivalNs - m_lastArrivalNs >= FramePauseNs) {
        m_partial.clear();
        ++taken.cutFrames;
    }
    m_lastArrivalNs = arrivalNs;
    for (char byte : bytes) {
        m_partial.append(byte);
        if (m_partial.size() == BoardFrameLength) {
            taken.frames << m_partial;
            m_partial.clear();
        }
    }
    return taken;
}
