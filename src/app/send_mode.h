// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send_request.h"

// `mustergenerator --send PORT FILE…` (or `--text TEXT`): sends the files'
// or the text's frames to the board with no window and no display, and
// returns the exit status. With `request.output` (`--output FILE …`) no
// port is opened: the same frames are written as one sequence file, mode
// "Einmal" (or "Wiederholen" with `loop`), atomically as the window saves,
// and the status is 0 once written, 1 when a file or the text gives no
// frames or the file cannot be written, 2 for a picture's option without a
// picture.
//
// Every file is read and checked first; then the port is opened as "OPEN
// COM" opens it, DTR and RTS raised, and after `settleMs` of quiet the
// frames go out in order, each as the transmit sends it, each standing for
// its time from the start of its frame to the start of the next. With
// `loop` the whole list goes round until SIGINT, SIGTERM or SIGHUP. A frame
// under way is always finished; then the port is closed as "CLOSE COM"
// closes it.
//
// 0: everything was sent (or the loop was ended by a signal). 1: a file
// could not be read or the text gives no frames (the port was never
// opened), the port did not open
// (nothing sent), the port was lost, or the line took no data for a frame;
// each says why on stderr. 2: a picture's option (--fit, --threshold,
// --invert, --dither) without a picture among the files, told before the
// port is opened. Nothing goes to stdout. A signal that ends the
// list before its end (without `loop`) ends the program by that signal,
// once the port is closed.
//
// With `fromStandardInput` ("-" in place of the files) the frames come from
// stdin instead, as sendScriptFrames() (app/script_frames.h) describes.
int runSendMode(int argc, char *argv[], const SendRequest &request);
