// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

struct CommandLine;
class Form1;

// --port NAME: makes NAME the window's port choice, which the port box
// shows, before the window is shown; the port is not opened. Without the
// option the box keeps its "3".
void showStartPort(Form1 &form, const CommandLine &commandLine);
