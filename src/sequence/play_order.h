// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence.h"

#include <QList>

// The order in which frames are played, by their index from 0.
class PlayOrder
{
public:
    PlayOrder(PlayMode mode, int frameCount);

    // The frame to show next, or -1 once "Einmal" has shown its last one.
    int next();

    // One pass through a sequence, as the command line plays a file:
    // "Einmal" and "Wiederholen" 0 1 2, "Hin und zurück" 0 1 2 1 0.
    static QList<int> onePass(PlayMode mode, int frameCount);

private:
    PlayMode m_mode;
    int m_count;
    int m_shown = -1; // the frame shown last; -1 before the first
    int m_step = 1;   // +1 forth, -1 back
};
