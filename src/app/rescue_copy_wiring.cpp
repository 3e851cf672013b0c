// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/rescue_copy_wiring.h"

#include "app/ending_signals.h"
#include "commands/close_question.h"
#include "commands/rescue_copy_flow.h"
#include "commands/sequence_editor.h"
#include "editor/pattern_document.h"
#include "editor/port_choice.h"
#include "editor/sequence_document.h"
#include "editor/sequence_playback.h"
#include "rescue/rescue_keeper.h"
#include "window/form1.h"

#include <QCoreApplication>

void keepRescueCopy(Form1 *window, SequenceEditor *sequences, CloseQuestion *closeQuestion,
                    RescueStore &store, EndingSignals *endingSignals)
{
    auto *keeper = new RescueKeeper(
        store, [window, sequences] { return rescueStateOf(*window, *sequences); }, window);
    PatternDocument &pattern = window->document();
    // The frames a playing sequence shows are no change: the copy keeps the
    // grid from before playing.
    QObject::connect(&pattern, &PatternDocument::gridChanged, keeper, [keeper, sequences] {
        const SequencePlayback *playback = sequences->playback();
        if (!playback || !playback->isPlaying())
            keeper->changed();
    });
    for (auto signal : {&PatternDocument::entriesChanged, &PatternDocument::programLinesChanged,
                        &PatternDocument::lastFileChanged})
        QObject::connect(&pattern, signal, keeper, &RescueKeeper::changed);
    QObject::connect(&window->portChoice(), &PortChoice::textChanged, keeper,
                     &RescueKeeper::changed);
    SequenceDocument &sequence = sequences->document();
    for (auto signal : {&SequenceDocument::framesReset, &SequenceDocument::framesChanged,
                        &SequenceDocument::modifiedChanged})
        QObject::connect(&sequence, signal, keeper, &RescueKeeper::changed);
    QObject::connect(&sequence, &SequenceDocument::modeChanged, keeper, &RescueKeeper::changed);
    const auto watchPlayback = [keeper, sequences] {
        if (SequencePlayback *playback = sequences->playback())
            // Once playing ends the grid shown counts again.
            QObject::connect(playback, &SequencePlayback::playingChanged, keeper,
                             [keeper](bool playing) {
                                 if (!playing)
                                     keeper->changed();
                             });
    };
    if (sequences->existingWindow())
        watchPlayback();
    else
        QObject::connect(sequences, &SequenceEditor::windowMade, keeper, [keeper, watchPlayback] {
            watchPlayback();
            keeper->changed();
        });
    if (endingSignals)
        QObject::connect(endingSignals, &EndingSignals::endRequested, keeper,
                         &RescueKeeper::writeNow);
    // A quit that closes the window without its questions (the session
    // ends) keeps the copy up to date too.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, keeper, &RescueKeeper::writeNow);
    QObject::connect(closeQuestion, &CloseQuestion::closingNormally, keeper,
                     &RescueKeeper::endNormally);
    // What is there now (a restored state, a file not in a file) counts.
    keeper->changed();
}
