// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the modes without a window (--send, --export) tell on stderr, as
// "mustergenerator: " and the message. A message made for a box keeps its
// first paragraph: the rest tells what a window keeps.
void complainOnStderr(const QString &message);

// The port went away while frames were still to be sent.
QString portLostComplaint(const QString &portText);
// The port takes no bytes: a frame could not be sent in its time.
QString stalledPortComplaint();
