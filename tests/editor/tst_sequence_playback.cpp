// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Playing a sequence in the editor's grid: the frames in each mode's order,
// the grid brought back at the end, and a user's change that stops it; on a
// pseudo-terminal, each frame starting on its planned time after a late one.
// How closely the times are kept is the benchmarks' business.

#include "commands/sequence_editor.h"
#include "editor/live_sending.h"
#include "editor/pattern_history.h"
#include "editor/sequence_playback.h"
#include "form1_fixture.h"
#include "pattern/board_frame.h"
#include "pseudo_terminal.h"
#include "sequence/sequence_file.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <QThread>
#include <optional>

#include <atomic>
#include <thread>

using namespace Form1Fixture;
using Action = SequenceWindow::Action;

Q_DECLARE_METATYPE(PlayMode)
Q_DECLARE_METATYPE(std::optional<SequenceWindow::Action>)

namespace {

QList<int> ledsOf(const Pattern &pattern)
{
    QList<int> on;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i])
            on << int(i) + 1;
    }
    return on;
}

} // namespace

class SequencePlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_form.reset(); }

    void showsEveryFrameInTheModesOrder_data();
    void showsEveryFrameInTheModesOrder();
    void stopBringsBackTheGrid();
    void aChangeOfTheUserStopsAndKeepsTheGrid_data();
    void aChangeOfTheUserStopsAndKeepsTheGrid();
    void aChangeOfTheFramesPlaysThemAfresh_data();
    void aChangeOfTheFramesPlaysThemAfresh();
    void removingEveryFrameStopsPlaying();
    void aNewModeAlonePlaysOn();
    void sendsEveryFrameInOrderOnAPseudoTerminal_data();
    void sendsEveryFrameInOrderOnAPseudoTerminal();
    void liveSendingWaitsWhilePlaying();
    void framesAfterAStalledEventLoopStartOnTheirPlannedTimes();
    void thePlayingFrameIsMarkedApartFromTheSelection();
    void theStripKeepsThePlayingFrameInView();

private:
    // Frame k shows LED k + 1 alone, for 80 ms.
    void recordFrames(int count);
    // The LED shown alone in the grid each time a frame is shown.
    QList<int> shownWhile(const std::function<bool(const QList<int> &)> &until);

    std::unique_ptr<Form1> m_form;
    SequenceEditor *m_editor = nullptr;
    SequenceWindow *m_window = nullptr;
};

void SequencePlaybackTest::init()
{
    m_form = shownForm1();
    m_editor = m_form->findChild<SequenceEditor *>();
    m_editor->showWindow();
    m_window = m_editor->existingWindow();
}

void SequencePlaybackTest::recordFrames(int count)
{
    m_window->timeBox()->setValue(80);
    for (int k = 0; k < count; ++k) {
        Pattern pattern{};
        pattern[std::size_t(k)] = true;
        m_form->document().setGrid(pattern);
        m_window->action(Action::Record)->trigger();
    }
}

QList<int> SequencePlaybackTest::shownWhile(const std::function<bool(const QList<int> &)> &until)
{
    QList<int> shown;
    auto connection =
        connect(m_editor->playback(), &SequencePlayback::frameShown, this, [this, &shown] {
            const QList<int> on = ledsOn(*m_form);
            shown << (on.size() == 1 ? on.first() : -1);
        });
    // Checked by the caller: what was shown by then.
    if (!QTest::qWaitFor([&] { return until(shown); }, 20000))
        qWarning("still waiting after 20 s");
    disconnect(connection);
    return shown;
}

void SequencePlaybackTest::showsEveryFrameInTheModesOrder_data()
{
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("Einmal") << PlayMode::Once << QList<int>{1, 2, 3};
    QTest::newRow("Wiederholen") << PlayMode::Repeat << QList<int>{1, 2, 3, 1, 2, 3, 1};
    QTest::newRow("Hin und zurück") << PlayMode::BackAndForth << QList<int>{1, 2, 3, 2, 1, 2, 3, 2};
}

void SequencePlaybackTest::showsEveryFrameInTheModesOrder()
{
    QFETCH(PlayMode, mode);
    QFETCH(QList<int>, expected);
    recordFrames(3);
    m_window->modeBox()->setCurrentIndex(m_window->modeBox()->findData(int(mode)));
    clickLeds(*m_form, {1, 2, 3, 4}); // 1 to 3 were the last frame's 3
    m_form->command(Form1::Command::TakeOver)->click();
    const QStringList list = entries(*m_form);
    const QString lines = m_form->programLines();
    const QList<int> before = ledsOn(*m_form);
    const int steps = m_form->findChild<PatternHistory *>()->undoCount();

    click(m_window->button(Action::Play));
    QCOMPARE(m_window->button(Action::Play)->text(), QStringLiteral("Anhalten"));
    const QList<int> shown = shownWhile([&](const QList<int> &seen) {
        return seen.size() >= expected.size() || !m_editor->playback()->isPlaying();
    });
    QCOMPARE(shown.mid(0, expected.size()), expected);
    if (mode == PlayMode::Once) {
        // The last frame's time waited out, then the grid as before.
        QTRY_VERIFY(!m_editor->playback()->isPlaying());
        QCOMPARE(shown.size(), 3);
    } else {
        QVERIFY(m_editor->playback()->isPlaying());
        m_window->strip()->setFocus();
        QTest::keyClick(m_window, Qt::Key_F5);
        QVERIFY(!m_editor->playback()->isPlaying());
    }
    QCOMPARE(m_window->button(Action::Play)->text(), QStringLiteral("Abspielen"));
    QCOMPARE(ledsOn(*m_form), before);
    // Neither the byte list nor the lines nor the history saw any of it.
    QCOMPARE(entries(*m_form), list);
    QCOMPARE(m_form->programLines(), lines);
    QCOMPARE(m_form->findChild<PatternHistory *>()->undoCount(), steps);
}

void SequencePlaybackTest::stopBringsBackTheGrid()
{
    recordFrames(2);
    m_window->modeBox()->setCurrentIndex(1);
    clickLeds(*m_form, {50});
    const QList<int> before = ledsOn(*m_form);
    m_window->action(Action::Play)->trigger();
    QCOMPARE(shownWhile([](const QList<int> &seen) { return seen.size() >= 3; }).size(), 3);
    m_window->action(Action::Play)->trigger();
    QCOMPARE(ledsOn(*m_form), before);
    // Closing the window stops it as well.
    m_window->action(Action::Play)->trigger();
    QVERIFY(!shownWhile([](const QList<int> &seen) { return !seen.isEmpty(); }).isEmpty());
    m_window->document()->markSaved();
    QVERIFY(m_window->close());
    QVERIFY(!m_editor->playback()->isPlaying());
    QCOMPARE(ledsOn(*m_form), before);
}

void SequencePlaybackTest::aChangeOfTheUserStopsAndKeepsTheGrid_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("click on an LED") << QStringLiteral("led");
    QTest::newRow("grid tool") << QStringLiteral("invert");
    QTest::newRow("take-over") << QStringLiteral("take");
}

void SequencePlaybackTest::aChangeOfTheUserStopsAndKeepsTheGrid()
{
    QFETCH(QString, change);
    recordFrames(3);
    m_window->modeBox()->setCurrentIndex(1);
    m_window->action(Action::Play)->trigger();
    QVERIFY(!shownWhile([](const QList<int> &seen) { return !seen.isEmpty(); }).isEmpty());
    const Pattern playing = m_form->ledStates();
    Pattern expected = playing;
    if (change == QLatin1String("led")) {
        click(m_form->led(100));
        expected[99] = true;
    } else if (change == QLatin1String("invert")) {
        m_form->findChild<QAction *>(QStringLiteral("invertPattern"))->trigger();
        for (bool &on : expected)
            on = !on;
    } else {
        m_form->command(Form1::Command::TakeOver)->click();
    }
    QVERIFY(!m_editor->playback()->isPlaying());
    QCOMPARE(m_form->ledStates(), expected);
    QTest::qWait(200);
    QCOMPARE(m_form->ledStates(), expected);
}

void SequencePlaybackTest::aChangeOfTheFramesPlaysThemAfresh_data()
{
    // An action on the selected frames, or none: a new time for them.
    QTest::addColumn<std::optional<Action>>("action");
    QTest::newRow("Löschen") << std::optional(Action::Remove);
    QTest::newRow("Duplizieren") << std::optional(Action::Duplicate);
    QTest::newRow("Ersetzen") << std::optional(Action::Replace);
    QTest::newRow("Nach links") << std::optional(Action::MoveLeft);
    QTest::newRow("undo in Ablauf") << std::optional(Action::Undo);
    QTest::newRow("a new time") << std::optional<Action>();
}

// The selected frame (the last one recorded) changes while all three play:
// playing goes on with the frames as they now stand, from the first, and
// "Anhalten" still brings back the grid from before playing.
void SequencePlaybackTest::aChangeOfTheFramesPlaysThemAfresh()
{
    QFETCH(std::optional<Action>, action);
    recordFrames(3);
    m_window->modeBox()->setCurrentIndex(1);
    clickLeds(*m_form, {90});
    const QList<int> before = ledsOn(*m_form);
    m_window->action(Action::Play)->trigger();
    QVERIFY(!shownWhile([](const QList<int> &seen) { return seen.size() >= 2; }).isEmpty());
    if (action)
        m_window->action(*action)->trigger();
    else
        m_window->timeBox()->setValue(90);
    QVERIFY(m_editor->playback()->isPlaying());
    // Each frame shown is the frame of the row marked, as the sequence now
    // stands, row after row, twice round.
    const SequenceDocument &sequence = *m_window->document();
    QList<int> rows;
    auto connection = connect(m_editor->playback(), &SequencePlayback::frameShown, this, [&] {
        const int row = m_window->strip()->playingRow();
        rows << row;
        QCOMPARE(m_form->ledStates(), patternOf(sequence.frame(row)));
    });
    QVERIFY(QTest::qWaitFor([&] { return rows.size() >= 2 * sequence.frameCount() + 1; }, 20000));
    disconnect(connection);
    for (qsizetype k = 1; k < rows.size(); ++k)
        QCOMPARE(rows.at(k), (rows.at(k - 1) + 1) % sequence.frameCount());
    m_window->action(Action::Play)->trigger();
    QVERIFY(!m_editor->playback()->isPlaying());
    QCOMPARE(ledsOn(*m_form), before);
}

void SequencePlaybackTest::removingEveryFrameStopsPlaying()
{
    recordFrames(1);
    clickLeds(*m_form, {90});
    const QList<int> before = ledsOn(*m_form);
    m_window->action(Action::Play)->trigger();
    QVERIFY(!shownWhile([](const QList<int> &seen) { return !seen.isEmpty(); }).isEmpty());
    m_window->action(Action::Remove)->trigger();
    QCOMPARE(m_window->document()->frameCount(), 0);
    QVERIFY(!m_editor->playback()->isPlaying());
    QCOMPARE(ledsOn(*m_form), before);
}

void SequencePlaybackTest::aNewModeAlonePlaysOn()
{
    recordFrames(2);
    m_window->modeBox()->setCurrentIndex(1);
    m_window->action(Action::Play)->trigger();
    QVERIFY(!shownWhile([](const QList<int> &seen) { return !seen.isEmpty(); }).isEmpty());
    m_window->modeBox()->setCurrentIndex(2);
    QVERIFY(m_editor->playback()->isPlaying());
    QCOMPARE(shownWhile([](const QList<int> &seen) { return seen.size() >= 2; }).size(), 2);
    m_window->action(Action::Play)->trigger();
}

void SequencePlaybackTest::sendsEveryFrameInOrderOnAPseudoTerminal_data()
{
    showsEveryFrameInTheModesOrder_data();
}

void SequencePlaybackTest::sendsEveryFrameInOrderOnAPseudoTerminal()
{
    QFETCH(PlayMode, mode);
    QFETCH(QList<int>, expected); // the LED of frame k is k
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    typePortText(*m_form, line.devicePath());
    click(m_form->command(Form1::Command::OpenPort));
    // Three frames with bytes as they stand, a high byte above 3 included;
    // times with room for a frame's 73 ms on a busy machine.
    Sequence sequence;
    sequence.mode = mode;
    QList<QByteArray> sent;
    for (int k = 0; k < 3; ++k) {
        SequenceFrame frame;
        frame.timeMs = 250;
        frame.bytes[0] = std::uint8_t(1 << k);
        frame.bytes[23] = std::uint8_t(100 + k);
        sequence.frames << frame;
        QByteArray bytes(24, '\0');
        bytes[0] = char(1 << k);
        bytes[23] = char(100 + k);
        sent << bytes;
    }
    m_window->document()->open({}, sequence);
    m_window->sendToBoardBox()->setChecked(true);
    click(m_window->button(Action::Play));
    QByteArray wanted;
    for (int led : expected)
        wanted += sent.at(led - 1);
    QByteArray received;
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += line.receiveAll(20);
            return received.size() >= wanted.size();
        },
        20000));
    QCOMPARE(received.left(wanted.size()), wanted);
    if (mode == PlayMode::Once) {
        QTRY_VERIFY(!m_editor->playback()->isPlaying());
        QCOMPARE(line.receiveAll(300), QByteArray());
    }
    m_editor->playback()->stop();
    // Unticked, nothing goes out.
    m_window->sendToBoardBox()->setChecked(false);
    line.receiveAll(300);
    click(m_window->button(Action::Play));
    QTest::qWait(400);
    m_editor->playback()->stop();
    QCOMPARE(line.receiveAll(300), QByteArray());
}

void SequencePlaybackTest::liveSendingWaitsWhilePlaying()
{
    PseudoTerminal line;
    typePortText(*m_form, line.devicePath());
    click(m_form->command(Form1::Command::OpenPort));
    recordFrames(2);
    m_window->modeBox()->setCurrentIndex(1);
    clickLeds(*m_form, {1, 2, 3, 4, 50});
    auto *live = m_form->findChild<LiveSending *>();
    QVERIFY(live);
    live->setOn(true);
    QCoreApplication::processEvents();
    QCOMPARE(line.receive(24).size(), 24);
    m_window->action(Action::Play)->trigger();
    QVERIFY(!shownWhile([](const QList<int> &seen) { return seen.size() >= 3; }).isEmpty());
    // The frames shown in the grid did not go out live.
    QCOMPARE(line.receiveAll(100), QByteArray());
    m_window->action(Action::Play)->trigger();
    // The grid as before playing goes out once, live sending is back.
    QCoreApplication::processEvents();
    const QByteArray expected = boardFrame(m_form->ledStates()).bytes();
    QCOMPARE(line.receive(24, 2000), expected);
    QCOMPARE(line.receiveAll(200), QByteArray());
}

// Frame k starts at the sum of the times before it, counted from the start:
// a wake-up that comes late makes the frames due by then follow at once, and
// the ones after them start on their plan again. Planned from the late
// wake-up instead, every later frame would start that much late.
void SequencePlaybackTest::framesAfterAStalledEventLoopStartOnTheirPlannedTimes()
{
    static constexpr int Frames = 12;
    static constexpr qint64 TimeMs = 100;
    static constexpr int StalledAfter = 3; // the event loop stands still after this frame
    static constexpr int StallMs = 200;
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    typePortText(*m_form, line.devicePath());
    click(m_form->command(Form1::Command::OpenPort));
    // Frame k carries k + 1 in its first byte.
    Sequence sequence;
    sequence.mode = PlayMode::Once;
    for (int k = 0; k < Frames; ++k) {
        SequenceFrame frame;
        frame.timeMs = int(TimeMs);
        frame.bytes[0] = std::uint8_t(k + 1);
        sequence.frames << frame;
    }
    m_window->document()->open({}, sequence);
    m_window->sendToBoardBox()->setChecked(true);
    // Half a frame's time after frame 3 has been shown, the window's thread
    // is busy for 200 ms: frame 4, due 50 ms later, wakes up 150 ms late.
    auto stall = connect(
        m_editor->playback(), &SequencePlayback::frameShown, this, [](const SequenceFrame &frame) {
            if (frame.bytes[0] == StalledAfter + 1)
                QTimer::singleShot(int(TimeMs / 2), [] { QThread::msleep(StallMs); });
        });

    // The line is read on a thread of its own, so that the stall of the
    // window's thread does not delay the times of arrival.
    QList<PseudoTerminal::ArrivedFrame> arrived;
    std::atomic<bool> read{false};
    std::thread reader([&] {
        arrived = line.receiveFrames(
            Frames, 24, 20000, [](const QByteArray &bytes) { return bytes.at(0) == char(Frames); });
        read = true;
    });
    click(m_window->button(Action::Play));
    const bool ended = QTest::qWaitFor([&] { return read.load(); }, 25000);
    reader.join();
    disconnect(stall);
    QVERIFY(ended);

    // The frames due during the stall may have been left out by the
    // newest-wins slot (and on a busy machine others); the rest came in
    // order, the last one among them.
    QVERIFY(arrived.size() >= 5);
    QCOMPARE(arrived.constLast().bytes.at(0), char(Frames));
    QList<qint64> latenessMs; // against the plan, counted from the first arrival
    QStringList report;
    const int first = arrived.constFirst().bytes.at(0) - 1;
    for (const PseudoTerminal::ArrivedFrame &frame : arrived) {
        QCOMPARE(frame.bytes.size(), 24);
        const int k = frame.bytes.at(0) - 1;
        const qint64 plannedNs = arrived.constFirst().arrivalNs + (k - first) * TimeMs * 1'000'000;
        latenessMs << (frame.arrivalNs - plannedNs) / 1'000'000;
        report << QStringLiteral("%1: %2 ms").arg(k + 1).arg(latenessMs.constLast());
    }
    const QByteArray text = report.join(QStringLiteral(", ")).toUtf8();
    for (int i = 1; i < arrived.size(); ++i)
        QVERIFY2(arrived.at(i).bytes.at(0) > arrived.at(i - 1).bytes.at(0), text.constData());
    // None before its time (the first arrival may have been late), and
    // of the last four, which the catching up is over for, one at least on
    // time: frames planned from the late wake-up all come 150 ms late.
    for (qint64 lateness : latenessMs)
        QVERIFY2(lateness > -100, text.constData());
    const qint64 leastLateAtTheEnd = *std::min_element(latenessMs.cend() - 4, latenessMs.cend());
    QVERIFY2(leastLateAtTheEnd < 75, text.constData());
}

// While playing, the frame in the grid is marked in the strip; the
// selection stays, and the buttons act on it; stopping removes the mark.
void SequencePlaybackTest::thePlayingFrameIsMarkedApartFromTheSelection()
{
    recordFrames(3);
    m_window->modeBox()->setCurrentIndex(m_window->modeBox()->findData(int(PlayMode::Repeat)));
    m_window->selectRows({1});
    FrameStrip *strip = m_window->strip();
    QCOMPARE(strip->playingRow(), -1);
    const auto markShownAt = [strip](int row) {
        const QImage picture = strip->viewport()->grab().toImage();
        const QRect place = strip->visualRect(strip->model()->index(row, 0));
        return picture.pixelColor(place.left() + 2, place.center().y())
               == FrameStrip::playingMarkColor();
    };
    QVERIFY(!markShownAt(0) && !markShownAt(1) && !markShownAt(2));

    struct Seen
    {
        int led;
        int marked;
        QList<int> selected;
    };
    QList<Seen> seen;
    auto connection = connect(m_editor->playback(), &SequencePlayback::frameShown, this, [&] {
        const QList<int> on = ledsOn(*m_form);
        seen.append(
            {on.size() == 1 ? on.first() : -1, strip->playingRow(), m_window->selectedRows()});
    });
    click(m_window->button(Action::Play));
    QVERIFY(QTest::qWaitFor([&] { return seen.size() >= 4; }, 20000));
    disconnect(connection);
    for (const Seen &one : std::as_const(seen)) {
        // Frame k shows LED k + 1.
        QCOMPARE(one.marked, one.led - 1);
        QCOMPARE(one.selected, QList<int>{1});
    }
    const int marked = strip->playingRow();
    QVERIFY(markShownAt(marked));
    QVERIFY(!markShownAt((marked + 1) % 3));
    QCOMPARE(strip->accessibleDescription(), QStringLiteral("Es spielt Bild %1").arg(marked + 1));

    // "Duplizieren" and "Löschen" act on the selected frame, not the one playing.
    click(m_window->button(Action::Duplicate));
    QCOMPARE(m_window->document()->frameCount(), 4);
    QCOMPARE(patternOf(m_window->document()->frame(2)), patternOf(m_window->document()->frame(1)));
    QCOMPARE(m_window->selectedRows(), QList<int>{2});
    click(m_window->button(Action::Remove));
    click(m_window->button(Action::Remove));
    QCOMPARE(m_window->document()->frameCount(), 2);
    QCOMPARE(ledsOf(patternOf(m_window->document()->frame(0))), QList<int>{1});
    QCOMPARE(ledsOf(patternOf(m_window->document()->frame(1))), QList<int>{2});

    click(m_window->button(Action::Play));
    QVERIFY(!m_editor->playback()->isPlaying());
    QCOMPARE(strip->playingRow(), -1);
    QVERIFY(!markShownAt(0) && !markShownAt(1));
    QVERIFY(strip->accessibleDescription().isEmpty());
}

void SequencePlaybackTest::theStripKeepsThePlayingFrameInView()
{
    recordFrames(40);
    m_window->resize(320, m_window->height());
    m_window->selectRows({0});
    FrameStrip *strip = m_window->strip();
    QVERIFY(!strip->viewport()->rect().intersects(strip->visualRect(strip->model()->index(30, 0))));
    click(m_window->button(Action::Play));
    QVERIFY(QTest::qWaitFor([strip] { return strip->playingRow() >= 30; }, 20000));
    const QRect place = strip->visualRect(strip->model()->index(strip->playingRow(), 0));
    // Wholly in view, but for the cell's last pixel at the edge.
    QVERIFY2(strip->viewport()->rect().intersected(place).width() >= place.width() - 1,
             qPrintable(QStringLiteral("frame at %1..%2, view 0..%3")
                            .arg(place.left())
                            .arg(place.right())
                            .arg(strip->viewport()->width())));
    QCOMPARE(m_window->selectedRows(), QList<int>{0});
    click(m_window->button(Action::Play));
}

QTEST_MAIN(SequencePlaybackTest)
#include "tst_sequence_playback.moc"
