// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rescue/rescue_state.h"

#include <optional>

class Form1;
class PatternHistory;
class RescueStore;
class SequenceEditor;

// What the emergency copy keeps of the editor and its sequence window, and
// how a copy comes back, for the composition root.

// The state a copy should hold now, or nothing when the close question
// would not ask (the pattern in a file, and the sequence too or its window
// never opened). Text3, Label2 and the port box ride along. While a
// sequence plays, the grid is the one from before playing.
std::optional<RescueState> rescueStateOf(const Form1 &form, const SequenceEditor &sequences);

// The start's one look into the folder and the question that offers a copy
// found there: "Wiederherstellen" (the default) brings it back, "Verwerfen"
// does not and removes the copy; on "Wiederherstellen" the copy becomes
// this run's own (RescueStore::takeOver()). A question that goes without
// an answer (the program ends while it shows: a signal, the session) leaves
// the copy as it is, to be offered again. The pattern comes back as one
// step of the editor's history named stepName(), with the entries last
// saved or loaded as the copy knew them, so that the close question asks
// again; the sequence as one step of its own in the window "Ablauf",
// shown. The port choice (the port box) takes the copy's text unless
// `keepPortBox` (a port named on the command line). No port is opened. Returns whether the
// state came back.
bool offerRescueCopy(Form1 &form, PatternHistory &history, SequenceEditor &sequences,
                     RescueStore &store, bool keepPortBox);

// The name of the restore's step in the editor's history.
QString rescueStepName();
