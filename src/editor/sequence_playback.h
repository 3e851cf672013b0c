// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/led_numbering.h"
#include "sequence/sequence.h"
#include "sequence/sequence_player.h"

#include <QObject>

class PatternDocument;
class LiveSending;
class PatternHistory;
class PortThread;
class SequenceDocument;

// "Abspielen" / "Anhalten": shows the frames of the sequence in the
// editor's grid on their times, without undo steps; the byte list and the
// program lines are never touched. Stopping brings back the grid as it was
// before playing. It reads the sequence document and writes the pattern
// document's grid; the window follows its signals (the frame playing is
// marked in the strip, apart from the selection). A change the user makes
// to the editor (a click on the grid, a take-over, undo) stops playing and
// keeps the grid as it is; after a change of the sequence's frames it plays
// them afresh from the first.
//
// While sending to the board ("An Controller senden"), each frame shown goes to the port as
// live sending sends the grid, newest state wins, its bytes exactly as they
// stand in the sequence (nothing goes out on a closed port). Live sending
// is held while playing, and sends the grid again once playing ends.
class SequencePlayback : public QObject
{
    Q_OBJECT

public:
    // All of them outlive it.
    SequencePlayback(PatternDocument &pattern, const SequenceDocument &sequence,
                     PatternHistory &history, PortThread &port, LiveSending &live,
                     QObject *parent = nullptr);

    // Whether the frames shown go to the board too.
    void setSendingToBoard(bool on) { m_sendingToBoard = on; }

    // From play() until stopped or, for "Einmal", until the end.
    bool isPlaying() const { return m_playing; }
    // While playing, the grid as it was before playing began.
    const Pattern &gridBefore() const { return m_gridBefore; }
    void toggle();
    void play();
    // Stops and brings back the grid as it was before playing.
    void stop();

    SequencePlayer &player() { return m_player; }

signals:
    // A frame is shown now; for whoever sends it on.
    void frameShown(const SequenceFrame &frame);
    void playingChanged(bool playing);
    // The row of the frame shown now; -1 once playing ends.
    void playingRowChanged(int row);

private:
    void playFromTheStart();
    void showFrame(int index);
    void stopKeepingGrid();

    PatternDocument &m_document;
    const SequenceDocument &m_sequence;
    PortThread &m_port;
    LiveSending &m_live;
    SequencePlayer m_player;
    QList<SequenceFrame> m_frames; // as they stood when playing began
    Pattern m_gridBefore{};
    bool m_playing = false;
    bool m_sendingToBoard = false;
};
