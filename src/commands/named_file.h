// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

class Form1;
class PatternHistory;
class SequenceEditor;

// Opens a file known by its name as the file system spells it (named on the
// command line, chosen among the files used last, or dropped and no
// picture) as the load command loads the file chosen in its dialog, as one
// step of the undo history. The file is read once (readFileToOpen()); a
// sequence file (by FileKind's rule: its name or its first line) opens in
// "Ablauf" instead, from the same bytes. What was opened becomes the newest
// of the files used last. Returns whether it was opened.
//
// With `askFirst` (the file named on the command line, over a state the
// start restored from an emergency copy), the document that the file would
// replace asks its close question first when it is not in a file: "Das
// Muster ist nicht gespeichert. …" before a pattern file, "Der Ablauf ist
// nicht gespeichert. …" before a sequence file. "Speichern" saves it and
// "Verwerfen" lets it go, as one undo step; "Abbrechen" or a cancelled save
// opens nothing.
enum class AskFirst { No, IfUnsaved };
bool openNamedFile(Form1 &form, PatternHistory &history, SequenceEditor &sequences,
                   const QByteArray &nativeName, AskFirst askFirst = AskFirst::No);
