// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Live sending over a pseudo-terminal, on the window with the real port
// layer: from a click on an LED until the grid's 24 bytes have arrived at
// the far end, against the floor of 24 pauses of 2 ms; a 2-second drag
// over 30 LEDs, whose frames must not pile up (newest wins); and the CPU
// time of an idle window with live sending on and a port open.

#include "app/create_form1.h"
#include "editor/live_sending.h"
#include "pattern/board_frame.h"
#include "pseudo_terminal.h"
#include "run_statistics.h"
#include "window/form1.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr double FloorMs = 24 * 2.0;

double cpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

QByteArray gridBytes(const Form1 &form)
{
    return boardFrame(form.ledStates()).bytes();
}

} // namespace

class LiveSendingBench : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changeToLastByte();
    void twoSecondDrag();
    void idleWithLiveOn();

private:
    std::unique_ptr<PseudoTerminal> m_line;
    std::unique_ptr<Form1> m_form;
    double m_frameMs = 0; // a frame's time, from changeToLastByte
};

void LiveSendingBench::init()
{
    m_line = std::make_unique<PseudoTerminal>();
    QVERIFY(m_line->isOpen());
    m_form = createForm1(); // the real serial port layer
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->portBox()->setText(m_line->devicePath());
    QTest::mouseClick(m_form->command(Form1::Command::OpenPort), Qt::LeftButton);
    QVERIFY(m_form->portStatusLabel()->text().endsWith(QString::fromUtf8(" geöffnet.")));
    auto *live = m_form->findChild<LiveSending *>();
    QVERIFY(live);
    live->setOn(true);
    QCOMPARE(m_line->receive(24).size(), 24);
}

void LiveSendingBench::cleanup()
{
    m_form.reset();
    m_line.reset();
}

void LiveSendingBench::changeToLastByte()
{
    std::vector<double> runs;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(m_form->led(1 + run % 120), Qt::LeftButton);
        QCoreApplication::processEvents(); // the window's event loop sends the change
        const QByteArray received = m_line->receive(24);
        runs.push_back(double(clock.nsecsElapsed()) / 1e6);
        QCOMPARE(received, gridBytes(*m_form));
    }
    m_frameMs = median(runs);
    const auto [fastest, slowest] = std::minmax_element(runs.begin(), runs.end());
    qInfo("change to last byte at the far end: median %.2f msecs (min %.2f, max %.2f, %zu runs)"
          " = %.3f x the %.0f msecs floor (goal <= 1.1 x)",
          m_frameMs, *fastest, *slowest, runs.size(), m_frameMs / FloorMs, FloorMs);
}

void LiveSendingBench::twoSecondDrag()
{
    if (m_frameMs == 0)
        m_frameMs = FloorMs;
    // 30 LEDs in a snake through columns 1 to 3, one every 2000/30 ms.
    QList<int> path;
    for (int led = 1; led <= 30; ++led)
        path << led;
    QWindow *window = m_form->windowHandle();
    const auto centre = [this](int led) { return m_form->led(led)->geometry().center(); };
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(window, Qt::LeftButton, {}, centre(path.first()));
    for (int i = 1; i < path.size(); ++i) {
        const qint64 due = 2000 * i / (path.size() - 1);
        QTest::qWait(int(std::max<qint64>(0, due - clock.elapsed())));
        QTest::mouseMove(window, centre(path.at(i)));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre(path.last()));
    const double dragMs = double(clock.elapsed());
    QCoreApplication::processEvents();
    const QByteArray received = m_line->receiveAll(500);

    QCOMPARE(received.size() % 24, 0);
    const qsizetype frames = received.size() / 24;
    const double bound = dragMs / m_frameMs + 1;
    QCOMPARE(received.right(24), gridBytes(*m_form));
    qInfo("2-second drag over 30 LEDs (%.0f msecs): %lld frames sent, bound %.1f (drag / one "
          "frame's %.1f msecs + 1), last frame equals the grid",
          dragMs, qlonglong(frames), bound, m_frameMs);
}

void LiveSendingBench::idleWithLiveOn()
{
    QTest::qWait(200);
    const double before = cpuMs();
    QElapsedTimer clock;
    clock.start();
    // A plain event loop: QTest::qWait would wake every few milliseconds.
    QEventLoop idle;
    QTimer::singleShot(5000, &idle, &QEventLoop::quit);
    idle.exec();
    const double used = cpuMs() - before;
    qInfo("idle window with live sending on and a port open: %.2f msecs of CPU in %lld msecs", used,
          qlonglong(clock.elapsed()));
    QCOMPARE(m_line->receiveAll(50), QByteArray()); // nothing sent while idle
}

QTEST_MAIN(LiveSendingBench)
#include "bench_live_sending.moc"
