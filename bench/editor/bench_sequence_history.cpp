// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The sequence's undo history at the longest sequence: 9,000 frames opened,
// then 1,000 "Aufnehmen" steps up to 10,000 frames, each a snapshot of
// every frame. With the history's bound and, for comparison, without one,
// each in a document of its own in turn; prints for each the steps kept,
// what the history counts and how much the resident memory grew:
//   bound 64 MiB: 232 steps kept, 64.0 MiB counted, resident +66.1 MiB
//   no bound:     1001 steps kept, 278.1 MiB counted, resident +281.0 MiB
#include "editor/sequence_document.h"
#include "sequence/frame_limit.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// The resident memory now, in MiB, from /proc/self/statm.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024.0 * 1024.0) : -1;
}

void measure(const char *label, qsizetype bound)
{
    const double before = residentMiB();
    {
        SequenceDocument document(bound);
        Sequence opened;
        for (int k = 0; k < FrameLimit::MostFrames - 1000; ++k) {
            SequenceFrame frame;
            frame.bytes[std::size_t(k % 24)] = std::uint8_t(k % 255 + 1);
            opened.frames << frame;
        }
        document.open({}, opened);
        QList<int> selected;
        for (int step = 0; step < 1000; ++step) {
            SequenceFrame frame;
            frame.bytes[0] = std::uint8_t(step);
            selected = document.insertFrame(selected, frame);
        }
        const double after = residentMiB();
        std::printf("%s: %d frames, %d steps kept, %.1f MiB counted, resident +%.1f MiB\n", label,
                    document.frameCount(), document.stepCount(),
                    document.heldBytes() / (1024.0 * 1024.0), after - before);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    measure("bound 64 MiB", SequenceDocument::DefaultMemoryBound);
    measure("no bound    ", qsizetype(1) << 40);
    return 0;
}
