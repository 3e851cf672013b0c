// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sequence/play_order.h"

// Hands out frame indexes one at a time for live playing, or as a finished list for a single pass.
// next() moves a position and a direction kept in the object, so each answer depends on the calls
// before it; onePass() uses neither. With no frames the answer is -1 or an empty list.
PlayOrder::PlayOrder(PlayMode mode, int frameCount)
    : m_mode(mode)
    , m_count(frameCount)
{}

int PlayOrder::next()
{
    if (m_count <= 0)
        return -1;
    if (m_shown < 0)
        return m_shown = 0;
    switch (m_mode) {
    case PlayMode::Once:
        if (m_shown + 1 >= m_count)
            return -1;
        return ++m_shown;
    case PlayMode::Repeat:
        return m_shown = (m_shown + 1) % m_count;
    case PlayMode::BackAndForth:
        break;
    }
    // Without this, the turn below would step a single frame from 0 to -1, the value that means
    // the end.
    if (m_count == 1)
        return 0;
    // The turning frames are shown once: 0 1 2 1 0 1 2 …
    if (m_shown + m_step < 0 || m_shown + m_step >= m_count)
        m_step = -m_step;
    return m_shown += m_step;
}

QList<int> PlayOrder::onePass(PlayMode mode, int frameCount)
{
    QList<int> order;
    for (int i = 0; i < frameCount; ++i)
        order << i;
    if (mode == PlayMode::BackAndForth) {
        // Starts below the last frame so that it is not doubled: 3 frames add 1 and 0, a single
        // frame adds nothing.
        for (int i = frameCount - 2; i >= 0; --i)
            order << i;
    }
    return order;
}
