#pragma once

#include <QString>

class Form1;

// Command6, "Muster speichern": writes entries 1 to 24 of the byte list to a
// ".LED" file chosen in the save dialog. The file is replaced only by a
// complete new one; when it cannot be written a message box says why and
// the old file, Label2 and the list stay as they were.
void savePattern(Form1 &form);

// Command7, "Muster laden": reads a file chosen in the open dialog into the
// byte list, then sets the grid and the program lines from it. Cancelling,
// or a file that cannot be read, leaves the window as it was.
void loadPattern(Form1 &form);

// The load command once the file has been chosen. Returns false, after the
// message box, when the file cannot be read.
bool loadPatternFrom(Form1 &form, const QString &path);

// The save command once the name has been chosen: writes to
// PatternFile::savePath(chosenName). Returns false, after the message box,
// when the file cannot be written.
bool savePatternTo(Form1 &form, const QString &chosenName);
