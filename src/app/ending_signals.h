// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Ends the program in order when it is asked to by a signal: SIGTERM
// (logout, shutdown), SIGHUP (its terminal closed) or SIGINT (Ctrl+C).
//
// The first of them reaches the event loop through a pipe and emits
// endRequested(). Nothing may ask a question then: nobody may be there to
// answer it. The program ends its event loop, closes its port the normal
// way and calls endAsSignalled(). A further signal before that, when the
// event loop is busy or the end is stuck, gives back every port left open
// (PortLeftOpen) from inside the handler and ends the process at once.
//
// A signal that the program was started ignoring (nohup, a background job)
// stays ignored. The window and the command-line modes use it alike; one at
// a time.
//
// The virtual board ends with status 0 however it is ended: there, the
// further signal removes the board's link and lock file
// (VirtualBoardLink::removeAllFromSignalHandler) and ends with _exit(0).
class EndingSignals : public QObject
{
    Q_OBJECT

public:
    // What a further signal does when the first has not ended the program.
    enum class Further {
        EndBySignal,         // gives back the ports left open, ends by the signal
        RemoveBoardsExitZero // removes the boards' links, _exit(0)
    };

    // Catches the signals from now on; needs the application object.
    explicit EndingSignals(QObject *parent = nullptr)
        : EndingSignals(Further::EndBySignal, parent)
    {}
    explicit EndingSignals(Further further, QObject *parent = nullptr);
    // Gives the signals back their earlier handling.
    ~EndingSignals() override;
    EndingSignals(const EndingSignals &) = delete;
    EndingSignals &operator=(const EndingSignals &) = delete;

    // Ends the process by the signal that asked it to end, with that
    // signal's own action, so that whoever started the program (a shell, the
    // session) sees how it ended. Call it once everything is closed. Returns
    // at once when no signal came.
    void endAsSignalled();

signals:
    void endRequested(int signalNumber);

private:
    void takeWakeUp();

    std::unique_ptr<QSocketNotifier> m_wakeUp;
};
