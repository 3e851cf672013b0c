// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

struct SendableFiles;

// What the modes without a window (--send, --export) tell on stderr, as
// "mustergenerator: " and the message. A message made for a box keeps its
// first paragraph: the rest tells what a window keeps.
void complainOnStderr(const QString &message);

// Tells on stderr why the inputs read into `sendable` cannot be sent and
// returns the exit status for that (a usage error, or a failure); or tells
// their warnings and returns nothing, for the mode to go on.
std::optional<int> complainOfUnsendable(const SendableFiles &sendable);

// The port went away while frames were still to be sent.
QString portLostComplaint(const QString &portText);
