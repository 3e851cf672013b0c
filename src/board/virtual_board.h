// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <memory>

class BoardLine;
class OutputWriter;
class VirtualBoardLink;
class VirtualBoardWindow;

// A running virtual board: its line, the stable link to it, and where its
// frames are shown, in its window or as text on stdout. Everything it made
// is gone again once it is destroyed, the link included.
//
// Stdout and stderr are written from threads of their own, so that the
// board's event loop never waits for a reader. While a reader lags behind
// by more than OutputWriter::BacklogLimit, the board takes nothing more
// from its line, as a board that cannot keep up does; the sender then
// waits.
class VirtualBoard : public QObject
{
    Q_OBJECT

public:
    enum class Shown { InWindow, OnStdout };

    // Nullptr, with the reason in `error`, when there is no pseudo-terminal
    // or no link to be had. Prints nothing yet.
    static std::unique_ptr<VirtualBoard> start(Shown shown, QString *error);
    ~VirtualBoard() override;

    QString linkPath() const;
    BoardLine *line() const { return m_line.get(); }
    // Nullptr on stdout.
    VirtualBoardWindow *window() const { return m_window.get(); }

    // Writes the link's path as one line to stdout. A reader of stdout that
    // has gone ends a board that prints (printingEnded).
    void printLinkPath();

signals:
    // Printing ended: stdout's reader has gone (status 0), or it cannot be
    // written for another reason (status 1, with a line on stderr).
    void printingEnded(int status);

private:
    VirtualBoard(Shown shown, std::unique_ptr<BoardLine> line,
                 std::unique_ptr<VirtualBoardLink> link);
    void printFrame(const QByteArray &frame);
    void noteOnStderr(const QString &line);
    void outputFailed(int error);
    void holdWhileBackedUp();

    Shown m_shown;
    std::unique_ptr<BoardLine> m_line;
    std::unique_ptr<VirtualBoardLink> m_link;
    std::unique_ptr<VirtualBoardWindow> m_window;
    std::unique_ptr<OutputWriter> m_stdout;
    std::unique_ptr<OutputWriter> m_stderr;
    QString m_lastLineSettings;
    bool m_printing = true;
};
