// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// The one rule that tells what a file handed to the program is, wherever
// it may be any of the three: a file given to --send or --output, and a
// file dropped on "Ablauf" or on Form1. In this order:
// 1. a sequence, by FileKind's rule (its name ends in ".LEDA" in any
//    letter case, or its first line begins with "Mustergenerator-Ablauf");
// 2. a picture, by its content alone, whatever its name: one of Qt's image
//    readers says that it can read it (PNG, JPEG, GIF, BMP, SVG, … and
//    what the installed image plugins add);
// 3. else a pattern file, read as "Muster laden" reads it.
// A file that cannot be read at all, or is no regular file, is a pattern
// file here: reading it as one then says why it fails. "Muster laden"
// asks nothing of this rule and reads any file as a pattern.
//
// Only the kind is decided; each kind is then read by its own reader
// (SequenceFile, PictureFrames, PatternFile), which may still refuse it.
// QtGui is needed for the image readers; no widgets.
namespace InputKind {

enum class Kind { Sequence, Picture, Pattern };

// The first bytes the rule looks at; every image reader tells its format
// from far fewer.
constexpr qsizetype StartLookedAt = 64 * 1024;

// By the name (as the file system spells it) and the file's first bytes
// (StartLookedAt of them are enough; the whole file will do).
Kind of(const QByteArray &nativeName, const QByteArray &start);
// The same for a file on disk; a pipe or device is never opened.
Kind ofFile(const QByteArray &nativeName);

} // namespace InputKind
