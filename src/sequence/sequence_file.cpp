// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sequence/sequence_file.h"

#include "files/file_failure_text.h"
#include "files/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace SequenceFile {

namespace {

// Stripped by read() before the lines are compared, because the header has to match byte for byte.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// Leaves `sequence` empty, which is how a caller tells a refusal from a success.
ReadResult refused(int line, const QString &why)
{
    ReadResult result;
    result.line = line;
    // The number goes in first and `why` last, so a percent sign followed by digits inside `why`
    // is not taken for a placeholder.
    result.message = QStringLiteral("Zeile %1: %2").arg(line).arg(why);
    return result;
}

QString grouped(int number)
{
    return QLocale(QLocale::German).toString(number);
}

// A plain decimal number from `lowest` to `highest` at the start of `text`:
// digits only, no sign, no leading zero. Moves `pos` past it. On failure
// `why` says what is wrong.
std::optional<int> numberAt(const QByteArray &text, qsizetype &pos, int lowest, int highest,
                            const QString &what, QString &why)
{
    const qsizetype start = pos;
    // A sign, a blank or a letter ends the run at once; if it stands first, `digits` stays empty
    // and the number is refused.
    while (pos < text.size() && text.at(pos) >= '0' && text.at(pos) <= '9')
        ++pos;
    const QByteArray digits = text.mid(start, pos - start);
    if (digits.isEmpty()) {
        // Text left at `start` means a wrong character stands there; none left means the line
        // ended too early.
        why = start < text.size()
                  ? QStringLiteral("Statt „%1“ steht dort ein Zeichen, das keine Ziffer ist.")
                        .arg(what)
                  : QStringLiteral("%1 fehlt.").arg(what);
        return std::nullopt;
    }
    // "0" alone passes, "007" does not. Each number thus has one spelling, the one bytesOf()
    // writes.
    if (digits.size() > 1 && digits.front() == '0') {
        why = QStringLiteral("%1 „%2“ hat eine führende Null.")
                  .arg(what, QString::fromLatin1(digits));
        return std::nullopt;
    }
    // More than six digits is out of every range here, and would overflow.
    const int value = digits.size() > 6 ? highest + 1 : digits.toInt();
    // Overlong digits arrive here as highest + 1: with a highest of 255, "1234567" became 256 and
    // is refused like any other value out of range.
    if (value < lowest || value > highest) {
        why = QStringLiteral("%1 „%2“ liegt nicht zwischen %3 und %4.")
                  .arg(what, QString::fromLatin1(digits), grouped(lowest), grouped(highest));
        return std::nullopt;
    }
    return value;
}

// Splits "500: 1 2 … 0" at the position numberAt() leaves behind the time and hands the rest to
// frameValuesOf(). Whichever step fails has already filled in `why`, so the caller only adds the
// line number.
std::optional<SequenceFrame> frameFrom(const QByteArray &line, QString &why)
{
    SequenceFrame frame;
    qsizetype pos = 0;
    const auto time = numberAt(line, pos, SequenceFrame::ShortestTime, SequenceFrame::LongestTime,
                               QStringLiteral("Die Zeit"), why);
    if (!time)
        return std::nullopt;
    frame.timeMs = *time;
    // mid() returns fewer bytes near the end of the line, so "500" and "500:" fail here without
    // reading past the end.
    if (line.mid(pos, 2) != ": ") {
        why = QStringLiteral("Nach der Zeit müssen ein Doppelpunkt und ein Leerzeichen stehen.");
        return std::nullopt;
    }
    const auto values = frameValuesOf(line.mid(pos + 2), why);
    if (!values)
        return std::nullopt;
    frame.bytes = *values;
    return frame;
}

// The file's lines, without their line ends: LF ends a line, a CR right
// before it belongs to it. A last line end gives no empty line after it,
// and one empty line at the very end is dropped.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece; the steps below turn that into "a"
    // and "b".
    QList<QByteArray> lines = bytes.split('\n');
    // The last piece is left out because no LF follows it: a CR there is not part of a line end
    // and stays, so that read() refuses it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].endsWith('\r'))
            lines[i].chop(1);
    }
    // After a final LF the last piece is only the empty rest behind it, not a line of the file.
    if (bytes.endsWith('\n'))
        lines.removeLast();
    // "a\n\n" loses its empty line here, while "a\n\n\n" keeps one, which read() then refuses.
    // Empty input is a single empty piece and leaves no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray withoutByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith(ByteOrderMark) ? bytes.mid(ByteOrderMark.size()) : bytes;
}

} // namespace

// One pass over the text with `pos` as the only position. The blank is consumed before each value
// except the first, so a leading or doubled blank reaches numberAt() and fails there as a
// character that is no digit.
std::optional<FrameValues> frameValuesOf(const QByteArray &text, QString &why)
{
    FrameValues values{};
    qsizetype pos = 0;
    for (int i = 0; i < ByteListLength; ++i) {
        if (i > 0) {
            // `i` values are complete at this point: "1 2" runs out at i = 2, and the message says
            // 2.
            if (pos >= text.size()) {
                why = QStringLiteral("Es stehen nur %1 statt 24 Werte in der Zeile.").arg(i);
                return std::nullopt;
            }
            if (text.at(pos) != ' ') {
                why = QStringLiteral("Nach Wert %1 muss ein Leerzeichen stehen.").arg(i);
                return std::nullopt;
            }
            ++pos;
        }
        const auto value = numberAt(text, pos, 0, 255, QStringLiteral("Wert %1").arg(i + 1), why);
        if (!value)
            return std::nullopt;
        // numberAt() has limited the value to 0 to 255, so the cast loses nothing.
        values[std::size_t(i)] = std::uint8_t(*value);
    }
    // Catches a 25th value as well as a single blank after the last one.
    if (pos < text.size()) {
        why = QStringLiteral("Nach dem 24. Wert steht noch etwas; eine Zeile hat genau 24 Werte.");
        return std::nullopt;
    }
    return values;
}

// "a.leda" stays as it is, "a.txt" becomes "a.txt.LEDA": another ending is kept, not replaced.
QString savePath(const QString &chosenName)
{
    if (chosenName.endsWith(QLatin1String(Extension), Qt::CaseInsensitive))
        return chosenName;
    return chosenName + QLatin1String(Extension);
}

QString modeName(PlayMode mode)
{
    switch (mode) {
    case PlayMode::Once:
        return QStringLiteral("Einmal");
    case PlayMode::Repeat:
        return QStringLiteral("Wiederholen");
    case PlayMode::BackAndForth:
        break;
    }
    return QStringLiteral("Hin und zurück");
}

// Compares with what modeName() returns, so the spelling lives in one place and a name written by
// bytesOf() is found again. Letter case counts.
std::optional<PlayMode> modeNamed(const QByteArray &utf8Name)
{
    for (PlayMode mode : {PlayMode::Once, PlayMode::Repeat, PlayMode::BackAndForth}) {
        if (modeName(mode).toUtf8() == utf8Name)
            return mode;
    }
    return std::nullopt;
}

// Writes the form read() takes apart, so the two must change together. Times and the number of
// frames are written as given; save() checks the number before it calls this.
QByteArray bytesOf(const Sequence &sequence)
{
    QByteArray bytes;
    // Only an estimate to save reallocations. The longest line takes 5 + 1 + 24 × 4 + 2 = 104
    // bytes; the array grows if the estimate is too small.
    bytes.reserve(64 + sequence.frames.size() * 100);
    bytes += HeaderLine;
    bytes += "\r\nModus: ";
    bytes += modeName(sequence.mode).toUtf8();
    bytes += "\r\n";
    for (const SequenceFrame &frame : sequence.frames) {
        bytes += QByteArray::number(frame.timeMs);
        bytes += ':';
        // The blank before each value also completes the ": " after the time, and no blank is left
        // at the end of the line.
        for (std::uint8_t value : frame.bytes) {
            bytes += ' ';
            bytes += QByteArray::number(value);
        }
        bytes += "\r\n";
    }
    return bytes;
}

// Checks from the outside in: size, header, mode, number of frames, then each frame. The first
// fault ends the reading with its line number. The sequence goes into the result only after the
// last frame, so a caller never gets part of a file.
ReadResult read(const QByteArray &fileBytes)
{
    if (fileBytes.size() > LargestFile)
        return refused(1, QStringLiteral("Die Datei ist größer als 1 MiB."));
    const QList<QByteArray> lines = linesOf(withoutByteOrderMark(fileBytes));
    // Asked before the general comparison to give the more exact message, for instance when the
    // lines end in CR alone. value(0) yields an empty array when there are no lines, so an empty
    // file falls through to the next refusal.
    if (lines.value(0).startsWith(QByteArray(HeaderLine) + '\r'))
        return refused(1, QStringLiteral("Nach „%1“ muss die Zeile enden, mit CR LF oder LF.")
                              .arg(QLatin1String(HeaderLine)));
    if (lines.value(0) != HeaderLine)
        return refused(
            1, QStringLiteral("Die erste Zeile muss „%1“ lauten.").arg(QLatin1String(HeaderLine)));
    if (lines.size() < 2)
        return refused(2, QStringLiteral("Die Zeile mit dem Modus fehlt."));
    const QByteArray modeLine = lines.at(1);
    // The name is matched byte for byte: decoding first would drop a
    // byte-order mark after "Modus: " and accept a line that is written
    // back differently. A name that is no UTF-8 matches no mode.
    const std::optional<PlayMode> mode =
        modeLine.startsWith("Modus: ") ? modeNamed(modeLine.mid(7)) : std::nullopt;
    if (!mode)
        return refused(2, QStringLiteral("Die zweite Zeile muss „Modus: Einmal“, „Modus: "
                                         "Wiederholen“ oder „Modus: Hin und zurück“ lauten."));
    if (lines.size() < 3)
        return refused(3, QStringLiteral("Die Datei enthält kein Bild."));
    if (lines.size() - 2 > MostFrames)
        return refused(
            MostFrames + 3,
            QStringLiteral("Eine Datei hält höchstens %1 Bilder.").arg(grouped(MostFrames)));

    Sequence sequence;
    sequence.mode = *mode;
    sequence.frames.reserve(lines.size() - 2);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString why;
        const std::optional<SequenceFrame> frame = frameFrom(lines.at(i), why);
        if (!frame)
            return refused(int(i + 1), why);
        sequence.frames.append(*frame);
    }
    ReadResult result;
    result.sequence = std::move(sequence);
    return result;
}

ReadResult load(const QByteArray &nativeName)
{
    return fromContents(nativeName, RegularFile::read(nativeName, LargestFile));
}

// The reason is looked up by name only for a file that was not read; for the other outcomes the
// overload below does not use it.
ReadResult fromContents(const QByteArray &nativeName, const RegularFile::Contents &contents)
{
    const bool unread = contents.outcome == RegularFile::Outcome::NotRegular
                        || contents.outcome == RegularFile::Outcome::Failed;
    return fromContents(contents, unread ? FileFailureText::whyLoadFailed(nativeName) : QString());
}

// Failures reported here concern the file as a whole, so `line` stays 0. Only bytes that pass on
// to read() can come back with a line number.
ReadResult fromContents(const RegularFile::Contents &contents, const QString &unreadReason)
{
    ReadResult result;
    const bool tooLarge =
        contents.outcome == RegularFile::Outcome::TooLarge
        || (contents.outcome == RegularFile::Outcome::Read && contents.bytes.size() > LargestFile);
    if (tooLarge) {
        result.message = QStringLiteral("Die Datei ist %1 Bytes groß; ein Ablauf hat höchstens "
                                        "%2 Bytes (1 MiB).")
                             .arg(QLocale(QLocale::German).toString(contents.size),
                                  QLocale(QLocale::German).toString(LargestFile));
        return result;
    }
    switch (contents.outcome) {
    case RegularFile::Outcome::Read:
        return read(contents.bytes);
    // Already answered above by `tooLarge`; the case keeps this outcome apart from those that take
    // `unreadReason`.
    case RegularFile::Outcome::TooLarge:
        return result;
    case RegularFile::Outcome::NotRegular:
    case RegularFile::Outcome::Failed:
        break;
    }
    result.message = unreadReason;
    // The system's own words follow as a separate paragraph, and only if there are any.
    if (!contents.systemMessage.isEmpty())
        result.message += QStringLiteral("\n\n") + contents.systemMessage;
    return result;
}

std::optional<QString> save(const QString &path, const Sequence &sequence)
{
    // What opening refuses is never written.
    if (sequence.frames.isEmpty() || sequence.frames.size() > MostFrames)
        return QStringLiteral("Ein Ablauf hat mindestens ein und höchstens %1 Bilder.")
            .arg(grouped(MostFrames));
    // The reason in the program's words, as for a pattern, and the
    // system's own below it.
    return FileFailureText::writeWholeOrSayWhy(path, bytesOf(sequence));
}

} // namespace SequenceFile
