// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Wall time of the transmit command ("Muster an Controller übertragen")
// over a pseudo-terminal, from the click until the 24 bytes have arrived at
// the far end and the pause after the last one is over, against its floor:
// 24 pauses of 2 ms, 48 ms. The click itself returns at once; the bytes go
// out from the port's own thread.

#include "app/create_form1.h"
#include "link/port_thread.h"
#include "link/serial_port_library.h"
#include "pseudo_terminal.h"
#include "run_statistics.h"
#include "window/form1.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr double FloorMs = 24 * 2.0;

void reportAgainstFloor(const char *what, const std::vector<double> &runs)
{
    if (runs.empty())
        return;
    const double typical = median(runs);
    const auto [fastest, slowest] = std::minmax_element(runs.begin(), runs.end());
    // "msecs" as in QtTest's own results, which scripts/bench picks out.
    qInfo("%s: median %.2f msecs (min %.2f, max %.2f, %zu runs) = %.3f x the %.0f msecs floor",
          what, typical, *fastest, *slowest, runs.size(), typical / FloorMs, FloorMs);
}

} // namespace

class TransmitPatternBench : public QObject
{
    Q_OBJECT

private slots:
    void transmitCommandOverPseudoTerminal();
    void pausesAlone();
    void cleanupTestCase();

private:
    // Every measured run, over all repetitions that -median asks for.
    std::vector<double> m_transmitRuns;
    std::vector<double> m_clickRuns; // until the click returns to the window
    std::vector<double> m_pauseRuns;
};

void TransmitPatternBench::transmitCommandOverPseudoTerminal()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    auto form = createForm1(); // the real serial port layer
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->portBox()->setText(line.devicePath());
    QTest::mouseClick(form->command(Form1::Command::OpenPort), Qt::LeftButton);
    QVERIFY(form->portStatusLabel()->text().endsWith(QString::fromUtf8(" geöffnet.")));

    // A pattern from a take-over: LEDs 1 and 10 of column 1, all of column 12.
    for (int led : {1, 10, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120})
        QTest::mouseClick(form->led(led), Qt::LeftButton);
    QTest::mouseClick(form->command(Form1::Command::TakeOver), Qt::LeftButton);
    QCOMPARE(form->byteList()->rowCount(), 24);

    auto *port = form->findChild<PortThread *>();
    QVERIFY(port);
    QByteArray received;
    QBENCHMARK {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(form->command(Form1::Command::Transmit), Qt::LeftButton);
        m_clickRuns.push_back(clock.nsecsElapsed() / 1e6);
        // The board's side takes the frame, so that the line never fills.
        received = line.receive(24, 1000);
        // Returns once the frame's last pause is over.
        port->runAndWait([](PortLibrary &) {});
        m_transmitRuns.push_back(clock.nsecsElapsed() / 1e6);
    }
    QCOMPARE(received.size(), 24);
    QCOMPARE(received.left(2), QByteArray("\x01\x02"));
}

void TransmitPatternBench::pausesAlone()
{
    SerialPortLibrary port;
    QBENCHMARK {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 24; ++i)
            port.DELAY(2);
        m_pauseRuns.push_back(clock.nsecsElapsed() / 1e6);
    }
}

void TransmitPatternBench::cleanupTestCase()
{
    reportAgainstFloor("transmit command over a pseudo-terminal", m_transmitRuns);
    reportAgainstFloor("24 x DELAY 2 alone", m_pauseRuns);
    reportAgainstFloor("the click alone, until the window goes on", m_clickRuns);
}

QTEST_MAIN(TransmitPatternBench)
#include "bench_transmit_pattern.moc"
