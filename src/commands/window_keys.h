// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Form1;

// The window's keys that act wherever the focus is, text boxes included
// (none of them uses these keys): Ctrl+S clicks "Muster speichern", Ctrl+O
// "Muster laden", Ctrl+Q closes the window (asking first when the pattern
// is not in a file) and F1 shows the key overview.
void addWindowKeys(Form1 &form);
