// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rescue/rescue_copy.h"

#include "files/pattern_file.h"
#include "sequence/sequence_file.h"

#include <QStringDecoder>

#include <array>

namespace RescueCopy {

namespace {

// Two bytes; the Reader steps over a line end by adding 2, so the two must change together.
constexpr char LineEnd[] = "\r\n";
// In bytes; the copy spells the digest as 64 hex digits.
constexpr int DigestSize = 32;

QByteArray gridText(const Pattern &grid)
{
    // One character for each LED in index order, all dark to begin with; gridOf() reads it back.
    QByteArray text(Leds::Count, '0');
    for (int i = 0; i < Leds::Count; ++i) {
        if (grid[std::size_t(i)])
            text[i] = '1';
    }
    return text;
}

QByteArray writtenText(const QDateTime &written)
{
    // In UTC with milliseconds, so that the text does not depend on the time zone and read() can
    // compare it byte for byte.
    return written.toUTC().toString(Qt::ISODateWithMs).toLatin1();
}

void addLine(QByteArray &bytes, const QByteArray &line)
{
    bytes += line;
    bytes += LineEnd;
}

void addBlock(QByteArray &bytes, const char *name, const QByteArray &block)
{
    // The count is in bytes, not characters, and leaves out the closing line end: "abc" under
    // "Dateiname" becomes "Dateiname: 3", then "abc". Counting lets a block hold line ends of its
    // own.
    addLine(bytes, QByteArray(name) + ": " + QByteArray::number(block.size()));
    addLine(bytes, block);
}

QByteArray entriesLabel()
{
    // Writer and reader both take the label from here, so its "ä" has the same two UTF-8 bytes on
    // both sides.
    return QStringLiteral("Einträge").toUtf8();
}

// The copy without or with the entries.
QByteArray assembled(const RescueState &state, const QDateTime &written, bool withEntries)
{
    const QByteArray programLines = state.programLines.toUtf8();
    const QByteArray fileLabel = state.fileLabel.toUtf8();
    const QByteArray portBox = state.portBox.toUtf8();
    const QByteArray entries = withEntries ? Rescue::entryBytes(state.entries) : QByteArray();
    QByteArray sequenceName;
    QByteArray sequenceBytes;
    if (state.sequence) {
        sequenceName = state.sequence->fileName.toUtf8();
        sequenceBytes = SequenceFile::bytesOf(state.sequence->sequence);
    }

    QByteArray bytes;
    // The 512 bytes allow for the labels and short lines; this only spares reallocations and sets
    // no limit.
    bytes.reserve(512 + programLines.size() + fileLabel.size() + portBox.size() + entries.size()
                  + sequenceName.size() + sequenceBytes.size());
    // read() expects the lines and blocks in just this order, so a change here needs the same
    // change there.
    addLine(bytes, HeaderLine);
    addLine(bytes, "Stand: " + writtenText(written));
    addLine(bytes, "Raster: " + gridText(state.grid));
    addLine(bytes, "Gespeichert: " + state.savedEntriesDigest.toHex());
    // The word in place of a number tells read() that no block of entries follows, which differs
    // from a count of 0, where the block is still written.
    addLine(bytes, entriesLabel() + ": "
                       + (withEntries ? QByteArray::number(state.entries.size())
                                      : QByteArray("ausgelassen")));
    addLine(bytes, state.sequence ? "Ablauf: ja" : "Ablauf: nein");
    addBlock(bytes, "Programmzeilen", programLines);
    addBlock(bytes, "Dateiname", fileLabel);
    addBlock(bytes, "Schnittstelle", portBox);
    if (withEntries)
        addBlock(bytes, entriesLabel().constData(), entries);
    if (state.sequence) {
        addBlock(bytes, "Ablaufdatei", sequenceName);
        addLine(bytes,
                state.sequence->saved ? "Ablaufstand: gespeichert" : "Ablaufstand: ungespeichert");
        addBlock(bytes, "Ablauf", sequenceBytes);
    }
    // The closing line shows that the copy was written to its end.
    addLine(bytes, "Ende");
    return bytes;
}

// Reads the copy from its start, line by line and block by block; the
// first fault stops it and names itself.
class Reader
{
public:
    // Keeps a reference, not a copy: the bytes must outlive the Reader.
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {}

    bool failed() const { return !m_problem.isEmpty(); }
    const QString &problem() const { return m_problem; }
    bool atEnd() const { return m_pos == m_bytes.size(); }

    // The rest of the next line after `prefix`, which it must begin with.
    QByteArray line(const QByteArray &prefix)
    {
        // After a fault nothing is read and the position stays, so a caller may read several lines
        // and check failed() once.
        if (failed())
            return {};
        const QByteArrayView rest = QByteArrayView(m_bytes).sliced(m_pos);
        if (!rest.startsWith(prefix)) {
            // Bytes that stop inside the prefix, such as "Sta" for "Stand: ", or no bytes at all,
            // mean a copy cut short; other bytes mean a wrong line.
            if (rest.size() < prefix.size() && QByteArrayView(prefix).startsWith(rest))
                return cutShort();
            return fail(QStringLiteral("„%1“ erwartet").arg(QString::fromUtf8(prefix)));
        }
        const qsizetype end = m_bytes.indexOf(LineEnd, m_pos);
        if (end < 0)
            return cutShort();
        // With the position at 0, the prefix "Raster: " of 8 bytes and the line end at 20, the
        // value is the 12 bytes from 8 to 19.
        const QByteArray value = m_bytes.mid(m_pos + prefix.size(), end - m_pos - prefix.size());
        m_pos = end + 2;
        return value;
    }

    // A line that is exactly `whole`.
    void exactLine(const QByteArray &whole)
    {
        // What is left after `whole` must be empty: "Ende1" leaves "1" and fails. An earlier fault
        // also gives an empty value, and its message stays.
        if (!line(whole).isEmpty())
            fail(QStringLiteral("„%1“ erwartet").arg(QString::fromUtf8(whole)));
    }

    QByteArray block(const QByteArray &name)
    {
        const QByteArray countText = line(name + ": ");
        if (failed())
            return {};
        const std::optional<qint64> count = numberOf(countText);
        // Compared with the bytes that are left before any are taken, so the position cannot pass
        // the end of the copy.
        if (!count || *count > m_bytes.size() - m_pos)
            return fail(QStringLiteral("Block „%1“ abgeschnitten oder falsch gezählt")
                            .arg(QString::fromUtf8(name)));
        const QByteArray block = m_bytes.mid(m_pos, *count);
        m_pos += *count;
        // Nothing left, or a lone "\r", is the start of a line end that was cut off; anything else
        // means that the count does not fit the block.
        if (m_bytes.size() - m_pos < 2
            && QByteArrayView(LineEnd).startsWith(QByteArrayView(m_bytes).sliced(m_pos)))
            return cutShort();
        if (m_bytes.mid(m_pos, 2) != LineEnd)
            return fail(QStringLiteral("Block „%1“ endet nicht mit seiner Zeile")
                            .arg(QString::fromUtf8(name)));
        m_pos += 2;
        return block;
    }

    // A UTF-8 text block, refused unless it is valid UTF-8. A text may
    // begin with U+FEFF: it stays, as it was typed.
    QString text(const QByteArray &name)
    {
        const QByteArray bytes = block(name);
        // Stateless makes a character cut off at the end of the block an error, instead of being
        // held back for a next call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                         | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = decoder(bytes);
        // Asked after the conversion to QString, since that is what does the decoding and sets the
        // error. Encoding the text again must give the same bytes.
        if (!failed() && (decoder.hasError() || text.toUtf8() != bytes))
            fail(QStringLiteral("Block „%1“ ist kein UTF-8").arg(QString::fromUtf8(name)));
        return text;
    }

    QByteArray cutShort() { return fail(QStringLiteral("abgeschnitten")); }

    QByteArray fail(const QString &problem)
    {
        // The first fault is kept, as later ones may only follow from it. The empty return value
        // lets callers write "return fail(…)".
        if (m_problem.isEmpty())
            m_problem = problem;
        return {};
    }

    // A count as the writer writes it: decimal digits without a leading 0.
    static std::optional<qint64> numberOf(const QByteArray &text)
    {
        // Twelve digits at most fit easily into a qint64, so the sum below cannot overflow. "0" is
        // taken, "007" and an empty text are not.
        if (text.isEmpty() || text.size() > 12 || (text.size() > 1 && text.front() == '0'))
            return std::nullopt;
        qint64 value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return std::nullopt;
            // "42" gives 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
            value = value * 10 + (c - '0');
        }
        return value;
    }

private:
    const QByteArray &m_bytes;
    // The next byte to read, at most m_bytes.size(); it moves on only past a whole line, or a
    // block's counted bytes and line end.
    qsizetype m_pos = 0;
    QString m_problem;
};

std::optional<Pattern> gridOf(const QByteArray &text)
{
    // The size is checked first, so the loop can index every character.
    if (text.size() != Leds::Count)
        return std::nullopt;
    Pattern grid{};
    for (int i = 0; i < Leds::Count; ++i) {
        if (text[i] != '0' && text[i] != '1')
            return std::nullopt;
        grid[std::size_t(i)] = text[i] == '1';
    }
    return grid;
}

// The sequence file refuses a sequence of no frames, which the window
// "Ablauf" holds when it opens: its bytes are then the header and the mode.
std::optional<Sequence> sequenceOf(const QByteArray &bytes)
{
    SequenceFile::ReadResult read = SequenceFile::read(bytes);
    if (read.sequence) {
        // Bytes that can be read but would be written differently are refused, so a sequence taken
        // from a copy always gives back the same bytes.
        if (SequenceFile::bytesOf(*read.sequence) != bytes)
            return std::nullopt;
        return read.sequence;
    }
    // An empty sequence is recognised by writing one in each mode and comparing the bytes.
    for (const PlayMode mode : {PlayMode::Once, PlayMode::Repeat, PlayMode::BackAndForth}) {
        Sequence empty;
        empty.mode = mode;
        if (SequenceFile::bytesOf(empty) == bytes)
            return empty;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> bytesOf(const RescueState &state, const QDateTime &written)
{
    // The entries are given up first when the copy is too large; if it is still over the limit
    // without them, there is no copy. A copy of exactly LargestCopy bytes is allowed, here as in
    // read().
    QByteArray bytes = assembled(state, written, true);
    if (bytes.size() <= LargestCopy)
        return bytes;
    bytes = assembled(state, written, false);
    if (bytes.size() <= LargestCopy)
        return bytes;
    return std::nullopt;
}

ReadResult read(const QByteArray &bytes)
{
    ReadResult result;
    if (bytes.size() > LargestCopy) {
        result.problem = QStringLiteral("größer als 16 MiB");
        return result;
    }
    Reader reader(bytes);
    reader.exactLine(HeaderLine);
    const QByteArray writtenText = reader.line("Stand: ");
    const QByteArray gridText = reader.line("Raster: ");
    const QByteArray digestText = reader.line("Gespeichert: ");
    const QByteArray entriesText = reader.line(entriesLabel() + ": ");
    const QByteArray sequenceText = reader.line("Ablauf: ");
    // Checked before the values are used, so that a missing line is reported as such and not as a
    // wrong time or grid.
    if (reader.failed()) {
        result.problem = reader.problem();
        return result;
    }

    RescueState state;
    const QDateTime written =
        QDateTime::fromString(QString::fromLatin1(writtenText), Qt::ISODateWithMs);
    // The time must also be spelled as the writer spells it. The qualified name is needed because
    // the local variable hides the function.
    if (!written.isValid() || RescueCopy::writtenText(written) != writtenText)
        reader.fail(QStringLiteral("Zeitpunkt falsch"));
    const std::optional<Pattern> grid = gridOf(gridText);
    if (grid)
        state.grid = *grid;
    else
        reader.fail(QStringLiteral("Raster falsch"));
    // fromHex() skips characters that are not hex digits, so the digest is turned back into text
    // and compared; capital letters are refused too.
    state.savedEntriesDigest = QByteArray::fromHex(digestText);
    if (state.savedEntriesDigest.size() != DigestSize
        || state.savedEntriesDigest.toHex() != digestText)
        reader.fail(QStringLiteral("Prüfsumme der gespeicherten Einträge falsch"));
    const bool entriesLeftOut = entriesText == "ausgelassen";
    // The 0 for entries left out only keeps the check below from failing; it is not compared with
    // anything.
    const std::optional<qint64> entryCount =
        entriesLeftOut ? std::optional<qint64>(0) : Reader::numberOf(entriesText);
    if (!entryCount)
        reader.fail(QStringLiteral("Zahl der Einträge falsch"));
    if (sequenceText != "ja" && sequenceText != "nein")
        reader.fail(QStringLiteral("„Ablauf“ weder ja noch nein"));

    // A fault found above does not return at once: the reads from here on then give empty values,
    // and the first message is reported at the end.
    state.programLines = reader.text("Programmzeilen");
    state.fileLabel = reader.text("Dateiname");
    state.portBox = reader.text("Schnittstelle");
    if (!entriesLeftOut) {
        const QByteArray entryBytes = reader.block(entriesLabel());
        state.entries = PatternFile::entriesFromBytes(entryBytes);
        // Both the number of entries and their bytes written again must match, so entries that
        // were dropped or changed in parsing are noticed.
        if (!reader.failed()
            && (state.entries.size() != *entryCount
                || Rescue::entryBytes(state.entries) != entryBytes))
            reader.fail(QStringLiteral("Einträge passen nicht zu ihrer Zahl"));
    }
    if (sequenceText == "ja") {
        RescuedSequence rescued;
        rescued.fileName = reader.text("Ablaufdatei");
        const QByteArray savedText = reader.line("Ablaufstand: ");
        if (!reader.failed() && savedText != "gespeichert" && savedText != "ungespeichert")
            reader.fail(QStringLiteral("Ablaufstand falsch"));
        rescued.saved = savedText == "gespeichert";
        const QByteArray sequenceBytes = reader.block("Ablauf");
        const std::optional<Sequence> sequence = sequenceOf(sequenceBytes);
        // After an earlier fault the block is empty and says nothing about the sequence, hence the
        // check of failed().
        if (!reader.failed() && !sequence)
            reader.fail(QStringLiteral("Ablauf falsch"));
        if (sequence)
            rescued.sequence = *sequence;
        state.sequence = rescued;
    }
    reader.exactLine("Ende");
    // A copy ends with its last line end; even one byte more is a fault.
    if (!reader.failed() && !reader.atEnd())
        reader.fail(QStringLiteral("Bytes nach dem Ende"));
    if (reader.failed()) {
        result.problem = reader.problem();
        return result;
    }
    // The state is handed over only after every check has passed; a failed read returns its
    // problem without it.
    result.state = std::move(state);
    result.written = written.toUTC();
    // Tells entries that were left out for size from a list that was empty, as state.entries is
    // empty in both cases.
    result.entriesLeftOut = entriesLeftOut;
    return result;
}

} // namespace RescueCopy
