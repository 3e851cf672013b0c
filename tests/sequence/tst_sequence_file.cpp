// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The sequence file: what the writer writes reads back the same, and every
// deviation from it is refused with a message naming its line.

#include "as_ordinary_user.h"
#include "files/file_kind.h"
#include "sequence/sequence_file.h"
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// Checks the text form of a sequence in both directions, its limits, and how saving and loading
// treat the disk. The tests on bytes put files together from the header and the line of zeros
// below, and expect from read() either a sequence or a line number with a message. The disk tests
// rely on save() returning a reason when it fails and nothing when it succeeds, and compare the
// file before and after a refused save.
const QByteArray Header = "Mustergenerator-Ablauf 1\r\n";
// Single blanks and no blank at the end: the malformed rows cut and replace characters at fixed
// positions of this text, so its spacing matters.
const QByteArray ZeroValues = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

// The content depends only on the generator passed in, so a caller with a fixed seed gets the same
// sequence in each run and a failure can be repeated.
Sequence randomSequence(QRandomGenerator &random, int frameCount)
{
    Sequence sequence;
    // bounded(3) gives 0, 1 or 2, so the cast relies on the modes being numbered from 0 without a
    // gap. A fourth mode would not be drawn until the bound is raised.
    sequence.mode = PlayMode(random.bounded(3));
    for (int i = 0; i < frameCount; ++i) {
        SequenceFrame frame;
        // The upper bound of bounded() is exclusive; the + 1 lets the longest time occur too.
        frame.timeMs = random.bounded(SequenceFrame::ShortestTime, SequenceFrame::LongestTime + 1);
        for (auto &value : frame.bytes) {
            // Mostly the edges, where digits and ranges go wrong.
            const int pick = random.bounded(4);
            // Of the four picks one gives 0, one gives 255 and two draw from the full range, so
            // about half of the values are edges.
            value = std::uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : random.bounded(256));
        }
        sequence.frames << frame;
    }
    return sequence;
}

} // namespace

class TestSequenceFile : public QObject
{
    Q_OBJECT

private slots:
    // Compares with literal bytes. A round trip alone would not notice if writer and reader
    // changed the format together.
    void writesTheDocumentedLines()
    {
        Sequence sequence;
        sequence.mode = PlayMode::BackAndForth;
        SequenceFrame frame;
        frame.bytes[0] = 1;
        frame.bytes[1] = 2;
        // The list takes a copy, so the changes that follow reach only the second frame; the first
        // keeps its default time, written as 500.
        sequence.frames << frame;
        frame.timeMs = 80;
        frame.bytes[23] = 255;
        sequence.frames << frame;
        // The mode's name is split after \xBC because a hex escape takes in all hex digits that
        // follow, and the c of "ck" is one.
        QCOMPARE(SequenceFile::bytesOf(sequence),
                 Header
                     + QByteArray("Modus: Hin und zur\xC3\xBC"
                                  "ck\r\n")
                     + "500: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                     + "80: 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 255\r\n");
    }

    void generatedSequencesComeBackUnchanged()
    {
        QRandomGenerator random(20);
        // One generator serves all sizes, so the contents differ from one size to the next, from a
        // single frame up to the most the file may hold.
        for (int frameCount : {1, 2, 7, 300, SequenceFile::MostFrames}) {
            const Sequence sequence = randomSequence(random, frameCount);
            const QByteArray bytes = SequenceFile::bytesOf(sequence);
            const SequenceFile::ReadResult read = SequenceFile::read(bytes);
            QVERIFY2(read.sequence, qPrintable(read.message));
            QCOMPARE(*read.sequence, sequence);
            // Written with the longest values, the largest file still fits.
            QVERIFY(bytes.size() <= SequenceFile::LargestFile);
        }
    }

    void toleratedLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A time of 500 and nothing but zeros is what a default SequenceFrame holds, which is how
        // toleratedLineEnds() can compare each row with one.
        const QByteArray frame = "500: " + ZeroValues;
        QTest::newRow("LF") << "Mustergenerator-Ablauf 1\nModus: Einmal\n" + frame + "\n";
        QTest::newRow("no last line end") << Header + "Modus: Einmal\r\n" + frame;
        // Exactly one empty line is tolerated; malformed_data() has the row with two, which is
        // refused.
        QTest::newRow("one empty line at the end")
            << Header + "Modus: Einmal\r\n" + frame + "\r\n\r\n";
        QTest::newRow("byte-order mark")
            << "\xEF\xBB\xBF" + Header + "Modus: Einmal\r\n" + frame + "\r\n";
    }
    void toleratedLineEnds()
    {
        QFETCH(QByteArray, bytes);
        const SequenceFile::ReadResult read = SequenceFile::read(bytes);
        // A failed check leaves the function here, so the lines below never dereference an empty
        // optional.
        QVERIFY2(read.sequence, qPrintable(read.message));
        QCOMPARE(read.sequence->frames.size(), 1);
        QCOMPARE(read.sequence->frames.first(), SequenceFrame());
        // The check by first line has to accept what the reader accepts, or a readable file would
        // not be recognised as a sequence.
        QVERIFY(FileKind::startsAsSequence(bytes));
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        const QByteArray mode = "Modus: Einmal\r\n";
        const auto frameLine = [](const QByteArray &time, const QByteArray &values) {
            return time + ": " + values + "\r\n";
        };
        const QByteArray good = frameLine("500", ZeroValues);
        QByteArray values23 = ZeroValues;
        // Takes off the last blank together with the last zero, so that only the count is wrong
        // and no trailing blank is left.
        values23.chop(2);
        QTest::newRow("no header") << mode + good << 1;
        QTest::newRow("other version") << "Mustergenerator-Ablauf 2\r\n" + mode + good << 1;
        QTest::newRow("header with blank") << "Mustergenerator-Ablauf 1 \r\n" + mode + good << 1;
        QTest::newRow("empty file") << QByteArray() << 1;
        // Files that are nearly sequences: taken for sequences by their
        // name or first line, and refused.
        QTest::newRow("CR alone as every line end")
            << "Mustergenerator-Ablauf 1\rModus: Einmal\r500: " + ZeroValues + "\r" << 1;
        QTest::newRow("two byte-order marks")
            << "\xEF\xBB\xBF\xEF\xBB\xBF" + Header + mode + good << 1;
        // The length is given because the literal would otherwise end at its NUL: 24 characters of
        // header, the NUL, CR and LF make 27.
        QTest::newRow("NUL after the header")
            << QByteArray("Mustergenerator-Ablauf 1\0\r\n", 27) + mode + good << 1;
        // Each UTF-16 unit takes two bytes, hence the doubled size. The bytes are copied while the
        // text they come from still exists.
        QTest::newRow("UTF-16") << [&] {
            const QString text = QString::fromLatin1(Header + mode + good);
            return QByteArray("\xFF\xFE")
                   + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        }() << 1;
        QTest::newRow("header only") << Header << 2;
        QTest::newRow("unknown mode") << Header + "Modus: Zweimal\r\n" + good << 2;
        // In Latin-1 the ü is the single byte FC, which is not valid UTF-8, while the writer puts
        // out C3 BC.
        QTest::newRow("mode in Latin-1") << Header
                                                + "Modus: Hin und zur\xFC"
                                                  "ck\r\n"
                                                + good
                                         << 2;
        // Written back, the mark would be gone: the file would not be
        // what was read.
        QTest::newRow("byte-order mark before the mode") << Header
                                                                + "Modus: \xEF\xBB\xBF"
                                                                  "Einmal\r\n"
                                                                + good
                                                         << 2;
        QTest::newRow("mode without blank") << Header + "Modus:Einmal\r\n" + good << 2;
        QTest::newRow("no frame") << Header + mode << 3;
        // The times here are literals and not derived from ShortestTime and LongestTime, so a
        // change of those constants that lets 79 or 60001 through is noticed.
        QTest::newRow("time too short") << Header + mode + frameLine("79", ZeroValues) << 3;
        QTest::newRow("time too long") << Header + mode + frameLine("60001", ZeroValues) << 3;
        // This number does not fit into 32 bits, whose signed maximum is 2147483647, so the
        // conversion itself must not wrap round unnoticed.
        QTest::newRow("time overflowing")
            << Header + mode + frameLine("99999999999", ZeroValues) << 3;
        QTest::newRow("time with leading zero")
            << Header + mode + frameLine("0500", ZeroValues) << 3;
        QTest::newRow("time with sign") << Header + mode + frameLine("+500", ZeroValues) << 3;
        QTest::newRow("value too large")
            << Header + mode + good + frameLine("500", "256" + ZeroValues.mid(1)) << 4;
        QTest::newRow("value with sign")
            << Header + mode + frameLine("500", "-1" + ZeroValues.mid(1)) << 3;
        QTest::newRow("value with leading zero")
            << Header + mode + frameLine("500", "01" + ZeroValues.mid(1)) << 3;
        QTest::newRow("23 values") << Header + mode + frameLine("500", values23) << 3;
        QTest::newRow("25 values") << Header + mode + frameLine("500", ZeroValues + " 0") << 3;
        // mid(3) drops "0 0" and the same two values return with two blanks between them, so the
        // doubled blank is the only deviation.
        QTest::newRow("two blanks")
            << Header + mode + frameLine("500", "0  0" + ZeroValues.mid(3)) << 3;
        QTest::newRow("trailing blank") << Header + mode + frameLine("500", ZeroValues + " ") << 3;
        QTest::newRow("no blank after colon") << Header + mode + "500:" + ZeroValues + "\r\n" << 3;
        QTest::newRow("fraction") << Header + mode + frameLine("500.5", ZeroValues) << 3;
        QTest::newRow("empty line between frames") << Header + mode + good + "\r\n" + good << 4;
        QTest::newRow("two empty lines at the end") << Header + mode + good + "\r\n\r\n" << 4;
        QTest::newRow("lone CR as line end") << Header + mode + good.chopped(2) + "\r" + good << 3;
        QByteArray tooMany = Header + mode;
        for (int i = 0; i <= SequenceFile::MostFrames; ++i)
            tooMany += good;
        // Frame n stands on line n + 2. The first one too many is frame MostFrames + 1, so line
        // MostFrames + 3 is named. At 54 bytes a frame the file has about 540 kB, so it is refused
        // for its frames and not for its size.
        QTest::newRow("10,001 frames") << tooMany << SequenceFile::MostFrames + 3;
        QTest::newRow("larger than 1 MiB")
            << Header + mode + good + QByteArray(SequenceFile::LargestFile, '\n') << 1;
    }
    void malformed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        const SequenceFile::ReadResult read = SequenceFile::read(bytes);
        QVERIFY(!read.sequence);
        QCOMPARE(read.line, line);
        QVERIFY2(read.message.startsWith(QStringLiteral("Zeile %1: ").arg(line)),
                 qPrintable(read.message));
        // For a line number of one digit the prefix alone has 9 characters, so this asks for some
        // words after it.
        QVERIFY(read.message.size() > 12);
    }

    void savesAndLoadsThroughTheDisk()
    {
        QTemporaryDir dir;
        QRandomGenerator random(7);
        const Sequence sequence = randomSequence(random, 50);
        const QString path = dir.filePath(QStringLiteral("a.LEDA"));
        // save() returns the reason for a failure, so an empty result means the file was written.
        // The other saves in these tests are read the same way.
        QVERIFY(!SequenceFile::save(path, sequence));
        QVERIFY(FileKind::isSequenceFile(QFile::encodeName(path)));
        const SequenceFile::ReadResult loaded = SequenceFile::load(QFile::encodeName(path));
        QVERIFY2(loaded.sequence, qPrintable(loaded.message));
        QCOMPARE(*loaded.sequence, sequence);
    }

    // /dev/zero never comes to an end, so a load that read it until its end would not return. A
    // folder and a device must both be turned away before that.
    void refusesWhatIsNoRegularFile()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(!FileKind::isSequenceFile(folder));
        const SequenceFile::ReadResult read = SequenceFile::load(folder);
        QVERIFY(!read.sequence);
        QVERIFY(!read.message.isEmpty());
        // A device is neither read nor replaced.
        QVERIFY(!SequenceFile::load("/dev/zero").sequence);
        // Holds one valid frame, so that the save below is not refused for having none.
        Sequence one;
        one.frames << SequenceFrame();
        QVERIFY(SequenceFile::save(QStringLiteral("/dev/null"), one));
    }

    // The most frames a sequence holds, each of the longest line there is,
    // save into a file that opens again as it was; one frame more, or none,
    // is never written.
    void theLargestSequenceSavesAndOpensAgain()
    {
        QTemporaryDir dir;
        Sequence largest;
        largest.mode = PlayMode::BackAndForth;
        SequenceFrame longest;
        longest.timeMs = SequenceFrame::LongestTime;
        longest.bytes.fill(255);
        for (int i = 0; i < FrameLimit::MostFrames; ++i)
            largest.frames << longest;
        const QString path = dir.filePath(QStringLiteral("gross.LEDA"));
        const auto why = SequenceFile::save(path, largest);
        QVERIFY2(!why, qPrintable(why.value_or(QString())));
        // With a time of five digits a line takes 7 bytes up to its first value, 72 for the
        // digits, 23 for the blanks and 2 for the line end: 104. 10,000 of them and the two lines
        // before them make 1,040,050 bytes, below the 1,048,576 of 1 MiB.
        QVERIFY(QFileInfo(path).size() <= SequenceFile::LargestFile);
        const SequenceFile::ReadResult opened = SequenceFile::load(QFile::encodeName(path));
        QVERIFY2(opened.sequence, qPrintable(opened.message));
        QCOMPARE(*opened.sequence, largest);

        // Reading inside a lambda closes the file again before the saves below. If it could not be
        // opened, the empty result would fail the comparison at the end.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        Sequence tooLarge = largest;
        tooLarge.frames << longest;
        QVERIFY(SequenceFile::save(path, tooLarge));
        // A sequence without frames is refused on writing because the reader refuses such a file
        // too, as the "no frame" row of malformed_data() shows.
        QVERIFY(SequenceFile::save(path, Sequence{}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Both refusals must come before the existing file is touched, so its bytes are compared
        // and not just its size.
        QCOMPARE(file.readAll(), before);
    }

    // The numbers are literals, so a changed limit shows up here. The limit itself is allowed:
    // 9999 + 1 passes, while 9999 + 2 is refused as a whole instead of taking the one that fits.
    void theLimitRefusesAsAWholeAndNamesItself_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("adding");
        QTest::addColumn<bool>("refused");
        QTest::newRow("up to the limit") << 9999 << 1 << false;
        QTest::newRow("from none to the limit") << 0 << 10000 << false;
        QTest::newRow("one beyond") << 10000 << 1 << true;
        QTest::newRow("a duplicate of all") << 10000 << 10000 << true;
        QTest::newRow("two where one fits") << 9999 << 2 << true;
        QTest::newRow("too many files at once") << 0 << 10001 << true;
        QTest::newRow("nothing added") << 10000 << 0 << false;
    }
    void theLimitRefusesAsAWholeAndNamesItself()
    {
        QFETCH(int, present);
        QFETCH(int, adding);
        QFETCH(bool, refused);
        const std::optional<QString> why = FrameLimit::refusal(present, adding);
        QCOMPARE(bool(why), refused);
        if (why) {
            QVERIFY2(why->contains(QStringLiteral("höchstens 10.000 Bilder")), qPrintable(*why));
            // The message must also give the total that would result, grouped the German way: 9999
            // + 2 appears as 10.001.
            QVERIFY2(why->contains(QLocale(QLocale::German).toString(present + adding)),
                     qPrintable(*why));
        }
    }

    // Covers the size limit on the way through load(), where malformed() hands the bytes straight
    // to read().
    void refusesAFileLargerThanOneMebibyte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.LEDA"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Header + "Modus: Einmal\r\n" + QByteArray(SequenceFile::LargestFile, '\n'));
        // Closing writes out what is still buffered, so that load() finds the file at its full
        // size.
        file.close();
        const SequenceFile::ReadResult read = SequenceFile::load(QFile::encodeName(path));
        QVERIFY(!read.sequence);
        QVERIFY2(read.message.contains(QStringLiteral("1 MiB")), qPrintable(read.message));
    }

    // A folder that takes no new file: the save cannot put a complete new
    // file beside the old one, and does not write into the old one either.
    void aFailedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.LEDA"));
        Sequence old;
        old.frames << SequenceFrame();
        QVERIFY(!SequenceFile::save(path, old));
        // Has to happen before the guard exists, since giving files away needs the superuser.
        // Afterwards the owner's bits set below apply to the user the process then acts as.
        QVERIFY(AsOrdinaryUser::handOver(dir.path()));
        // Reading and entering stay allowed, so the old file can still be reached; what is missing
        // is the right to create a file in the folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        Sequence fresh = old;
        fresh.frames << SequenceFrame();
        std::optional<QString> why;
        {
            // The block keeps the guard to this one save. Its end brings the former user back
            // before the permissions are restored and the results are checked.
            const AsOrdinaryUser user;
            if (!user.holds())
                QSKIP("permissions do not hold for this user");
            why = SequenceFile::save(path, fresh);
        }
        // Restored before the checks, because a failing check leaves the function at once and the
        // temporary folder could then not be emptied by an ordinary user.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(why);
        QCOMPARE(*SequenceFile::load(QFile::encodeName(path)).sequence, old);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.LEDA")});
        // Told in the program's words, with the system's reason below.
        QVERIFY2(
            why->startsWith(
                QStringLiteral("Im Ordner „%1“ darf nicht geschrieben werden").arg(dir.path()))
                && why->endsWith(QStringLiteral("Meldung des Systems: ") + qt_error_string(EACCES)),
            qPrintable(*why));
    }

    // On a full disk the new file cannot be written whole: the old one
    // stays as it was, and nothing is left beside it. Written in place, the
    // old file would be emptied before the disk ran out. The disk holds
    // 64 KiB: filled to the last byte, or left with room, but less than a
    // sequence of 2,000 frames needs, so that one large write runs out.
    void aSaveOnAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("frames");
        QTest::newRow("a filled disk, 300 frames") << true << 300;
        QTest::newRow("room for less than 2,000 frames") << false << 2000;
    }

    void aSaveOnAFullDiskKeepsTheOldFile()
    {
        QFETCH(bool, filled);
        QFETCH(int, frames);
#ifndef Q_OS_LINUX
        QSKIP("the full disk is a tmpfs, on Linux only");
#else
        QTemporaryDir dir;
        const QString diskFolder = dir.filePath(QStringLiteral("voll"));
        // Declared after the temporary folder it lies in, so it is destroyed first, before that
        // folder is removed.
        const SmallDisk disk(diskFolder);
        if (!disk.isMounted())
            QSKIP("a tmpfs cannot be mounted here (needs the superuser)");
        const QString path = diskFolder + QStringLiteral("/a.LEDA");
        Sequence old;
        old.frames << SequenceFrame();
        QVERIFY(!SequenceFile::save(path, old));
        // In the row that leaves room, fill() is not called at all. The old file is saved before
        // this, while there is still space for it.
        QVERIFY(!filled || disk.fill());
        // Listed after the filling, so that a file the filling may leave there counts as present
        // before and after.
        const QStringList filesBefore =
            QDir(diskFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

        // 300 frames are about 24 kB: more than the old file's page would
        // give back.
        QRandomGenerator random(3);
        // Whatever values are drawn, a frame line takes at least 53 bytes: 4 for a time of two
        // digits with colon and blank, 47 for the values, 2 for the line end. 2,000 frames thus
        // need at least 106,000 bytes, more than the 65,536 of the whole disk.
        const std::optional<QString> why = SequenceFile::save(path, randomSequence(random, frames));
        QVERIFY(why);
        QCOMPARE(QDir(diskFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
        // The unchanged list of names does not show that the content survived, so the old file is
        // also read back and compared.
        const SequenceFile::ReadResult kept = SequenceFile::load(QFile::encodeName(path));
        QVERIFY2(kept.sequence, qPrintable(kept.message));
        QCOMPARE(*kept.sequence, old);
        QVERIFY2(
            why->startsWith(QStringLiteral("Die Datei konnte nicht vollständig geschrieben "
                                           "werden (ist der Datenträger voll?)."))
                && why->endsWith(QStringLiteral("Meldung des Systems: ") + qt_error_string(ENOSPC)),
            qPrintable(*why));
#endif
    }

    // The extension is recognised in small letters too, and the path is then kept as typed. A
    // different extension is not replaced but added to, so lauf.LED becomes lauf.LED.LEDA.
    void savePathAppendsTheExtension()
    {
        QCOMPARE(SequenceFile::savePath(QStringLiteral("/a/lauf")), QStringLiteral("/a/lauf.LEDA"));
        QCOMPARE(SequenceFile::savePath(QStringLiteral("/a/lauf.leda")),
                 QStringLiteral("/a/lauf.leda"));
        QCOMPARE(SequenceFile::savePath(QStringLiteral("/a/lauf.LED")),
                 QStringLiteral("/a/lauf.LED.LEDA"));
    }
};

QTEST_GUILESS_MAIN(TestSequenceFile)
#include "tst_sequence_file.moc"
