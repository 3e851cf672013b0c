// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class CloseQuestion;
class EndingSignals;
class Form1;
class RescueStore;
class SequenceEditor;

// This run's emergency copy: kept while the close question would ask,
// at most 2 s after a change, at once when the program is asked to end by a
// signal, and removed when the window closes after its questions. Made once
// the window is shown and a copy found at the start was offered; the keeper
// lives as long as the window. `store` must outlive the window;
// `endingSignals` may be null.
void keepRescueCopy(Form1 *window, SequenceEditor *sequences, CloseQuestion *closeQuestion,
                    RescueStore &store, EndingSignals *endingSignals);
