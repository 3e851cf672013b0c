// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The sequence document's own history: bounded as the pattern's is, the
// oldest steps first, and consecutive time changes of the same frames one
// step.

#include "editor/sequence_document.h"

#include <QSignalSpy>
#include <QTest>

namespace {

Sequence framesCounted(int count)
{
    Sequence sequence;
    for (int k = 0; k < count; ++k) {
        SequenceFrame frame;
        frame.bytes[0] = std::uint8_t(k);
        sequence.frames << frame;
    }
    return sequence;
}

} // namespace

class SequenceDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void theOldestStepsGoFirstBeyondTheBound();
    void aStepLargerThanTheBoundKeepsNothingBeforeIt();
    void timeChangesOfTheSameFramesAreOneStep();
};

void SequenceDocumentTest::theOldestStepsGoFirstBeyondTheBound()
{
    // 1,000 frames are about 28 kB a step: a bound of 200 kB keeps a few.
    SequenceDocument document(200 * 1024);
    document.open({}, framesCounted(1000));
    QList<int> selected;
    for (int step = 0; step < 30; ++step)
        selected = document.insertFrame(selected, SequenceFrame{});
    QVERIFY(document.heldBytes() <= 200 * 1024);
    const int kept = document.stepCount();
    QVERIFY2(kept >= 3 && kept < 30, qPrintable(QString::number(kept)));
    // Undo goes back as far as is kept, each step exactly.
    int undone = 0;
    while (document.canUndo()) {
        document.undo();
        ++undone;
    }
    QCOMPARE(undone, kept);
    QCOMPARE(document.frameCount(), 1000 + 30 - kept);
    while (document.canRedo())
        document.redo();
    QCOMPARE(document.frameCount(), 1030);
}

void SequenceDocumentTest::aStepLargerThanTheBoundKeepsNothingBeforeIt()
{
    SequenceDocument document(64 * 1024);
    document.insertFrame({}, SequenceFrame{});
    QVERIFY(document.canUndo());
    document.open({}, framesCounted(5000)); // about 140 kB
    QVERIFY(!document.canUndo());
    QVERIFY(!document.canRedo());
    // The steps after it are kept as ever.
    document.insertFrame({}, SequenceFrame{});
    QVERIFY(!document.canUndo()); // it too is larger than the bound
    SequenceDocument small(64 * 1024);
    small.open({}, framesCounted(10));
    small.insertFrame({}, SequenceFrame{});
    QCOMPARE(small.stepCount(), 2);
}

void SequenceDocumentTest::timeChangesOfTheSameFramesAreOneStep()
{
    SequenceDocument document;
    document.open({}, framesCounted(3));
    const int opened = document.stepCount();
    QSignalSpy selections(&document, &SequenceDocument::selectionWanted);
    document.setTimes({0, 1}, 100);
    document.setTimes({0, 1}, 200);
    document.setTimes({0, 1}, 300);
    QCOMPARE(document.stepCount(), opened + 1);
    // Other frames: a step of their own.
    document.setTimes({2}, 400);
    QCOMPARE(document.stepCount(), opened + 2);
    document.undo();
    document.undo();
    QCOMPARE(document.frame(0).timeMs, SequenceFrame::DefaultTime);
    QCOMPARE(selections.last().first().value<QList<int>>(), (QList<int>{0, 1}));
    // Changed on and set back to where the step began: no step at all,
    // and the step undone before is gone.
    document.redo();
    QVERIFY(document.canRedo());
    document.setTimes({0, 1}, SequenceFrame::DefaultTime);
    QCOMPARE(document.stepCount(), opened);
    QVERIFY(!document.canRedo());
    QVERIFY(!document.isModified());
}

QTEST_GUILESS_MAIN(SequenceDocumentTest)
#include "tst_sequence_document.moc"
