// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence.h"

#include <QByteArray>
#include <QString>

// The frames of a pattern or a sequence as source code for the user's own
// firmware. Every form holds each frame as twelve column words, column 1
// first, word = low byte + 256 x high byte of the frame's bytes, exactly as
// the line carries them (bit r - 1 is row r for rows 1 to 10; bits 10 to 15
// are no LEDs and stay as read), with each frame's time in ms and the mode.
// The same input always gives the same bytes: no dates, no paths, LF line
// ends.
enum class SourceForm {
    CHeader,     // ".h": the arrays, uint16_t, PROGMEM on AVR, and their readers
    Arduino,     // ".ino": the same, and loop() playing them through zeigeSpalten()
    MicroPython, // ".py": the tuples and play(zeige)
};

// `name` is the identifier the arrays are called by (see sourceIdentifier).
// The sequence has at least one frame (C has no empty arrays).
QByteArray sourceCode(const Sequence &sequence, const QString &name, SourceForm form);

// The file ending of each form, with its dot.
QString sourceSuffix(SourceForm form);
