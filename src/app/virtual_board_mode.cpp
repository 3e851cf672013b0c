// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/virtual_board_mode.h"

#include "app/ending_signals.h"
#include "app/program_start.h"
#include "app/qt_arguments.h"
#include "board/virtual_board.h"
#include "board/virtual_board_window.h"

#include <QApplication>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <memory>

int runVirtualBoardMode(int argc, char *argv[], bool printFrames)
{
    // A reader of stdout that goes away shows as EPIPE, and the board ends
    // in order, its link removed.
    std::signal(SIGPIPE, SIG_IGN);

    QtArguments qtArguments(argc, argv);
    // Printing needs no display.
    std::unique_ptr<QCoreApplication> app;
    if (printFrames) {
        app = std::make_unique<QCoreApplication>(qtArguments.argc(), qtArguments.argv());
    } else {
        app = std::make_unique<QApplication>(qtArguments.argc(), qtArguments.argv());
        prepareProgram();
    }

    // A signal ends the board as a normal end does: status 0, link removed;
    // a further one before that removes the link itself and ends at once.
    EndingSignals endingSignals(EndingSignals::Further::RemoveBoardsExitZero);
    QObject::connect(&endingSignals, &EndingSignals::endRequested, app.get(),
                     [] { QCoreApplication::exit(0); });

    QString error;
    auto board = VirtualBoard::start(
        printFrames ? VirtualBoard::Shown::OnStdout : VirtualBoard::Shown::InWindow, &error);
    if (!board) {
        const QString line = QStringLiteral("mustergenerator: no virtual board: %1\n").arg(error);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        return 1;
    }
    QObject::connect(board.get(), &VirtualBoard::printingEnded, app.get(),
                     [](int status) { QCoreApplication::exit(status); });
    board->printLinkPath();
    if (board->window())
        board->window()->show();
    const int status = QCoreApplication::exec();
    board.reset();
    return status;
}
