// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// What a file handed to the program is taken for, in one order wherever a
// file is dropped on a window: first the rule for sequence files
// (FileKind: a ".LEDA" name or the sequence's first line), then a picture
// by its content (what Qt's image readers recognise in its first bytes,
// whatever its name), and every other file is a pattern file. "Muster
// laden" asks nothing of this: it reads any file as a pattern.
enum class InputKind { Sequence, Picture, Pattern };

// The first bytes that tell a picture: enough for every reader's look at
// its header.
constexpr qsizetype PictureStartLookedAt = 64 * 1024;

// Whether Qt's image readers take these first bytes of a file for a
// picture they can read, judged by content alone.
bool startsAsPicture(const QByteArray &start);

// The kind of the file named `nativeName` (its name's bytes as the file
// system spells it). A file that is no regular file or cannot be read is
// a pattern file, whose load then says why; a pipe or device is never
// opened.
InputKind inputKind(const QByteArray &nativeName);
