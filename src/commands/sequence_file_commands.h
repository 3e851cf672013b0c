// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/file_to_open.h"
#include "files/regular_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

enum class SourceForm;

#include <functional>

class SequenceWindow;

// The file commands of the window "Ablauf". Each failure is told in a
// message box over the window, and the sequence stays as it was.

// "Öffnen …": a ".LEDA" file chosen in the window's open dialog.
void openSequence(SequenceWindow &window);
// The same for a file named as the file system spells it, as one step of
// the window's history. Returns whether it was opened.
bool openSequenceFrom(SequenceWindow &window, const QByteArray &nativeName);
// The same for a file already read whole (readFileToOpen()).
bool openSequenceFrom(SequenceWindow &window, const QByteArray &nativeName,
                      const RegularFile::Contents &contents);
// The same for a file read and described by readFileToOpen(), without its
// name: the caller, who has it, makes it one of the files used last.
bool openSequenceFrom(SequenceWindow &window, const FileToOpen &file);

// "Speichern …": asks for a name (".LEDA" appended as the pattern save
// appends ".LED") and writes the sequence atomically. Returns whether it
// was written.
bool saveSequence(SequenceWindow &window);
bool saveSequenceTo(SequenceWindow &window, const QString &chosenName);

// "Einzelbilder als .LED speichern": asks for a NAME in the dialog
// "Einzelbilder speichern", its field "Namensanfang:" (a typed ".LED" is
// dropped) and writes frame k as NAME-001.LED … in the pattern format,
// with at least three digits and as many as the count needs; one question
// comes before any existing file is replaced. Returns whether all were
// written.
bool saveFramesAsPatterns(SequenceWindow &window);
bool saveFramesAsPatternsTo(SequenceWindow &window, const QString &chosenName);
// The names it writes for NAME and `frameCount` frames.
QStringList framePatternPaths(const QString &name, int frameCount);
// The question before `existing` of these files are replaced: it names the
// first file and the last.
QString replaceFramesQuestion(int existing, const QStringList &paths);

// Local files dropped on the window, taken in InputKind's order: one
// sequence file (FileKind's rule) is opened; one picture (by its content)
// goes to `openPicture`; a sequence or a picture among several adds
// nothing, with a message; pattern files are added as frames after the
// last one, in natural name order ("2" before "10"), each read as "Muster
// laden" reads it and encoded as the take-over would, with the default
// time. Without `openPicture`, a picture is taken for a pattern file.
void addDroppedFiles(SequenceWindow &window, const QList<QByteArray> &nativeNames,
                     const std::function<void(const QByteArray &)> &openPicture = {});

// "Als Programmzeilen kopieren": for each frame its 12 program lines as
// Text3 holds them, one empty line between frames.
QString sequenceProgramLines(SequenceWindow &window);
void copyProgramLines(SequenceWindow &window);

// "Als Quelltext speichern …": asks for a name in a save dialog whose
// filters are the three forms (sourceFilters(), the C header first) and
// writes the sequence as that source code atomically, its arrays named
// after the file's base name. A sequence without frames is refused before
// the dialog. The sequence, its file and its title stay as they are.
// Returns whether it was written.
bool saveSequenceSource(SequenceWindow &window);
bool saveSequenceSourceTo(SequenceWindow &window, const QString &path, SourceForm form);
QStringList sourceFilters();
// The path written and its form for the name typed and the filter chosen:
// a typed ".h", ".ino" or ".py" (in any letter case) decides the form;
// otherwise the filter does, and its ending is appended.
std::pair<QString, SourceForm> sourceSaveTarget(const QString &chosenName, const QString &filter);

// Before the sequence is thrown away: when it has unsaved changes, asks
// "Der Ablauf ist nicht gespeichert. Soll er gespeichert werden?" with
// "Speichern", "Verwerfen" and "Abbrechen" (the default). Returns whether
// it may go.
bool mayDiscardSequence(SequenceWindow &window);
