// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/file_to_open.h"
#include "files/regular_file.h"

#include <QByteArray>
#include <QString>

class Form1;

// Command6, "Muster speichern": writes entries 1 to 24 of the byte list to a
// ".LED" file chosen in the save dialog. The file is replaced only by a
// complete new one (or, where the folder allows no new file, overwritten in
// place); when it cannot be written a message box says why and the old
// file, Label2 and the list stay as they were. A device, pipe or socket
// under the name is never replaced. Returns whether the file was written:
// false after a cancelled dialog or a failed save.
bool savePattern(Form1 &form);

// Command7, "Muster laden": reads a file chosen in the open dialog into the
// byte list, then sets the grid and the program lines from it. Cancelling,
// or a file that cannot be read, leaves the window as it was.
void loadPattern(Form1 &form);

// The load command once the file has been chosen. Only a regular file of
// at most PatternFile::LargestLoadedFile bytes is read. Returns false, after
// the message box, when the file cannot or may not be read; the window is
// then left as it was. A file loaded (or saved) becomes the newest of the
// files used last (RecentFiles).
bool loadPatternFrom(Form1 &form, const QString &path);
// The same for a file known by its name as the file system spells it (named
// on the command line or dropped): the bytes are opened as they stand, so a
// name that is no valid UTF-8 is found too.
bool loadPatternFrom(Form1 &form, const QByteArray &nativeName);
// The same for a file already read whole (readFileToOpen()): its bytes are
// used as they were read.
bool loadPatternFrom(Form1 &form, const QByteArray &nativeName,
                     const RegularFile::Contents &contents);
// The same for a file read and described by readFileToOpen(), without its
// name: the caller, who has it, makes it one of the files used last.
bool loadPatternFrom(Form1 &form, const FileToOpen &file);

// The save command's dialog (with the question before replacing a file):
// the name chosen, empty when cancelled. Changes nothing in the window.
QString askSaveName(Form1 &form);

// The save command once the name has been chosen: writes to
// PatternFile::savePath(chosenName). Returns false, after the message box,
// when the file cannot be written.
bool savePatternTo(Form1 &form, const QString &chosenName);
