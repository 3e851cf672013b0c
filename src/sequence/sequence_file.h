// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/file_kind.h"
#include "files/regular_file.h"
#include "sequence/frame_limit.h"
#include "sequence/sequence.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The sequence file (".LEDA"): UTF-8 text, written with CR LF after every
// line. Line 1 is the header, line 2 the mode ("Modus: Einmal",
// "Modus: Wiederholen", "Modus: Hin und zurück"), then one line per frame:
// the time in ms, ": ", and the 24 byte values separated by single blanks,
// e.g. "500: 1 2 0 0 … 0".
//
// Reading is strict, since the program alone writes these files: anything
// but what the writer writes is refused with a message naming the line.
// Tolerated are LF instead of CR LF, a missing last line end, one empty
// line at the end and a UTF-8 byte-order mark.
namespace SequenceFile {

inline constexpr const char *Extension = FileKind::SequenceExtension;
inline constexpr char DialogFilter[] = "*.LEDA";
inline constexpr char HeaderLine[] = "Mustergenerator-Ablauf 1";

constexpr int MostFrames = FrameLimit::MostFrames;
// A file of 10,000 frames of the longest lines is about 1 MB.
constexpr qint64 LargestFile = 1024 * 1024;

// The path the save writes for the name chosen in its dialog: ".LEDA" is
// appended unless the name ends in it in any letter case.
QString savePath(const QString &chosenName);

// The mode's German name, as the file and the "Modus" choice spell it.
QString modeName(PlayMode mode);
std::optional<PlayMode> modeNamed(const QByteArray &utf8Name);

QByteArray bytesOf(const Sequence &sequence);

struct ReadResult
{
    std::optional<Sequence> sequence; // empty when the bytes are refused
    int line = 0;                     // the line that is wrong, counted from 1
    QString message;                  // "Zeile 4: …"
};
ReadResult read(const QByteArray &bytes);

// A frame line's 24 values after its time: "1 2 0 … 0", each 0 … 255 in
// plain digits (no sign, no leading zero), separated by single blanks,
// nothing before or after. Empty, with `why` saying in German what is
// wrong, for anything else. `--send PORT -` reads its lines with it too.
using FrameValues = std::array<std::uint8_t, ByteListLength>;
std::optional<FrameValues> frameValuesOf(const QByteArray &text, QString &why);

// Reads a file named as the file system spells it: a regular file of at
// most LargestFile bytes, then its bytes as read() does. `message` says
// in German why it cannot be read.
ReadResult load(const QByteArray &nativeName);
// The same for a file already read (within any limit at least as large):
// the bytes of more than LargestFile are refused as load() refuses them.
ReadResult fromContents(const QByteArray &nativeName, const RegularFile::Contents &contents);
// The same with the reason a file not read at all gives already known
// (FileFailureText::whyLoadFailed()), so that no name is needed.
ReadResult fromContents(const RegularFile::Contents &contents, const QString &unreadReason);

// Writes the sequence to `path` atomically: a complete new file replaces
// the old one, or the old one stays. Returns why it failed (the system's
// reason), nothing on success. A sequence without frames or with more
// than MostFrames is never written: opening would refuse it.
std::optional<QString> save(const QString &path, const Sequence &sequence);

} // namespace SequenceFile
