// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/send_request.h"

#include <memory>

class EndingSignals;
class PortLibrary;

// `mustergenerator --send PORT -`: frames from a script. Each line on stdin
// is one frame, its 24 values 0 … 255 separated by single blanks (a
// sequence frame's values without its time; a CR before the LF is taken).
// The frames go out as live sending's do: newest wins, so a script that
// writes faster than the line only ever waits for the newest frame, and the
// last good line read is the last frame sent.
//
// For each line read, one line on stdout, as soon as it is known:
// "gesendet N" (its frame went out), "verworfen N" (a newer one took its
// place, or the program ended before it went out) or "fehlerhaft N: …"
// (no frame; skipped). N counts the lines from 1.
//
// Ends at the end of stdin once the last frame is out (0, or 1 after a bad
// line), by SIGINT, SIGTERM or SIGHUP (0; a frame under way is finished),
// when stdin cannot be read (1: the system's reason on stderr, and the
// lines read whole go out as at its end), or when the port goes away or
// the line takes no data (1). It opens the
// port as "OPEN  COM" does (one that does not open is reported on stderr
// as for files, status 1), waits `settleMs` before it reads stdin, and
// closes the port as "CLOSE COM" does. A stdout nobody reads holds up
// neither the sending nor the end by a signal: it is written from a thread
// of its own (LineWriter).
int sendScriptFrames(const std::shared_ptr<PortLibrary> &library, const SendRequest &request,
                     EndingSignals &endingSignals);
