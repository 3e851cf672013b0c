// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/virtual_board.h"

#include "board/board_line.h"
#include "board/frame_text.h"
#include "board/stdout_watch.h"
#include "board/virtual_board_window.h"
#include "link/virtual_board_link.h"
#include "pattern/board_frame.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Writes all of `bytes`; 0, or the error that stopped it.
int writeAll(int descriptor, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    return 0;
}

} // namespace

std::unique_ptr<VirtualBoard> VirtualBoard::start(Shown shown, QString *error)
{
    auto line = BoardLine::open(error);
    if (!line)
        return nullptr;
    auto link = VirtualBoardLink::create(line->devicePath(), error);
    if (!link)
        return nullptr;
    return std::unique_ptr<VirtualBoard>(new VirtualBoard(shown, std::move(line), std::move(link)));
}

VirtualBoard::VirtualBoard(Shown shown, std::unique_ptr<BoardLine> line,
                           std::unique_ptr<VirtualBoardLink> link)
    : m_shown(shown), m_line(std::move(line)), m_link(std::move(link))
{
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
        m_lastLineSettings = text;
        if (!settings.matchTheBoard())
            noteOnStderr(text);
    });
    m_stdoutWatch = std::make_unique<StdoutWatch>(STDOUT_FILENO);
    connect(m_stdoutWatch.get(), &StdoutWatch::closed, this, [this] {
        m_printing = false;
        emit printingEnded(0);
    });
}

VirtualBoard::~VirtualBoard() = default;

QString VirtualBoard::linkPath() const
{
    return m_link->path();
}

bool VirtualBoard::printLinkPath()
{
    return print(QFile::encodeName(m_link->path()) + '\n');
}

bool VirtualBoard::print(const QByteArray &text)
{
    if (!m_printing)
        return false;
    const int error = writeAll(STDOUT_FILENO, text);
    if (error == 0)
        return true;
    if (m_shown == Shown::InWindow)
        return error != EPIPE; // the window goes on without stdout
    m_printing = false;
    if (error == EPIPE) {
        emit printingEnded(0);
    } else {
        noteOnStderr(QStringLiteral("cannot write the output: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(error))));
        emit printingEnded(1);
    }
    return false;
}

void VirtualBoard::printFrame(const QByteArray &frame)
{
    const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(frame));
    if (!decoded.columnsWithStrayBits.isEmpty())
        noteOnStderr(strayBitsWarning(decoded.columnsWithStrayBits));
    print(frameText(decoded.pattern));
}

void VirtualBoard::noteOnStderr(const QString &line)
{
    writeAll(STDERR_FILENO, (QStringLiteral("mustergenerator: ") + line + QLatin1Char('\n')).toLocal8Bit());
}
