// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class Form1;

// Whether the window's pattern is in a file: the byte list is what was last
// saved or loaded (at the start, an empty list, which every pattern file
// can give back), and the grid shows the pattern that list encodes. The
// contents are compared, not the undo history: undoing a change back to
// the saved list counts as saved. The program lines are not part of it,
// since the save never writes them.
bool patternIsInFile(const Form1 &form);

// The save and the load command call this with the byte list that is now
// in a file.
void rememberSavedEntries(Form1 &form, const QStringList &entries);
