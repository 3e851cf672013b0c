// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/virtual_board.h"

#include "board/board_line.h"
#include "board/frame_text.h"
#include "board/output_writer.h"
#include "board/virtual_board_window.h"
#include "files/system_message.h"
#include "link/virtual_board_link.h"
#include "pattern/board_frame.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

// Ties the board's line to the place its frames are shown and holds the line back when output
// lags. start opens the line first, because the link needs its device path, and gives up at the
// first failure, freeing what it had opened. After that everything runs on signals: the line's go
// to the window or, as text, through the two writers, and the writers' own signals release the
// line again or end the printing.
std::unique_ptr<VirtualBoard> VirtualBoard::start(Shown shown, QString *error)
{
    auto line = BoardLine::open(error);
    if (!line)
        return nullptr;
    auto link = VirtualBoardLink::create(line->devicePath(), error);
    if (!link)
        return nullptr;
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<VirtualBoard>(new VirtualBoard(shown, std::move(line), std::move(link)));
}

VirtualBoard::VirtualBoard(Shown shown, std::unique_ptr<BoardLine> line,
                           std::unique_ptr<VirtualBoardLink> link)
    : m_shown(shown)
    , m_line(std::move(line))
    , m_link(std::move(link))
{
    // Made in both modes, since printLinkPath writes to stdout without asking for the mode.
    m_stdout = std::make_unique<OutputWriter>(STDOUT_FILENO);
    m_stderr = std::make_unique<OutputWriter>(STDERR_FILENO);
    connect(m_stdout.get(), &OutputWriter::failed, this, &VirtualBoard::outputFailed);
    connect(m_stdout.get(), &OutputWriter::caughtUp, this, &VirtualBoard::holdWhileBackedUp);
    connect(m_stderr.get(), &OutputWriter::caughtUp, this, &VirtualBoard::holdWhileBackedUp);

    if (m_shown == Shown::InWindow) {
        m_window = std::make_unique<VirtualBoardWindow>(m_link->path());
        VirtualBoardWindow *window = m_window.get();
        connect(m_line.get(), &BoardLine::bytesArrived, window, &VirtualBoardWindow::showBytes);
        connect(m_line.get(), &BoardLine::frameArrived, window, &VirtualBoardWindow::showFrame);
        connect(m_line.get(), &BoardLine::frameCut, window, &VirtualBoardWindow::countCutFrame);
        connect(m_line.get(), &BoardLine::lineSettingsRead, window,
                &VirtualBoardWindow::showLineSettings);
        return;
    }
    connect(m_line.get(), &BoardLine::frameArrived, this, &VirtualBoard::printFrame);
    connect(m_line.get(), &BoardLine::frameCut, this, [this] { noteOnStderr(cutFrameNote()); });
    connect(m_line.get(), &BoardLine::lineSettingsRead, this, [this](const LineSettings &settings) {
        // Once for each change, not with every chunk.
        const QString text = settings.text();
        if (text == m_lastLineSettings)
            return;
        // Kept for matching settings too, so that a relapse is reported again: 38400, 9600, 38400
        // baud gives two warnings.
        m_lastLineSettings = text;
        if (!settings.matchTheBoard())
            noteOnStderr(text);
    });
}

// The writers last: they may give a reader that takes what is queued a
// moment, and the link is gone by then.
VirtualBoard::~VirtualBoard()
{
    // The line goes first, so that nothing it sends can meet a window or writer already gone.
    m_line.reset();
    m_window.reset();
    m_link.reset();
    m_stdout.reset();
    m_stderr.reset();
}

QString VirtualBoard::linkPath() const
{
    return m_link->path();
}

void VirtualBoard::printLinkPath()
{
    m_stdout->write(QFile::encodeName(m_link->path()) + '\n');
}

void VirtualBoard::outputFailed(int error)
{
    // The window goes on without stdout.
    if (m_shown == Shown::InWindow || !m_printing)
        return;
    // Cleared before the note below: the hold check that noteOnStderr runs then no longer holds
    // the line, and later frames or failures are ignored.
    m_printing = false;
    if (error == EPIPE) {
        emit printingEnded(0);
    } else {
        // In the words of the other modes that write to stdout.
        noteOnStderr(outputFailedText(error));
        emit printingEnded(1);
    }
}

// The line waits while a reader lags behind, and goes on once it caught up.
void VirtualBoard::holdWhileBackedUp()
{
    // Worked out afresh from both writers, so that one catching up does not release the line while
    // the other still lags. A writer counts as backed up above 65536 queued bytes and until it is
    // down to 32768, which keeps the hold from flipping with every piece written.
    m_line->setHeld(m_shown == Shown::OnStdout && m_printing
                    && (m_stdout->isBackedUp() || m_stderr->isBackedUp()));
}

void VirtualBoard::printFrame(const QByteArray &frame)
{
    if (!m_printing)
        return;
    const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(frame));
    // Stray bits only cause a warning; the frame is printed all the same.
    if (!decoded.columnsWithStrayBits.isEmpty())
        noteOnStderr(strayBitsWarning(decoded.columnsWithStrayBits));
    m_stdout->write(frameText(decoded.pattern));
    // Checked right after queueing, as the writer has no signal for becoming backed up. At 131
    // bytes a frame, 500 unread frames (65500 bytes) still fit and the next one holds the line.
    holdWhileBackedUp();
}

void VirtualBoard::noteOnStderr(const QString &line)
{
    m_stderr->write((QStringLiteral("mustergenerator: ") + line + QLatin1Char('\n')).toLocal8Bit());
    holdWhileBackedUp();
}
