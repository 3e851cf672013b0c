// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The virtual board's decoding of one frame of 24 bytes.

#include "pattern/board_frame.h"

#include <QRandomGenerator>
#include <QTest>

class BenchBoardFrame : public QObject
{
    Q_OBJECT

private slots:
    void decodeOneFrame();
};

void BenchBoardFrame::decodeOneFrame()
{
    // A few different frames, so that no branch is learnt for one alone.
    QRandomGenerator random(19);
    QList<QByteArray> frames;
    for (int i = 0; i < 64; ++i) {
        QByteArray frame(BoardFrameLength, '\0');
        for (char &byte : frame)
            byte = static_cast<char>(random.bounded(256));
        frames << frame;
    }
    int lit = 0;
    qsizetype next = 0;
    QBENCHMARK {
        const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(frames.at(next)));
        next = (next + 1) % frames.size();
        lit += decoded.pattern[0] ? 1 : 0;
    }
    QVERIFY(lit >= 0);
}

QTEST_GUILESS_MAIN(BenchBoardFrame)
#include "bench_board_frame.moc"
