// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sequence/sequence_player.h"

#include <chrono>

SequencePlayer::SequencePlayer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5 % of its interval late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SequencePlayer::onTimer);
}

void SequencePlayer::play(const QList<int> &timesMs, PlayMode mode)
{
    stop();
    if (timesMs.isEmpty())
        return;
    ++m_run;
    m_timesMs = timesMs;
    m_order.emplace(mode, int(timesMs.size()));
    m_playing = true;
    m_due = m_order->next();
    m_plannedStartNs = 0;
    m_shownStartNs = 0;
    m_clock.start();
    m_timer.start(0);
}

void SequencePlayer::stop()
{
    m_playing = false;
    m_timer.stop();
    m_order.reset();
}

void SequencePlayer::armForPlannedStart()
{
    using namespace std::chrono;
    const qint64 earlyNs = m_plannedStartNs - m_clock.nsecsElapsed();
    // Rounded up: a timer that fires a little early is re-armed for the
    // rest, one that fires on time needs no second round.
    const qint64 waitMs = earlyNs <= 0 ? 0 : (earlyNs + 999'999) / 1'000'000;
    m_timer.start(milliseconds(waitMs));
}

void SequencePlayer::onTimer()
{
    if (!m_playing)
        return;
    if (m_clock.nsecsElapsed() < m_plannedStartNs) {
        armForPlannedStart();
        return;
    }
    if (m_due < 0) {
        stop();
        emit finished();
        return;
    }
    const int shown = m_due;
    m_shownStartNs = m_plannedStartNs;
    // The next start is planned from this one's plan, not from now.
    m_plannedStartNs += qint64(m_timesMs.at(shown)) * 1'000'000;
    m_due = m_order->next();
    const int run = m_run;
    emit frameDue(shown);
    // A slot may have stopped playing, or started it afresh.
    if (m_playing && run == m_run)
        armForPlannedStart();
}
