// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/play_order.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

// Plays the frames of a sequence on the clock: frame k starts at the sum of
// the times of the frames before it, measured from the start on a monotonic
// clock. One single-shot timer is armed afresh for the next planned start
// each time, so late wake-ups never add up to drift over a long loop.
class SequencePlayer : public QObject
{
    Q_OBJECT

public:
    explicit SequencePlayer(QObject *parent = nullptr);

    // Starts playing frames with these times in ms in the mode's order; the
    // first frame is due at once. Playing again starts afresh.
    void play(const QList<int> &timesMs, PlayMode mode);
    // Stops without a word: neither frameDue nor finished follows.
    void stop();
    bool isPlaying() const { return m_playing; }

    // The nanoseconds since play() at which the frame now due was planned
    // to start, and the time actually elapsed, for the benchmarks.
    qint64 plannedStartNs() const { return m_shownStartNs; }
    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }

signals:
    // The frame `index` is due now.
    void frameDue(int index);
    // "Einmal" has waited out its last frame's time.
    void finished();

private:
    void onTimer();
    void armForPlannedStart();

    QTimer m_timer;
    QElapsedTimer m_clock;
    QList<int> m_timesMs;
    std::optional<PlayOrder> m_order;
    int m_due = -1;              // the frame that starts at m_plannedStartNs; -1: the end
    qint64 m_plannedStartNs = 0; // of the frame due next
    qint64 m_shownStartNs = 0;   // of the frame shown last
    int m_run = 0;               // counts the calls of play()
    bool m_playing = false;
};
