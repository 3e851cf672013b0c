// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `mustergenerator --virtual-board [--print]`: runs a virtual board until
// its window is closed, SIGINT, SIGTERM or SIGHUP comes, or (printing) the
// reader of stdout goes. Returns the exit status: 0 for each of these ends,
// 1 when the board cannot start.
int runVirtualBoardMode(int argc, char *argv[], bool printFrames);
