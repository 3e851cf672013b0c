// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"
#include "rescue/process_identity.h"
#include "rescue/rescue_state.h"

// What the benchmarks of the emergency copy keep and whose copy it is.

// A run that has ended: a boot id of no machine, so never this one's.
inline ProcessIdentity endedRun()
{
    return ProcessIdentity{QByteArray("0badc0de-0000-4000-8000-000000000001"), 4242, 4711};
}

// A usual copy: a drawn grid, its 24 entries, the program lines, a sequence
// of 100 frames.
inline RescueState usualState()
{
    RescueState state;
    for (int i = 0; i < Leds::Count; i += 3)
        state.grid[std::size_t(i)] = true;
    for (int i = 0; i < 24; ++i)
        state.entries << QStringLiteral(" %1").arg(i * 10);
    state.programLines = QStringLiteral("Leds(1) = 73\r\n").repeated(12);
    state.fileLabel = QStringLiteral("/home/anna/LEDs/herz.LED");
    state.portBox = QStringLiteral("3");
    RescuedSequence sequence;
    for (int i = 0; i < 100; ++i) {
        SequenceFrame frame;
        frame.bytes.fill(std::uint8_t(i));
        sequence.sequence.frames << frame;
    }
    state.sequence = sequence;
    return state;
}
