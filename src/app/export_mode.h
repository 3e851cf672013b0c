// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/command_line.h"
#include "app/sendable_files.h"

// `mustergenerator --export FORM FILE…`: writes what `--send` would send as
// source code on stdout, with no window, no display and no port.
//
// The inputs (files or --text) are read as --send reads them
// (readSendableFiles), more frames than a sequence holds refused. One
// sequence file alone keeps its frames and its mode ("Einmal" becomes
// "Wiederholen" with `loop`, as --send --loop repeats it); any other inputs
// give --send's frames in --send's order, mode "Einmal", or "Wiederholen"
// with `loop`. The arrays are named after the first input's base name.
//
// 0: the source code was written. 1: an input could not be read, or they
// give more frames than a sequence holds (nothing written; the reason on
// stderr), or stdout could not take the code (a line on stderr). 2: a
// picture's option without a picture among the files.
int runExportMode(int argc, char *argv[], const ExportRequest &request);

// The sequence the source code holds for what the inputs gave.
Sequence exportedSequence(const SendableFiles &sendable, bool loop);
