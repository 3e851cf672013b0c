// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The port thread's newest-wins slot beside the queued frames: while a
// frame goes out, newer offers replace each other and only the newest goes
// out after it; a queued frame keeps its place and is never replaced.

#include "link/port_thread.h"
#include "recording_port_library.h"

#include <QMap>
#include <QSemaphore>
#include <QTest>

#include <mutex>

namespace {

// A frame of 24 values, all `value`: easy to tell apart in the record.
BoardFrame frameOf(int value)
{
    BoardFrame frame;
    frame.values.fill(std::int16_t(value));
    return frame;
}

// The frames that reached the library, each as its first value, from the
// SENDBYTE calls in the order they were made.
QList<int> framesSent(const RecordingPortLibrary &library)
{
    QList<int> values;
    for (const QString &call : library.calls()) {
        if (call.startsWith(QLatin1String("SENDBYTE ")))
            values << call.mid(9).toInt();
    }
    QList<int> frames;
    for (qsizetype i = 0; i < values.size(); i += 24) {
        const QList<int> frame = values.mid(i, 24);
        // Every frame goes out whole and unmixed.
        if (frame != QList<int>(24, frame.first()))
            return {-1};
        frames << frame.first();
    }
    return frames;
}

} // namespace

class NewestFrameSlotTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheNewestFollowsTheFrameUnderWay_data();
    void onlyTheNewestFollowsTheFrameUnderWay();
    void tellsWhatBecameOfEachOffer_data();
    void tellsWhatBecameOfEachOffer();
};

void NewestFrameSlotTest::onlyTheNewestFollowsTheFrameUnderWay_data()
{
    // What is done while frame 1 is held on its way, in turn: "n" offers
    // frame n, "Tn" queues frame n as the transmit does.
    QTest::addColumn<QString>("whileHeld");
    QTest::addColumn<QList<int>>("sent");

    QTest::newRow("nothing more") << QStringLiteral("") << QList<int>{1};
    QTest::newRow("one offer") << QStringLiteral("2") << QList<int>{1, 2};
    QTest::newRow("a burst of offers") << QStringLiteral("2 3 4 5 6 7 8 9") << QList<int>{1, 9};
    // The queued frame keeps its turn: offers before it go before it, as
    // one, and offers after it after it, as one.
    QTest::newRow("a queued frame between offers")
        << QStringLiteral("2 3 T50 4 5") << QList<int>{1, 3, 50, 5};
    QTest::newRow("queued frames only") << QStringLiteral("T50 T51") << QList<int>{1, 50, 51};
    QTest::newRow("an offer after queued frames")
        << QStringLiteral("T50 2 3") << QList<int>{1, 50, 3};
}

void NewestFrameSlotTest::onlyTheNewestFollowsTheFrameUnderWay()
{
    QFETCH(QString, whileHeld);
    QFETCH(QList<int>, sent);

    auto library = std::make_shared<GatedPortLibrary>();
    {
        PortThread port(library);
        HeldSending held(*library);
        port.offerNewestFrame(frameOf(1));
        // Frame 1 has left the slot and waits for the line.
        QVERIFY(library->sendStarted.tryAcquire(1, 5000));
        for (const QString &step : whileHeld.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step.startsWith(QLatin1Char('T')))
                QVERIFY(port.queueFrame(frameOf(step.mid(1).toInt())));
            else
                port.offerNewestFrame(frameOf(step.toInt()));
        }
        held.letGo();
        // The port thread's end lets everything offered and queued go out.
    }
    QCOMPARE(framesSent(*library), sent);
}

void NewestFrameSlotTest::tellsWhatBecameOfEachOffer_data()
{
    // While frame 1 is held on its way: "n" offers frame n, "W" takes back
    // the offer that waits. Outcomes: S sent, R replaced, W withdrawn.
    QTest::addColumn<QString>("whileHeld");
    QTest::addColumn<QString>("outcomes"); // by frame, in its number's order
    QTest::addColumn<QList<int>>("sent");

    QTest::newRow("nothing more") << QStringLiteral("") << QStringLiteral("1S") << QList<int>{1};
    QTest::newRow("a burst") << QStringLiteral("2 3 4") << QStringLiteral("1S 2R 3R 4S")
                             << QList<int>{1, 4};
    QTest::newRow("withdrawn") << QStringLiteral("2 3 W") << QStringLiteral("1S 2R 3W")
                               << QList<int>{1};
    QTest::newRow("an offer after a withdrawal")
        << QStringLiteral("2 W 3") << QStringLiteral("1S 2W 3S") << QList<int>{1, 3};
    QTest::newRow("nothing to withdraw")
        << QStringLiteral("W") << QStringLiteral("1S") << QList<int>{1};
}

void NewestFrameSlotTest::tellsWhatBecameOfEachOffer()
{
    QFETCH(QString, whileHeld);
    QFETCH(QString, outcomes);
    QFETCH(QList<int>, sent);

    std::mutex mutex;
    QMap<int, QString> told; // frame → its outcomes, in the order told
    const auto tell = [&](int frame) {
        return [&, frame](PortThread::OfferOutcome outcome) {
            const char letter = outcome == PortThread::OfferOutcome::Sent       ? 'S'
                                : outcome == PortThread::OfferOutcome::NotSent  ? 'N'
                                : outcome == PortThread::OfferOutcome::Replaced ? 'R'
                                                                                : 'W';
            const std::lock_guard<std::mutex> lock(mutex);
            told[frame] += QLatin1Char(letter);
        };
    };
    auto library = std::make_shared<GatedPortLibrary>();
    {
        PortThread port(library);
        HeldSending held(*library);
        port.offerNewestFrame(frameOf(1), tell(1));
        QVERIFY(library->sendStarted.tryAcquire(1, 5000));
        for (const QString &step : whileHeld.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("W"))
                port.withdrawNewestFrame();
            else
                port.offerNewestFrame(frameOf(step.toInt()), tell(step.toInt()));
        }
        held.letGo();
    }
    QStringList byFrame;
    for (auto it = told.cbegin(); it != told.cend(); ++it)
        byFrame << QString::number(it.key()) + it.value();
    // Each offer told once, and only once.
    QCOMPARE(byFrame.join(QLatin1Char(' ')), outcomes);
    QCOMPARE(framesSent(*library), sent);
}

QTEST_GUILESS_MAIN(NewestFrameSlotTest)
#include "tst_newest_frame_slot.moc"
