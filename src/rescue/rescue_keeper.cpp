// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rescue/rescue_keeper.h"

#include "rescue/rescue_store.h"

RescueKeeper::RescueKeeper(RescueStore &store, StateSource state, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_state(std::move(state))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RescueKeeper::bringUpToDate);
}

void RescueKeeper::changed()
{
    // A timer that runs already writes this change with the earlier ones:
    // restarting it would put off the write for as long as changes come.
    if (!m_ended && !m_timer.isActive())
        m_timer.start();
}

void RescueKeeper::writeNow()
{
    if (m_ended)
        return;
    m_timer.stop();
    bringUpToDate();
    m_ended = true;
}

void RescueKeeper::endNormally()
{
    m_timer.stop();
    m_ended = true;
    m_store.removeOwn();
    m_written.reset();
}

void RescueKeeper::bringUpToDate()
{
    std::optional<RescueState> state = m_state();
    if (!state) {
        if (m_store.hasOwn())
            m_store.removeOwn();
        m_written.reset();
        return;
    }
    // The same state again (a change undone before the timer ran): the copy
    // on disk holds it already, unless it was removed from under this run.
    if (m_written && *m_written == *state && m_store.hasOwn() && m_store.ownCopyIsThere())
        return;
    if (m_store.write(*state))
        m_written = std::move(state);
    else
        m_written.reset();
}
