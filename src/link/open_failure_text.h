// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/open_failure.h"
#include "link/port_definition.h"
#include "link/port_listing.h"

#include <QList>
#include <QString>

// The informative text of the box "Schnittstelle nicht verfügbar", in
// German: the device that the port box named (its path on a line of its
// own, after "Gerät:"), why it could not be opened, and the ports that were
// found, written as the port box takes them.
QString openFailureText(const OpenFailure &failure, const QList<FoundPort> &found,
                        PortNaming naming = platformPortNaming());

// The same on one line, for stderr ("Gerät: /dev/ttyS2 Grund: …").
QString openFailureLine(const OpenFailure &failure, const QList<FoundPort> &found,
                        PortNaming naming = platformPortNaming());
