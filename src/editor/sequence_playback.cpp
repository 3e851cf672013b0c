// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sequence_playback.h"

#include "editor/live_sending.h"
#include "editor/pattern_document.h"
#include "editor/pattern_history.h"
#include "editor/sequence_document.h"
#include "link/port_thread.h"

SequencePlayback::SequencePlayback(PatternDocument &pattern, const SequenceDocument &sequence,
                                   PatternHistory &history, PortThread &port, LiveSending &live,
                                   QObject *parent)
    : QObject(parent)
    , m_document(pattern)
    , m_sequence(sequence)
    , m_port(port)
    , m_live(live)
{
    connect(&m_player, &SequencePlayer::frameDue, this, &SequencePlayback::showFrame);
    connect(&m_player, &SequencePlayer::finished, this, &SequencePlayback::stop);
    // Every change the user makes to the editor passes its history; the
    // frames shown while playing do not.
    connect(&history, &PatternHistory::changed, this, [this] {
        if (isPlaying())
            stopKeepingGrid();
    });
    // What plays is the sequence as it stands: after a change of its frames
    // (added, replaced, removed, moved, a new time, undo in "Ablauf") it
    // plays afresh from its first frame, so that a frame that is gone
    // neither goes on showing nor goes to the board. A new mode alone plays
    // on as it was started.
    const auto followTheFrames = [this] {
        if (!isPlaying() || m_sequence.sequence().frames == m_frames)
            return;
        if (m_sequence.sequence().frames.isEmpty())
            stop();
        else
            playFromTheStart();
    };
    connect(&sequence, &SequenceDocument::framesChanged, this, followTheFrames);
    connect(&sequence, &SequenceDocument::framesReset, this, followTheFrames);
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
    if (m_sequence.sequence().frames.isEmpty() || isPlaying())
        return;
    m_gridBefore = m_document.grid();
    // The frames, not the grid, go to the board while playing.
    m_live.hold();
    m_playing = true;
    playFromTheStart();
    emit playingChanged(true);
}

void SequencePlayback::playFromTheStart()
{
    const Sequence &sequence = m_sequence.sequence();
    m_frames = sequence.frames;
    QList<int> times;
    times.reserve(m_frames.size());
    for (const SequenceFrame &frame : std::as_const(m_frames))
        times << frame.timeMs;
    m_player.play(times, sequence.mode);
}

void SequencePlayback::stop()
{
    if (!isPlaying())
        return;
    m_document.setGrid(m_gridBefore);
    stopKeepingGrid();
}

void SequencePlayback::stopKeepingGrid()
{
    m_playing = false;
    m_player.stop();
    m_frames.clear();
    // Live sending, when on, sends the grid as it now stands.
    m_live.release();
    emit playingRowChanged(-1);
    emit playingChanged(false);
}

void SequencePlayback::showFrame(int index)
{
    const SequenceFrame &frame = m_frames.at(index);
    m_document.setGrid(patternOf(frame));
    // Marked in the strip, apart from the selection the buttons act on.
    emit playingRowChanged(index);
    if (m_sendingToBoard)
        m_port.offerNewestFrame(frame.boardFrame());
    emit frameShown(frame);
}
