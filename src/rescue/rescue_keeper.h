// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rescue/rescue_state.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class RescueStore;

// Keeps this run's emergency copy up to date: at most 2 s after a change
// that the copy does not hold yet, and at once when an ending signal
// arrives. One single-shot timer, started by the first change not yet
// written and not restarted by those that follow it: changes that keep
// coming are written every 2 s, all at once, never a write per click, and
// a program killed while its user keeps editing loses at most the last
// 2 s. A state that was written already is written again when the copy is
// no longer in the folder.
//
// The state comes from a callback, so that this knows no widget and no
// document: it gives what the documents hold now when a copy should exist
// (while the close question would ask: the pattern or the sequence not in
// a file) and nothing otherwise; then the copy is removed. Text3, Label2
// and the port box ride along but should not make the callback answer
// alone.
//
// Wiring, in the composition root, after the window is shown and the offer
// answered:
//
//     RescueStore store;                    // the folder from the environment
//     RescueKeeper keeper(store, [&] { return documentsWantACopy() ? std::optional(stateOfDocuments()) : std::nullopt; });
//     connect(&patternDocument, &PatternDocument::<each change>, &keeper, &RescueKeeper::changed);
//     connect(&sequenceDocument, &SequenceDocument::<each change>, &keeper, &RescueKeeper::changed);
//     connect(&endingSignals, &EndingSignals::endRequested, &keeper, &RescueKeeper::writeNow);
//     … after both close questions were answered and the windows closed normally:
//     keeper.endNormally();
//
// While a sequence plays, the frames shown are no change: the player's
// grid writes must not reach changed(), and the callback gives the grid
// from before playing.
class RescueKeeper : public QObject
{
    Q_OBJECT

public:
    using StateSource = std::function<std::optional<RescueState>()>;

    // The longest a change waits before the copy holds it.
    static constexpr int DelayMs = 2000;

    // `store` must outlive the keeper.
    RescueKeeper(RescueStore &store, StateSource state, QObject *parent = nullptr);

    // Whether a change waits for the timer.
    bool isPending() const { return m_timer.isActive(); }

public slots:
    // Something a copy keeps changed: starts the timer unless it runs.
    void changed();
    // An ending signal came: brings the copy up to date at once (at most one
    // write of a copy, 16 MiB at most) and writes nothing afterwards.
    void writeNow();
    // The program ends normally (both close questions answered, or nothing
    // to ask): removes the copy and writes nothing afterwards.
    void endNormally();

private:
    void bringUpToDate();

    RescueStore &m_store;
    StateSource m_state;
    QTimer m_timer;
    std::optional<RescueState> m_written;
    bool m_ended = false;
};
