// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing_board.h"

#include "board/frame_text.h"
#include "without_display.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace {

constexpr int LinkLimitMs = 5000;
constexpr int QuietMs = 200;
constexpr int MostResends = 5;

QMap<QByteArray, QByteArray> boardEnvironment(const QString &runtimeFolder)
{
    QMap<QByteArray, QByteArray> environment = noDisplayChanges();
    environment.insert("XDG_RUNTIME_DIR",
                       runtimeFolder.isNull() ? QByteArray() : QFile::encodeName(runtimeFolder));
    return environment;
}

// Moves what came on stderr into `errors`, without the cut frames' notes;
// returns how many of those there were.
int takeErrors(ChildProgram &board, QByteArray &errors)
{
    static const QByteArray cutNote = "mustergenerator: " + cutFrameNote().toUtf8() + '\n';
    QByteArray said = board.readErrors(0);
    int cuts = 0;
    for (qsizetype at = said.indexOf(cutNote); at >= 0; at = said.indexOf(cutNote, at)) {
        if (at == 0 || said.at(at - 1) == '\n') {
            said.remove(at, cutNote.size());
            ++cuts;
        } else {
            at += cutNote.size();
        }
    }
    errors += said;
    return cuts;
}

} // namespace

PrintingBoard::PrintingBoard(const QString &programFile, const QString &runtimeFolder)
    : program({programFile, QStringLiteral("--virtual-board"), QStringLiteral("--print")},
              boardEnvironment(runtimeFolder))
    , link(QFile::decodeName(program.readLine(LinkLimitMs)))
{}

PrintingBoard::Complete PrintingBoard::atLeast(qsizetype size)
{
    return [size](const QByteArray &output) { return output.size() >= size; };
}

PrintingBoard::Printed PrintingBoard::printedFor(const std::function<void()> &send,
                                                 const Complete &complete, int limitMs,
                                                 bool withEvents)
{
    Printed printed;
    const auto readAWhile = [&](int waitMs) {
        if (withEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QByteArray more = program.readOutput(4096, waitMs);
        printed.output += more;
        return more;
    };
    send();
    QDeadlineTimer deadline(limitMs);
    while (!complete(printed.output) && !deadline.hasExpired()) {
        readAWhile(5);
        if (takeErrors(program, printed.errors) == 0)
            continue;
        if (printed.resent == MostResends)
            break;
        // Whatever is still on its way belongs to the cut attempt.
        QDeadlineTimer quiet(QuietMs);
        while (!quiet.hasExpired()) {
            if (!readAWhile(5).isEmpty() || takeErrors(program, printed.errors) > 0)
                quiet.setRemainingTime(QuietMs);
        }
        // A cut frame's rest may run into the next frame and make a wrong
        // one, with its warnings: the whole attempt is void.
        printed.output.clear();
        printed.errors.clear();
        ++printed.resent;
        send();
        deadline.setRemainingTime(limitMs);
    }
    takeErrors(program, printed.errors);
    return printed;
}
