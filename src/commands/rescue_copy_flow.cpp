// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/rescue_copy_flow.h"

#include "commands/sequence_editor.h"
#include "editor/pattern_document.h"
#include "editor/pattern_history.h"
#include "editor/port_choice.h"
#include "editor/sequence_document.h"
#include "editor/sequence_playback.h"
#include "files/entry_list.h"
#include "rescue/rescue_offer.h"
#include "rescue/rescue_store.h"
#include "window/form1.h"

#include <QMessageBox>
#include <QPushButton>

QString rescueStepName()
{
    return QStringLiteral("Stand wiederherstellen");
}

std::optional<RescueState> rescueStateOf(const Form1 &form, const SequenceEditor &sequences)
{
    const PatternDocument &pattern = form.document();
    const SequencePlayback *playback = sequences.playback();
    const Pattern &grid =
        playback && playback->isPlaying() ? playback->gridBefore() : pattern.grid();
    const SequenceWindow *window = sequences.existingWindow();
    const SequenceDocument *sequence = window ? &sequences.document() : nullptr;
    const bool sequenceUnsaved = sequence && sequence->isModified();
    if (pattern.isInFile(grid) && !sequenceUnsaved)
        return std::nullopt;

    RescueState state;
    state.grid = grid;
    state.entries = pattern.entries().toStringList();
    state.programLines = pattern.programLines();
    state.fileLabel = pattern.lastFile();
    state.portBox = form.portChoice().text();
    state.savedEntriesDigest = pattern.savedEntriesDigest();
    if (sequence)
        state.sequence =
            RescuedSequence{sequence->sequence(), sequence->filePath(), !sequence->isModified()};
    return state;
}

namespace {

// Whether the user chose "Wiederherstellen"; nothing when the question
// went without an answer (the program is ending: a signal, the session).
std::optional<bool> askToRestore(Form1 &form, const QDateTime &written)
{
    QMessageBox box(QMessageBox::Question, RescueOffer::title(), RescueOffer::question(written),
                    QMessageBox::NoButton, &form);
    QPushButton *restore = box.addButton(RescueOffer::restoreButton(), QMessageBox::AcceptRole);
    // No escape button: the question is answered by one of the two, and
    // the box cannot be closed otherwise. It ends without either only
    // when the event loops end.
    QPushButton *discard =
        box.addButton(RescueOffer::discardButton(), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    if (box.clickedButton() != restore && box.clickedButton() != discard)
        return std::nullopt;
    return box.clickedButton() == restore;
}

void restore(Form1 &form, PatternHistory &history, SequenceEditor &sequences,
             const RescueState &state, bool keepPortBox)
{
    PatternDocument &pattern = form.document();
    history.record(rescueStepName(), [&pattern, &state] {
        pattern.setEntries(EntryList::fromTexts(state.entries));
        pattern.setGrid(state.grid);
        pattern.setProgramLines(state.programLines);
        pattern.setProgramLinesShown(!state.programLines.isEmpty());
        pattern.setLastFile(state.fileLabel);
    });
    // Outside the step: undoing the restore leaves the baseline.
    pattern.setSavedEntriesDigest(state.savedEntriesDigest);
    if (!keepPortBox)
        form.portChoice().setText(state.portBox);
    if (state.sequence) {
        sequences.window();
        sequences.document().restore(state.sequence->sequence, state.sequence->fileName,
                                     state.sequence->saved);
        sequences.showWindow();
    }
}

} // namespace

bool offerRescueCopy(Form1 &form, PatternHistory &history, SequenceEditor &sequences,
                     RescueStore &store, bool keepPortBox)
{
    const std::optional<RescueStore::Found> found = store.findOffer();
    if (!found)
        return false;
    const std::optional<bool> restoring = askToRestore(form, found->written);
    // Unanswered, the copy stays for the next start.
    if (!restoring)
        return false;
    if (*restoring) {
        restore(form, history, sequences, found->state, keepPortBox);
        // The copy becomes this run's own, which holds the restored state
        // until the keeper writes over it: the work is never in memory
        // alone.
        store.takeOver(*found);
    } else {
        store.removeFound(*found);
    }
    return *restoring;
}
