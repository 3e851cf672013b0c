// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading and saving a sequence file of 10,000 frames, the most a file
// holds, with values of every length.

#include "sequence/sequence_file.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Builds one sequence of the greatest length in memory, saves it to a temporary folder, then times
// reading that file back and writing it again. Qt Test runs the setup slot before the others, and
// both benchmarks rely on the path and the sequence it leaves in the members.
class SequenceFileBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The fixed seed gives the same frames in each run, so timings can be compared.
        QRandomGenerator random(10000);
        for (int k = 0; k < SequenceFile::MostFrames; ++k) {
            SequenceFrame frame;
            // bounded() leaves out its upper limit; the + 1 lets LongestTime itself occur.
            frame.timeMs =
                random.bounded(SequenceFrame::ShortestTime, SequenceFrame::LongestTime + 1);
            for (auto &value : frame.bytes)
                value = std::uint8_t(random.bounded(256));
            m_sequence.frames << frame;
        }
        m_path = m_folder.filePath(QStringLiteral("gross.LEDA"));
        QVERIFY(!SequenceFile::save(m_path, m_sequence));
        qInfo("file of %d frames: %lld bytes", SequenceFile::MostFrames, QFile(m_path).size());
    }

    void load10000Frames()
    {
        SequenceFile::ReadResult read;
        QBENCHMARK {
            read = SequenceFile::load(QFile::encodeName(m_path));
        }
        QVERIFY(read.sequence);
        QCOMPARE(read.sequence->frames.size(), SequenceFile::MostFrames);
    }

    void save10000Frames()
    {
        QBENCHMARK {
            QVERIFY(!SequenceFile::save(m_path, m_sequence));
        }
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
    Sequence m_sequence;
};

QTEST_GUILESS_MAIN(SequenceFileBench)
#include "bench_sequence_file.moc"
