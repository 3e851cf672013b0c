// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/named_file.h"

#include "commands/close_question.h"
#include "commands/pattern_file_commands.h"
#include "commands/sequence_editor.h"
#include "commands/sequence_file_commands.h"
#include "editor/pattern_history.h"
#include "files/file_to_open.h"
#include "files/recent_files.h"
#include "window/form1.h"

bool openNamedFile(Form1 &form, PatternHistory &history, SequenceEditor &sequences,
                   const QByteArray &nativeName, AskFirst askFirst)
{
    // The name is read here, once; the opening goes on with what the
    // reading made of it (the path, the name shown, why it failed).
    const FileToOpen file = readFileToOpen(nativeName);
    if (askFirst == AskFirst::IfUnsaved) {
        SequenceWindow *window = sequences.existingWindow();
        const bool mayReplace =
            file.isSequence ? !window || mayDiscardSequence(*window) : mayDiscardPattern(form);
        if (!mayReplace)
            return false;
    }
    bool opened = false;
    if (file.isSequence)
        opened = sequences.openFile(file);
    else
        history.record(form.stepName(Form1::Command::Load),
                       [&form, &file, &opened] { opened = loadPatternFrom(form, file); });
    // Sequence files share "Zuletzt verwendet" with the pattern files.
    if (opened)
        RecentFiles::remember(nativeName);
    return opened;
}
