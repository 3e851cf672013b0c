// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

class Form1;
class PatternHistory;
class QAction;

// What the user does in the window goes to what it shows: an LED switched,
// typing into Text3 and Check121 to the window's pattern document, typing
// into Text1 to its port choice. The program's window is wired so by
// createForm1(); a test that builds a window of its own wires it with this
// same function.
void sendEditsToDocuments(Form1 &form);

// Undo and redo over the window's pattern, whose commands record their
// changes as steps of `history`: a click, a stroke or the Space key on the
// LEDs is one step too. Adds the window's actions "Rückgängig" (Ctrl+Z)
// and "Wiederherstellen" (Ctrl+Shift+Z, Ctrl+Y), whose texts name the step
// they undo or redo and which are grey while there is none, and returns
// them, undo first.
QList<QAction *> addUndoActions(Form1 &form, PatternHistory &history);
