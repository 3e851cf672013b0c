// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the undo history holds on to: a long session of LED clicks, each
// followed by a take-over, so that every step carries a new byte list and
// new program lines. Prints one line:
//   40000 steps: 5000 ms, peak 60.0 MB before, 70.0 MB after (+10.0 MB, 262 bytes a step),
//   history counts 9.0 MB
#include "app/create_form1.h"
#include "editor/pattern_history.h"
#include "peak_memory.h"
#include "window/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto form = createForm1();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return 1;
    QApplication::processEvents();

    const int rounds = 20'000;
    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        QTest::mouseClick(form->led(i % Leds::Count + 1), Qt::LeftButton);
        QTest::mouseClick(form->command(Form1::Command::TakeOver), Qt::LeftButton);
    }
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();
    const double after = peakMegabytes();

    // The session stays below the history's memory bound: every step is kept.
    const auto *history = form->findChild<PatternHistory *>();
    const int steps = history ? history->undoCount() : 0;
    if (steps != 2 * rounds)
        return 1;
    std::printf(
        "%d steps: %lld ms, peak %.1f MB before, %.1f MB after (+%.1f MB, %.0f bytes a step), "
        "history counts %.1f MB\n",
        steps, static_cast<long long>(ms), before, after, after - before,
        (after - before) * 1024 * 1024 / steps, history->heldBytes() / (1024.0 * 1024.0));
    return 0;
}
