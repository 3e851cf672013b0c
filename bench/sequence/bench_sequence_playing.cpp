// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Playing a sequence on the window with "An Controller senden" ticked and a
// pseudo-terminal as the line, on the real port layer:
// - each frame's first byte at the far end against its planned start (the
//   sum of the times before it), over 200 frames of 100 ms, and the drift
//   of the 200th frame against the first;
// - the window's answer to clicks while a sequence of 10,000 frames plays
//   ("Nach rechts" on the long strip, and choosing a frame, which stops it).
// Run it on an otherwise idle machine; it takes about half a minute.

#include "app/create_form1.h"
#include "commands/sequence_editor.h"
#include "editor/sequence_playback.h"
#include "pseudo_terminal.h"
#include "run_statistics.h"
#include "window/form1.h"
#include "window/frame_strip.h"
#include "window/sequence_model.h"
#include "window/sequence_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <poll.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;
using Action = SequenceWindow::Action;

namespace {

// Reads the far end on a thread of its own and notes when each frame's
// first byte arrived.
class FirstBytes
{
public:
    explicit FirstBytes(int farEnd)
        : m_thread([this, farEnd] { read(farEnd); })
    {}
    ~FirstBytes()
    {
        m_stop = true;
        m_thread.join();
    }
    std::vector<Clock::time_point> arrivals() const
    {
        std::vector<Clock::time_point> copy(m_arrivals.begin(),
                                            m_arrivals.begin() + m_count.load());
        return copy;
    }
    int count() const { return m_count.load(); }

private:
    void read(int farEnd)
    {
        long long bytes = 0;
        char buffer[4096];
        while (!m_stop) {
            pollfd wanted{farEnd, POLLIN, 0};
            if (::poll(&wanted, 1, 20) <= 0)
                continue;
            const Clock::time_point now = Clock::now();
            const ssize_t got = ::read(farEnd, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            // A frame begins with every 24th byte.
            for (ssize_t i = 0; i < got; ++i, ++bytes) {
                if (bytes % 24 == 0 && m_count < int(m_arrivals.size()))
                    m_arrivals[size_t(m_count++)] = now;
            }
        }
    }

    std::array<Clock::time_point, 4096> m_arrivals{};
    std::atomic<int> m_count{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

Sequence framesOf(int count, int timeMs, PlayMode mode)
{
    Sequence sequence;
    sequence.mode = mode;
    for (int k = 0; k < count; ++k) {
        SequenceFrame frame;
        frame.timeMs = timeMs;
        frame.bytes[std::size_t(k % 24)] = std::uint8_t(k % 255 + 1);
        sequence.frames << frame;
    }
    return sequence;
}

} // namespace

class SequencePlayingBench : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_line = std::make_unique<PseudoTerminal>();
        QVERIFY(m_line->isOpen());
        m_form = createForm1();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->portBox()->setText(m_line->devicePath());
        m_form->command(Form1::Command::OpenPort)->click();
        m_editor = m_form->findChild<SequenceEditor *>();
        m_editor->showWindow();
        m_window = m_editor->existingWindow();
        m_window->sendToBoardBox()->setChecked(true);
    }

    void cleanup()
    {
        m_editor->playback()->stop();
        m_window->document()->markSaved();
        m_form.reset();
        m_line.reset();
    }

    void firstBytesAgainstPlannedStarts()
    {
        constexpr int Frames = 200;
        constexpr int TimeMs = 100;
        m_window->document()->open({}, framesOf(Frames, TimeMs, PlayMode::Once));
        FirstBytes firstBytes(m_line->farEndDescriptor());
        // How late the player itself calls each frame, before the port.
        std::vector<double> dueLateMs;
        SequencePlayer &player = m_editor->playback()->player();
        connect(&player, &SequencePlayer::frameDue, this, [&dueLateMs, &player] {
            dueLateMs.push_back(double(player.elapsedNs() - player.plannedStartNs()) / 1e6);
        });
        m_window->action(Action::Play)->trigger();
        // The player's clock started inside the click; both clocks are the
        // system's monotonic one.
        const Clock::time_point started =
            Clock::now() - std::chrono::nanoseconds(m_editor->playback()->player().elapsedNs());
        // A real event loop: QTest::qWait() sleeps between its rounds and
        // would make every timer late.
        QEventLoop untilTheEnd;
        connect(m_editor->playback(), &SequencePlayback::playingChanged, &untilTheEnd,
                [&untilTheEnd](bool playing) {
                    if (!playing)
                        untilTheEnd.quit();
                });
        QTimer::singleShot(Frames * TimeMs + 10000, &untilTheEnd, &QEventLoop::quit);
        untilTheEnd.exec();
        QVERIFY(!m_editor->playback()->isPlaying());
        QTRY_COMPARE(firstBytes.count(), Frames);

        const std::vector<Clock::time_point> arrivals = firstBytes.arrivals();
        std::vector<double> lateMs;
        for (int k = 0; k < Frames; ++k) {
            const Clock::time_point planned = started + std::chrono::milliseconds(k * TimeMs);
            lateMs.push_back(
                std::chrono::duration<double, std::milli>(arrivals[size_t(k)] - planned).count());
        }
        const double p50 = percentile(lateMs, 0.5);
        const double p99 = percentile(lateMs, 0.99);
        const double worst = *std::max_element(lateMs.begin(), lateMs.end());
        const double drift = lateMs.back() - lateMs.front();
        qInfo("first byte after its planned start, %d frames of %d ms: median %.2f ms, "
              "p99 %.2f ms, worst %.2f ms (goal: p99 within 3 ms)",
              Frames, TimeMs, p50, p99, worst);
        qInfo("the player's own call of each frame after its planned start: median %.2f ms, "
              "p99 %.2f ms",
              percentile(dueLateMs, 0.5), percentile(dueLateMs, 0.99));
        qInfo("drift of frame %d against frame 1: %.2f ms (goal: at most 2 ms)", Frames, drift);
    }

    void clicksWhile10000FramesPlay()
    {
        m_window->document()->open({}, framesOf(10000, 80, PlayMode::Repeat));
        // The far end is read, so that the line never stalls.
        FirstBytes firstBytes(m_line->farEndDescriptor());
        std::vector<double> moveMs;
        std::vector<double> chooseMs;
        for (int round = 0; round < 20; ++round) {
            m_window->action(Action::Play)->trigger();
            runEventLoopFor(120);
            QVERIFY(m_editor->playback()->isPlaying());
            m_window->selectRows({5000 + round});
            QElapsedTimer answer;
            answer.start();
            QTest::mouseClick(m_window->button(Action::MoveRight), Qt::LeftButton);
            moveMs.push_back(double(answer.nsecsElapsed()) / 1e6);
            QVERIFY(m_editor->playback()->isPlaying());
            runEventLoopFor(100);
            // Choosing a frame on the strip stops playing and shows it.
            const QRect place = m_window->strip()->visualRect(
                m_window->model()->index(m_window->selectedRows().first() - 1));
            answer.start();
            QTest::mouseClick(m_window->strip()->viewport(), Qt::LeftButton, {}, place.center());
            chooseMs.push_back(double(answer.nsecsElapsed()) / 1e6);
            QVERIFY(!m_editor->playback()->isPlaying());
        }
        qInfo("\"Nach rechts\" while 10,000 frames play: median %.2f ms, worst %.2f ms "
              "(goal: under 50 ms)",
              percentile(moveMs, 0.5), *std::max_element(moveMs.begin(), moveMs.end()));
        qInfo("choosing a frame while 10,000 frames play: median %.2f ms, worst %.2f ms",
              percentile(chooseMs, 0.5), *std::max_element(chooseMs.begin(), chooseMs.end()));
    }

private:
    std::unique_ptr<PseudoTerminal> m_line;
    std::unique_ptr<Form1> m_form;
    SequenceEditor *m_editor = nullptr;
    SequenceWindow *m_window = nullptr;
};

QTEST_MAIN(SequencePlayingBench)
#include "bench_sequence_playing.moc"
