// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/sequence_playback.h"

#include "commands/pattern_history.h"
#include "window/form1.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"

// Plays the sequence's frames on the editor's LED grid. play() copies the frames and saves the
// grid, then the player's frameDue signal drives showFrame(). Finishing or stop() puts the saved
// grid back, while a user's edit during play ends the run and keeps the grid as edited.
SequencePlayback::SequencePlayback(Form1 &form, PatternHistory &history, SequenceWindow &window)
    : QObject(&window)
    , m_form(form)
    , m_window(window)
{
    connect(&m_player, &SequencePlayer::frameDue, this, &SequencePlayback::showFrame);
    connect(&m_player, &SequencePlayer::finished, this, &SequencePlayback::stop);
    // Every change the user makes to the editor passes its history; the
    // frames shown while playing do not.
    connect(&history, &PatternHistory::changed, this, [this] {
        if (isPlaying())
            stopKeepingGrid();
    });
}

void SequencePlayback::toggle()
{
    if (isPlaying())
        stop();
    else
        play();
}

void SequencePlayback::play()
{
    const Sequence &sequence = m_window.model()->sequence();
    // A second start during a run would save a played frame as the grid to restore.
    if (sequence.frames.isEmpty() || isPlaying())
        return;
    m_frames = sequence.frames;
    // Saved before the player starts, because showFrame() overwrites the grid.
    m_gridBefore = m_form.ledStates();
    QList<int> times;
    times.reserve(m_frames.size());
    for (const SequenceFrame &frame : std::as_const(m_frames))
        times << frame.timeMs;
    m_player.play(times, sequence.mode);
    m_window.setPlaying(true);
    emit playingChanged(true);
}

void SequencePlayback::stop()
{
    // Frames still held mean a run not yet wound up, even if the player has already ended.
    if (!isPlaying() && m_frames.isEmpty())
        return;
    stopKeepingGrid();
    m_form.setLedStates(m_gridBefore);
}

void SequencePlayback::stopKeepingGrid()
{
    // The player stops before the frames go, since showFrame() indexes into them.
    m_player.stop();
    m_frames.clear();
    m_window.setPlaying(false);
    emit playingChanged(false);
}

void SequencePlayback::showFrame(int index)
{
    const SequenceFrame &frame = m_frames.at(index);
    m_form.setLedStates(patternOf(frame));
    emit frameShown(frame);
}
