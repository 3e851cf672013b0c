// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes counted into frames of 24, a pause of 20 ms starting a new one,
// and frames shown as text.

#include "board/frame_assembler.h"
#include "board/frame_text.h"
#include "pattern/board_frame.h"

#include "sample_patterns.h"

#include <QTest>

namespace {

// Feeds a fresh FrameAssembler one timed chunk after another and compares the whole frames and the
// number of cut ones with what the row expects; the text form is checked apart, on one pattern.
// Rows give times in milliseconds, and this factor turns them into the nanoseconds handed to
// take(), so 20 ms becomes 20'000'000. The times come from the table and not from a clock, which
// keeps 19 ms and 20 ms exactly apart.
constexpr qint64 Ms = 1'000'000;

// Bytes read together at a time, in milliseconds; NotEmptied when the
// read before left bytes waiting in the line.
struct Chunk
{
    QByteArray bytes;
    qint64 atMs;
    // A row that leaves this out lets the gap before the chunk count as a pause once it is long
    // enough.
    FrameAssembler::Line line = FrameAssembler::Line::FoundEmpty;
};

// `count` bytes numbered from `first`, each 2 ms after the one before
// from `startMs`, as the transmit paces them.
QList<Chunk> paced(int first, int count, qint64 startMs)
{
    QList<Chunk> chunks;
    // Steps of 2 ms stay far below the 20 ms pause: 24 bytes from 0 end at 46 ms.
    for (int i = 0; i < count; ++i)
        chunks << Chunk{QByteArray(1, static_cast<char>(first + i)), startMs + 2 * i};
    return chunks;
}

// Numbers bytes as paced() does, so numbered(0, 24) is the content of paced(0, 24, t) for any
// start time.
QByteArray numbered(int first, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(first + i));
    return bytes;
}

} // namespace

// QFETCH and addColumn need the type known to Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Chunk>)

class FrameAssemblerTest : public QObject
{
    Q_OBJECT

private slots:
    void countsFramesAndCutFrames_data();
    void countsFramesAndCutFrames();
    void frameTextIsRowsOfColumns();
};

void FrameAssemblerTest::countsFramesAndCutFrames_data()
{
    QTest::addColumn<QList<Chunk>>("chunks");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<int>("cutFrames");

    QTest::newRow("one paced frame") << paced(0, 24, 0) << QList<QByteArray>{numbered(0, 24)} << 0;
    QTest::newRow("two frames without a pause between them")
        << paced(0, 48, 0) << QList<QByteArray>{numbered(0, 24), numbered(24, 24)} << 0;
    QTest::newRow("two frames in one chunk")
        << QList<Chunk>{{numbered(0, 48), 0}}
        << QList<QByteArray>{numbered(0, 24), numbered(24, 24)} << 0;
    QTest::newRow("a frame split over chunks")
        << QList<Chunk>{{numbered(0, 10), 0}, {numbered(10, 14), 5}}
        << QList<QByteArray>{numbered(0, 24)} << 0;
    // The 23 bytes end at 44 ms and the next comes at 100 ms. Without that gap of 56 ms, byte 100
    // would be taken as the 24th of the first frame.
    QTest::newRow("a lost byte: 23 bytes, a pause, then a whole frame")
        << paced(0, 23, 0) + paced(100, 24, 100) << QList<QByteArray>{numbered(100, 24)} << 1;
    QTest::newRow("a cut frame: 10 bytes, a pause, then two frames")
        << paced(0, 10, 0) + paced(50, 48, 70)
        << QList<QByteArray>{numbered(50, 24), numbered(74, 24)} << 1;
    // The limit itself counts as a pause: the five bytes are dropped as one cut frame.
    QTest::newRow("a pause of exactly 20 ms starts a new frame")
        << QList<Chunk>{{numbered(0, 5), 0}, {numbered(5, 24), 20}}
        << QList<QByteArray>{numbered(5, 24)} << 1;
    // One millisecond less, and 5 + 19 bytes make one frame.
    QTest::newRow("a pause of 19 ms does not")
        << QList<Chunk>{{numbered(0, 5), 0}, {numbered(5, 19), 19}}
        << QList<QByteArray>{numbered(0, 24)} << 0;
    // After 24 bytes nothing is pending, so the long gap finds no partial frame to count.
    QTest::newRow("a pause between whole frames cuts nothing")
        << paced(0, 24, 0) + paced(24, 24, 1000)
        << QList<QByteArray>{numbered(0, 24), numbered(24, 24)} << 0;
    // The gap is 50 ms, but the bytes may have been waiting since the read before, so 10 + 14
    // still make one frame.
    QTest::newRow("bytes that waited behind a read are no pause")
        << QList<Chunk>{{numbered(0, 10), 0},
                        {numbered(10, 14), 50, FrameAssembler::Line::NotEmptied}}
        << QList<QByteArray>{numbered(0, 24)} << 0;
    // The second chunk joins the first, 15 bytes pending; the third comes 50 ms later on an empty
    // line, so those 15 are cut.
    QTest::newRow("a pause counts again after a read that found the line empty")
        << QList<Chunk>{{numbered(0, 10), 0},
                        {numbered(10, 5), 50, FrameAssembler::Line::NotEmptied},
                        {numbered(50, 24), 100}}
        << QList<QByteArray>{numbered(50, 24)} << 1;
    // The 25th byte, at 48 ms, opens a second frame that the gap up to 200 ms cuts.
    QTest::newRow("a byte too many is cut by the next pause")
        << paced(0, 25, 0) + paced(30, 24, 200)
        << QList<QByteArray>{numbered(0, 24), numbered(30, 24)} << 1;
}

void FrameAssemblerTest::countsFramesAndCutFrames()
{
    QFETCH(QList<Chunk>, chunks);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(int, cutFrames);

    // One assembler serves the whole row, since pending bytes must carry over from chunk to chunk.
    FrameAssembler assembler;
    QList<QByteArray> framesTaken;
    int cutFramesTaken = 0;
    for (const Chunk &chunk : chunks) {
        const FrameAssembler::Taken taken =
            assembler.take(chunk.bytes, chunk.atMs * Ms, chunk.line);
        framesTaken << taken.frames;
        cutFramesTaken += taken.cutFrames;
    }
    QCOMPARE(framesTaken, frames);
    QCOMPARE(cutFramesTaken, cutFrames);
}

void FrameAssemblerTest::frameTextIsRowsOfColumns()
{
    // LED 1 is column 1, row 1; LED 10 column 1, row 10; LED 111 column
    // 12, row 1; LED 55 column 6, row 5.
    const QByteArray text = frameText(patternOf({1, 10, 55, 111}));
    // LED n stands in column (n - 1) / 10 + 1 and row (n - 1) % 10 + 1, so 55 gives column 6, row
    // 5. Ten rows of 12 characters and a newline, then an empty line, make 131 bytes.
    const QByteArray expected = "#..........#\n"
                                "............\n"
                                "............\n"
                                "............\n"
                                ".....#......\n"
                                "............\n"
                                "............\n"
                                "............\n"
                                "............\n"
                                "#...........\n"
                                "\n";
    QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(FrameAssemblerTest)
#include "tst_frame_assembler.moc"
