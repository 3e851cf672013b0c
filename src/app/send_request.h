// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// `--send PORT FILE…`: the files go to the port, with no window.
struct SendRequest
{
    static constexpr int DefaultIntervalMs = 1000;
    // A frame takes about 73 ms on the line; a shorter interval would let
    // the frames run into each other.
    static constexpr int ShortestIntervalMs = 80;

    QString port;             // in the port box's notation: "3", "USB0", a path
    QList<QByteArray> files;  // as the file system spells their names
    bool fromStandardInput = false; // "-": a frame per line of stdin, no files
    int settleMs = 0;         // quiet after the open, for boards that restart
    int intervalMs = DefaultIntervalMs;
    bool loop = false;        // the whole list again and again until a signal
};
