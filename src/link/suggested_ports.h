// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_definition.h"
#include "link/port_listing.h"

#include <QList>
#include <QString>

// One line of the port box's list of suggestions: what to type into the box
// for a port, and what is known about the port.
struct PortSuggestion
{
    QString name;    // as the port box reads it: "3", "USB0", "/dev/serial/by-id/..."
    QString details; // device, description, maker, serial number, USB ids

    friend bool operator==(const PortSuggestion &a, const PortSuggestion &b)
    {
        return a.name == b.name && a.details == b.details;
    }
};

// The suggestions for the ports found: each port under its port box name,
// followed, where udev made one, by its /dev/serial/by-id link, which keeps
// naming the same adapter whichever socket it is plugged into. USB adapters
// come first, as the board hangs on one of them far more often than on a
// built-in port; within each group the ports stand in device order, with
// ttyS2 before ttyS10.
QList<PortSuggestion> suggestPorts(const QList<FoundPort> &ports,
                                   PortNaming naming = platformPortNaming());

// What is known about a port, in one line: "/dev/ttyUSB0, FT232R USB UART,
// Hersteller FTDI, Seriennummer A50285BI, USB 0403:6001". The device is
// left out where the port box name already is the device.
QString portDetails(const FoundPort &port, PortNaming naming = platformPortNaming());
