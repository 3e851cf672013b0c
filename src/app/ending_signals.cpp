// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ending_signals.h"

#include "link/port_left_open.h"
#include "link/virtual_board_link.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> Caught{SIGTERM, SIGHUP, SIGINT};

// Shared with the handler: only lock-free atomics and fixed storage.
std::atomic<int> signalsSeen{0};
std::atomic<int> firstSignal{0};
int wakePipe[2] = {-1, -1};
std::array<struct sigaction, Caught.size()> handlingBefore{};
std::atomic<bool> installed{false};
std::atomic<bool> boardsExitZero{false};

// Async-signal-safe: the process ends as if the signal had never been
// caught.
[[noreturn]] void endByDefaultAction(int signalNumber)
{
    struct sigaction plain
    {
    };
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(signalNumber, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::raise(signalNumber); // stays pending while it is blocked
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + signalNumber); // only if the signal was ignored after all
}

void onEndingSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (signalsSeen.fetch_add(1) == 0) {
        firstSignal.store(signalNumber);
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &wake, 1);
        errno = savedErrno;
        return;
    }
    // The event loop has not ended the program: it ends here.
    if (boardsExitZero.load()) {
        VirtualBoardLink::removeAllFromSignalHandler();
        ::_exit(0);
    }
    PortLeftOpen::releaseAll();
    endByDefaultAction(signalNumber);
}

} // namespace

EndingSignals::EndingSignals(Further further, QObject *parent)
    : QObject(parent)
{
    if (installed.exchange(true))
        qFatal("EndingSignals: only one at a time");
    boardsExitZero.store(further == Further::RemoveBoardsExitZero);
    signalsSeen.store(0);
    firstSignal.store(0);
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("EndingSignals: no pipe for the signals");
    m_wakeUp = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
    connect(m_wakeUp.get(), &QSocketNotifier::activated, this, &EndingSignals::takeWakeUp);

    struct sigaction handling
    {
    };
    handling.sa_handler = onEndingSignal;
    // One handler at a time; interrupted system calls carry on.
    sigemptyset(&handling.sa_mask);
    for (int signalNumber : Caught)
        sigaddset(&handling.sa_mask, signalNumber);
    handling.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Caught.size(); ++i) {
        ::sigaction(Caught[i], nullptr, &handlingBefore[i]);
        // Started to ignore it (nohup, a background job): it stays ignored.
        if (handlingBefore[i].sa_handler != SIG_IGN)
            ::sigaction(Caught[i], &handling, nullptr);
    }
}

EndingSignals::~EndingSignals()
{
    for (std::size_t i = 0; i < Caught.size(); ++i)
        ::sigaction(Caught[i], &handlingBefore[i], nullptr);
    m_wakeUp.reset();
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
    installed.store(false);
}

void EndingSignals::endAsSignalled()
{
    const int signalNumber = firstSignal.load();
    if (signalNumber == 0)
        return;
    // Whatever was not closed in order is given back now.
    PortLeftOpen::releaseAll();
    sigset_t caught;
    sigemptyset(&caught);
    for (int number : Caught)
        sigaddset(&caught, number);
    ::pthread_sigmask(SIG_BLOCK, &caught, nullptr);
    endByDefaultAction(signalNumber);
}

void EndingSignals::takeWakeUp()
{
    char wake[16];
    while (::read(wakePipe[0], wake, sizeof wake) > 0) {}
    // Once: a further signal is the handler's.
    m_wakeUp->setEnabled(false);
    emit endRequested(firstSignal.load());
}
