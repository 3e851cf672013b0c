// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <memory>

class BoardLine;
class StdoutWatch;
class VirtualBoardLink;
class VirtualBoardWindow;

// A running virtual board: its line, the stable link to it, and where its
// frames are shown, in its window or as text on stdout. Everything it made
// is gone again once it is destroyed, the link included.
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

    // Writes the link's path as one line to stdout. False when stdout's
    // reader is gone, which ends a board that prints.
    bool printLinkPath();

signals:
    // Printing ended: stdout's reader has gone (status 0), or it cannot be
    // written for another reason (status 1, with a line on stderr).
    void printingEnded(int status);

private:
    VirtualBoard(Shown shown, std::unique_ptr<BoardLine> line, std::unique_ptr<VirtualBoardLink> link);
    bool print(const QByteArray &text);
    void printFrame(const QByteArray &frame);
    void noteOnStderr(const QString &line);

    Shown m_shown;
    std::unique_ptr<BoardLine> m_line;
    std::unique_ptr<VirtualBoardLink> m_link;
    std::unique_ptr<VirtualBoardWindow> m_window;
    std::unique_ptr<StdoutWatch> m_stdoutWatch;
    QString m_lastLineSettings;
    bool m_printing = true;
};
