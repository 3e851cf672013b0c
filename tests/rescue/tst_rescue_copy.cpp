// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The emergency copy's file: what it keeps comes back whole, anything but
// what the writer writes is refused, a copy too large leaves the current
// entries out; the digest of the saved entries; the words of the offer.
#include "rescue/rescue_copy.h"
#include "rescue/rescue_offer.h"

#include "files/pattern_file.h"
#include "sequence/sequence_file.h"

#include <QCryptographicHash>
#include <QTest>
#include <QTimeZone>

// Lets QTest carry a whole RescueState in a column and QFETCH take it out again. It has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(RescueState)

namespace {

// A fixed time with milliseconds, in UTC, so the copies come out the same on each run. Tests below
// search for its text form inside the copy, so the two must change together.
const QDateTime Written(QDate(2026, 12, 25), QTime(21, 59, 5, 123), Qt::UTC);

// Sets the first byte and the one at index 23, so a frame whose bytes are shifted or cut on the
// way does not compare equal.
SequenceFrame frameWith(int timeMs, std::uint8_t first)
{
    SequenceFrame frame;
    frame.timeMs = timeMs;
    frame.bytes.fill(0);
    frame.bytes[0] = first;
    frame.bytes[23] = 255;
    return frame;
}

// A state with something in every part the copy keeps. The rows that damage a copy search for text
// that follows from these values, such as the count of 5 entries, the 4 bytes of "USB0" and the
// first frame's 80 ms, so a change here must be carried over there.
RescueState fullState()
{
    RescueState state;
    state.grid[0] = true;
    state.grid[9] = true;
    state.grid[119] = true;
    // Besides plain numbers there is an empty entry, one that is no number, and one with
    // characters outside ASCII, which must come back unchanged too.
    state.entries = {QStringLiteral(" 1"), QStringLiteral(" 2"), QString(),
                     QStringLiteral("kein Wert"), QString::fromLatin1("\xe9\xff\x01")};
    // Mixes a lone LF, CR LF and characters that take several bytes in UTF-8, so a text with its
    // line ends evened out would be noticed.
    state.programLines = QStringLiteral("Leds(1) = 513\nLeds(2) = 0\r\nÜber „Herz“ ✓\n");
    state.fileLabel = QStringLiteral("/home/anna/LEDs/Herz grün.LED");
    state.portBox = QStringLiteral("USB0");
    // Digest of a list other than the current entries, so a reader that worked it out anew from
    // those would not give the same state.
    state.savedEntriesDigest = Rescue::entriesDigest({QStringLiteral(" 1")});
    RescuedSequence sequence;
    sequence.sequence.mode = PlayMode::BackAndForth;
    sequence.sequence.frames = {frameWith(80, 1), frameWith(60000, 2), frameWith(500, 3)};
    // The name holds a colon and a space, the same pair that follows the headings in the copy.
    sequence.fileName = QStringLiteral("/home/anna/LEDs/Ablauf: eins.LEDA");
    sequence.saved = true;
    state.sequence = sequence;
    return state;
}

// Gives empty bytes when no copy can be made. Those are refused on reading, so the test that
// called this fails at its own check.
QByteArray copyOf(const RescueState &state)
{
    const std::optional<QByteArray> bytes = RescueCopy::bytesOf(state, Written);
    return bytes ? *bytes : QByteArray();
}

} // namespace

// Most of the checks go through one pair: RescueCopy::bytesOf turns a state into bytes and
// RescueCopy::read turns them back. The tests compare the round trip, then the bytes themselves,
// then damaged and oversized copies. The digest and the words of the offer stand apart at the end.
class RescueCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsEverything_data()
    {
        QTest::addColumn<RescueState>("state");
        QTest::newRow("the start state") << RescueState();
        QTest::newRow("everything, with a sequence") << fullState();

        RescueState noSequence = fullState();
        noSequence.sequence.reset();
        // No sequence at all is a different state from a sequence without frames, which the next
        // row holds; the copy must keep the two apart.
        QTest::newRow("no sequence window") << noSequence;

        RescueState emptySequence = fullState();
        emptySequence.sequence->sequence = Sequence();
        emptySequence.sequence->sequence.mode = PlayMode::Repeat;
        emptySequence.sequence->fileName.clear();
        emptySequence.sequence->saved = false;
        QTest::newRow("the sequence window open without frames") << emptySequence;

        RescueState emptyEntries;
        // Empty entries leave nothing but line ends in the copy, so only an exact count brings
        // back all 24.
        emptyEntries.entries = QStringList(24, QString());
        emptyEntries.programLines = QStringLiteral("\r\n\r\n");
        QTest::newRow("24 empty entries, text of line ends") << emptyEntries;

        RescueState oddTexts;
        // A decoder may take a leading U+FEFF for a byte order mark and drop it, and a NUL may end
        // a text early. Here both belong to the text, as does the lone CR at its end.
        oddTexts.programLines =
            QString(QChar(0xfeff)) + QStringLiteral("Leds") + QChar(0) + QStringLiteral("\r");
        oddTexts.fileLabel = QString(QChar(0xfeff));
        oddTexts.portBox = QStringLiteral("\n");
        QTest::newRow("texts beginning with U+FEFF, holding NUL and line ends") << oddTexts;

        RescueState lastEmpty;
        lastEmpty.entries = {QString(), QString()};
        QTest::newRow("two empty entries") << lastEmpty;

        RescueState manyEntries;
        for (int i = 0; i < 100000; ++i)
            manyEntries.entries << QString::number(i);
        QTest::newRow("100,000 entries") << manyEntries;

        RescueState longestSequence = fullState();
        longestSequence.sequence->sequence.frames.clear();
        // The first byte wraps round at 256, so frame 9,999 gets 15; it is there only to make
        // neighbouring frames differ.
        for (int i = 0; i < SequenceFile::MostFrames; ++i)
            longestSequence.sequence->sequence.frames
                << frameWith(SequenceFrame::LongestTime, std::uint8_t(i));
        QTest::newRow("10,000 frames") << longestSequence;
    }
    // The round trip must give an equal state, the time of writing to the millisecond and no mark
    // that entries were left out.
    void keepsEverything()
    {
        QFETCH(RescueState, state);
        const QByteArray bytes = copyOf(state);
        QVERIFY(bytes.startsWith("Mustergenerator-Notkopie 1\r\n"));
        const RescueCopy::ReadResult read = RescueCopy::read(bytes);
        QVERIFY2(read.state, qPrintable(read.problem));
        QVERIFY(*read.state == state);
        QCOMPARE(read.written, Written);
        QVERIFY(!read.entriesLeftOut);
    }

    // The sequence and the entries stand in their files' forms.
    void holdsTheFilesForms()
    {
        const RescueState state = fullState();
        const QByteArray bytes = copyOf(state);
        // The sequence's bytes stand in the copy exactly as SequenceFile writes them, so a change
        // to that format changes the copy too.
        QVERIFY(bytes.contains(SequenceFile::bytesOf(state.sequence->sequence)));
        // One line for each entry: the empty one is just a line end, and the last keeps one byte
        // for each character, where UTF-8 would take two for é and ÿ.
        QVERIFY(bytes.contains(QByteArray("\r\n 1\r\n 2\r\n\r\nkein Wert\r\n\xe9\xff\x01\r\n")));
        // One digit for each LED: indexes 0 and 9 are lit, 109 dark ones follow, and index 119
        // closes the row, 120 digits in all.
        QVERIFY(bytes.contains("\r\nRaster: 1000000001" + QByteArray(109, '0') + "1\r\n"));
        QVERIFY(bytes.contains("\r\nStand: 2026-12-25T21:59:05.123Z\r\n"));
        QVERIFY(bytes.endsWith("\r\nEnde\r\n"));
    }

    // Every copy cut short, at every length, is refused: a write stopped
    // in the middle never passes for a copy.
    void refusesEveryCopyCutShort()
    {
        const QByteArray bytes = copyOf(fullState());
        // Starts at 0 and stops before the full size, so the empty file is tried and the complete
        // copy is not. The longest cut lacks just the final LF and must be refused as well.
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            const RescueCopy::ReadResult read = RescueCopy::read(bytes.left(length));
            QVERIFY2(!read.state,
                     qPrintable(QStringLiteral("cut at %1 of %2").arg(length).arg(bytes.size())));
            QVERIFY2(read.problem.contains(QStringLiteral("abgeschnitten")),
                     qPrintable(read.problem));
        }
    }

    void refusesWhatTheWriterNeverWrites_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = copyOf(fullState());
        // Changes the first place where the text occurs, in a fresh copy of the good bytes, so
        // each row differs from a valid copy in one spot. The assertion catches a text that is not
        // there, which would leave the row undamaged.
        const auto replaced = [&good](const QByteArray &from, const QByteArray &to) {
            QByteArray bytes = good;
            const qsizetype at = bytes.indexOf(from);
            Q_ASSERT(at >= 0);
            return bytes.replace(at, from.size(), to);
        };
        QTest::newRow("nothing") << QByteArray();
        // The literal is split because E is a hex digit and would otherwise join the escape before
        // it. The length is given since the bytes hold NULs, where a plain string would end.
        QTest::newRow("garbage") << QByteArray("\x7f"
                                               "ELF\x02\x01\x01\0\0\0",
                                               10);
        QTest::newRow("a pattern file") << PatternFile::bytesFromEntries({QStringLiteral(" 1")});
        QTest::newRow("another version") << replaced("Notkopie 1\r\n", "Notkopie 2\r\n");
        // The good header line is "Notkopie 1", so a reader that compared only its beginning would
        // accept this one.
        QTest::newRow("header with more") << replaced("Notkopie 1\r\n", "Notkopie 10\r\n");
        // replace() works in place, so it is given a copy here and the rows below still start from
        // the good bytes.
        QTest::newRow("LF line ends") << QByteArray(good).replace("\r\n", "\n");
        QTest::newRow("bytes after the end") << good + "x";
        QTest::newRow("an empty line after the end") << good + "\r\n";
        QTest::newRow("time not a time")
            << replaced("2026-12-25T21:59:05.123Z", "2026-12-25T25:59:05.123Z");
        QTest::newRow("time not UTC") << replaced("21:59:05.123Z", "21:59:05.123+01:00");
        QTest::newRow("grid digit 2") << replaced("Raster: 1", "Raster: 2");
        QTest::newRow("grid short") << replaced("Raster: 1", "Raster: ");
        QTest::newRow("digest short") << replaced("Gespeichert: ", "Gespeichert: 0");
        // The state has five entries. With a count of 4, the fifth entry's line stands where the
        // reader expects the next part. The texts go through toUtf8 because the copy holds the ä
        // as two bytes.
        QTest::newRow("entry count wrong") << replaced(QStringLiteral("Einträge: 5\r\n").toUtf8(),
                                                       QStringLiteral("Einträge: 4\r\n").toUtf8());
        // The number is still 5, but the writer puts no zero in front, so only the exact form may
        // pass.
        QTest::newRow("entry count leading zero")
            << replaced(QStringLiteral("Einträge: 5\r\n").toUtf8(),
                        QStringLiteral("Einträge: 05\r\n").toUtf8());
        // "USB0" takes 4 bytes. With a size of 5 the block reaches into its own line end, and with
        // 3 in the next row the last character is left over.
        QTest::newRow("block size too large")
            << replaced("Schnittstelle: 4\r\n", "Schnittstelle: 5\r\n");
        QTest::newRow("block size too small")
            << replaced("Schnittstelle: 4\r\n", "Schnittstelle: 3\r\n");
        QTest::newRow("block size not a number")
            << replaced("Schnittstelle: 4\r\n", "Schnittstelle: vier\r\n");
        // The bad byte takes the place of the B, so the block keeps its 4 bytes and the size still
        // fits; only the UTF-8 is wrong. The literal is split because the 0 would otherwise join
        // the escape.
        QTest::newRow("text no UTF-8") << replaced("USB0", "US\xff"
                                                           "0");
        QTest::newRow("sequence yes and no") << replaced("Ablauf: ja", "Ablauf: jein");
        QTest::newRow("sequence saved state")
            << replaced("Ablaufstand: gespeichert", "Ablaufstand: vielleicht");
        // One millisecond under 80, the time of the first frame, which itself is accepted.
        QTest::newRow("sequence time out of range") << replaced("\r\n80: 1 ", "\r\n79: 1 ");
        // The heading is one the copy does know, just not at this place, so the order of the
        // blocks is checked as well as their names.
        QTest::newRow("blocks out of order") << replaced("Programmzeilen: ", "Dateiname: ");
    }
    void refusesWhatTheWriterNeverWrites()
    {
        QFETCH(QByteArray, bytes);
        const RescueCopy::ReadResult read = RescueCopy::read(bytes);
        QVERIFY(!read.state);
        // The wording is left open, as the rows fail for different reasons, but a refusal must say
        // something.
        QVERIFY(!read.problem.isEmpty());
    }

    // An 8 MiB file of line ends gives 8,388,608 empty entries, 16 MiB in
    // the pattern file's form: the copy keeps everything else.
    void tooLargeLeavesTheEntriesOut()
    {
        RescueState state = fullState();
        state.entries = QStringList(int(PatternFile::LargestLoadedFile), QString());
        const std::optional<QByteArray> bytes = RescueCopy::bytesOf(state, Written);
        QVERIFY(bytes);
        QVERIFY(bytes->size() <= RescueCopy::LargestCopy);
        QVERIFY(bytes->contains(QStringLiteral("\r\nEinträge: ausgelassen\r\n").toUtf8()));
        const RescueCopy::ReadResult read = RescueCopy::read(*bytes);
        QVERIFY2(read.state, qPrintable(read.problem));
        QVERIFY(read.entriesLeftOut);
        // The flag is what tells this empty list from a state that really had no entries.
        QVERIFY(read.state->entries.isEmpty());
        RescueState expected = state;
        // Only the entries may go missing. The digest of the saved ones stays, as do the program
        // lines and the sequence.
        expected.entries.clear();
        QVERIFY(*read.state == expected);

        // Just below the bound the entries stay.
        const qsizetype rest = copyOf(expected).size() + 40;
        // Each empty entry costs the 2 bytes of its line end, so half of the free room is the
        // number that fits. The 40 spare bytes leave space for the longer entry count.
        state.entries = QStringList(int((RescueCopy::LargestCopy - rest) / 2), QString());
        const RescueCopy::ReadResult kept = RescueCopy::read(copyOf(state));
        QVERIFY2(kept.state, qPrintable(kept.problem));
        QVERIFY(!kept.entriesLeftOut);
        QCOMPARE(kept.state->entries.size(), state.entries.size());
    }

    void tooLargeWithoutTheEntriesIsNoCopy()
    {
        RescueState state;
        // The text alone is as large as a whole copy may be, and the headings come on top. Leaving
        // out entries cannot help, so no copy is made.
        state.programLines = QString(int(RescueCopy::LargestCopy), QLatin1Char('x'));
        QVERIFY(!RescueCopy::bytesOf(state, Written));
        QVERIFY(!RescueCopy::read(QByteArray(RescueCopy::LargestCopy + 1, 'x')).state);
    }

    void digestOfTheSavedEntries()
    {
        const QStringList entries = {QStringLiteral(" 1"), QStringLiteral(" 2")};
        // Pins the digest's input: the entries as Latin-1 text, each followed by CR LF, and
        // nothing else.
        QCOMPARE(Rescue::entriesDigest(entries),
                 QCryptographicHash::hash(QByteArray(" 1\r\n 2\r\n"), QCryptographicHash::Sha256));
        QCOMPARE(Rescue::entriesDigest({}),
                 QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256));
        // A fresh state counts as saved with no entries, so its digest is that of the empty list,
        // not an empty value.
        QCOMPARE(RescueState().savedEntriesDigest, Rescue::entriesDigest({}));
        // The entry boundaries count: " 1" " 2" is not " 1 2", nor one more empty entry.
        QVERIFY(Rescue::entriesDigest(entries) != Rescue::entriesDigest({QStringLiteral(" 1 2")}));
        QVERIFY(Rescue::entriesDigest(entries)
                != Rescue::entriesDigest(entries + QStringList{QString()}));
        // The 24 lines a save writes of these entries digest as 24 entries.
        const QStringList saved =
            PatternFile::entriesFromBytes(PatternFile::bytesFromEntries(entries));
        // Two entries are filled up to 24 lines when saved. Digesting the two would not match what
        // the file holds afterwards; the 24 read back give the very bytes of the file.
        QCOMPARE(Rescue::entryBytes(saved), PatternFile::bytesFromEntries(entries));
    }

    void offerWords_data()
    {
        QTest::addColumn<QDateTime>("written");
        QTest::addColumn<QString>("when");
        // The 59 seconds are dropped, not rounded up, so the minute stays 05. The single-digit
        // day, month and hour must come out with their leading zero.
        QTest::newRow("morning") << QDateTime(QDate(2026, 3, 4), QTime(9, 5, 59), Qt::LocalTime)
                                 << QStringLiteral("04.03.2026, 09:05");
        QTest::newRow("evening") << QDateTime(QDate(2026, 12, 25), QTime(21, 59), Qt::LocalTime)
                                 << QStringLiteral("25.12.2026, 21:59");
    }
    // The row's time is local and is turned to UTC before the call, so the expected words hold in
    // whatever time zone the test runs.
    void offerWords()
    {
        QFETCH(QDateTime, written);
        QFETCH(QString, when);
        // A copy says UTC; the question shows local time.
        QCOMPARE(
            RescueOffer::question(written.toUTC()),
            QStringLiteral("Beim letzten Mal wurde das Programm beendet, bevor alles gespeichert "
                           "war. Soll der Stand vom %1 Uhr wiederhergestellt werden?")
                .arg(when));
        QCOMPARE(RescueOffer::title(), QStringLiteral("Mustergenerator"));
        QCOMPARE(RescueOffer::restoreButton(), QStringLiteral("Wiederherstellen"));
        QCOMPARE(RescueOffer::discardButton(), QStringLiteral("Verwerfen"));
    }
};

// The words of the offer are plain strings here, so even these checks need no window and no
// display.
QTEST_GUILESS_MAIN(RescueCopyTest)
#include "tst_rescue_copy.moc"
