// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send_request.h"

// `mustergenerator --send PORT FILE…`: sends the files to the board with no
// window and no display, and returns the exit status.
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
// could not be read (the port was never opened), the port did not open
// (nothing sent), the port was lost, or the line took no data for a frame;
// each says why on stderr. Nothing goes to stdout. A signal that ends the
// list before its end (without `loop`) ends the program by that signal,
// once the port is closed.
//
// With `fromStandardInput` ("-" in place of the files) the frames come from
// stdin instead, as sendScriptFrames() (app/script_frames.h) describes.
int runSendMode(int argc, char *argv[], const SendRequest &request);
