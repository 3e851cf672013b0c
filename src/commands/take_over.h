// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "pattern/column_values.h"

class Form1;

// Command1, "Werte für Muster  in Liste  übern.": the grid becomes the 24
// entries of the byte list and the program lines.
void takeOver(Form1 &form);

// Sets the grid and the program lines from entries 1 to 24 of the byte
// list; the byte list itself stays as it is. The load command calls it.
void setGridFromEntries(Form1 &form);
