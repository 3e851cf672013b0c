// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/line_settings.h"
#include "pattern/led_numbering.h"

#include <QByteArray>
#include <QWidget>

#include <array>

class BoardLed;
class QLabel;
class QLineEdit;
class QPushButton;

// The window "Virtuelle Platine": the link a sender opens, the 12 × 10 LEDs
// laid out as the board (column 1 left, row 1 at the top) and what has
// arrived on the line.
class VirtualBoardWindow : public QWidget
{
    Q_OBJECT

public:
    explicit VirtualBoardWindow(const QString &linkPath, QWidget *parent = nullptr);

    BoardLed *led(int column, int row) const;
    QPushButton *copyButton() const { return m_copy; }
    QLineEdit *linkBox() const { return m_link; }

    void showBytes(const QByteArray &bytes);
    void showFrame(const QByteArray &frame);
    void countCutFrame();
    void showLineSettings(const LineSettings &settings);

private:
    QLineEdit *m_link = nullptr;
    QPushButton *m_copy = nullptr;
    std::array<BoardLed *, Leds::Count> m_leds{};
    QLabel *m_frameCount = nullptr;
    QLabel *m_lastFrameTime = nullptr;
    QLabel *m_cutFrameCount = nullptr;
    QLabel *m_lastBytes = nullptr;
    QLabel *m_lineSettings = nullptr;
    QLabel *m_strayBits = nullptr;
    int m_frames = 0;
    int m_cutFrames = 0;
    QByteArray m_recentBytes;
};
