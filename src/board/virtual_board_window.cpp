// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/virtual_board_window.h"

#include "board/board_led.h"
#include "board/frame_text.h"
#include "pattern/board_frame.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

// As many values as a frame has.
constexpr int RecentByteCount = BoardFrameLength;

QLabel *valueLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

VirtualBoardWindow::VirtualBoardWindow(const QString &linkPath, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Virtuelle Platine"));

    m_link = new QLineEdit(linkPath);
    m_link->setReadOnly(true);
    m_link->setAccessibleName(QStringLiteral("Verbindung"));
    m_copy = new QPushButton(QStringLiteral("Kopieren"));
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_link->text()); });
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(QStringLiteral("Verbindung:")));
    linkRow->addWidget(m_link, 1);
    linkRow->addWidget(m_copy);

    auto *board = new QGridLayout;
    board->setSpacing(2);
    for (int column = 1; column <= Leds::ColumnCount; ++column) {
        for (int row = 1; row <= Leds::RowCount; ++row) {
            auto *led = new BoardLed(column, row);
            m_leds[static_cast<std::size_t>(Leds::number(column, row) - 1)] = led;
            board->addWidget(led, row - 1, column - 1);
        }
    }

    m_frameCount = valueLabel(QStringLiteral("0"));
    m_lastFrameTime = valueLabel(QStringLiteral("–"));
    m_cutFrameCount = valueLabel(QStringLiteral("0"));
    m_lastBytes = valueLabel(QStringLiteral("–"));
    m_lineSettings = valueLabel(QStringLiteral("–"));
    m_strayBits = valueLabel(QString());
    m_strayBits->setStyleSheet(QStringLiteral("color: #b00000"));
    m_strayBits->setWordWrap(true);
    m_strayBits->hide();
    // Named for tests and style sheets.
    m_frameCount->setObjectName(QStringLiteral("frameCount"));
    m_lastFrameTime->setObjectName(QStringLiteral("lastFrameTime"));
    m_cutFrameCount->setObjectName(QStringLiteral("cutFrameCount"));
    m_lastBytes->setObjectName(QStringLiteral("lastBytes"));
    m_lineSettings->setObjectName(QStringLiteral("lineSettings"));
    m_strayBits->setObjectName(QStringLiteral("strayBits"));
    auto *figures = new QFormLayout;
    figures->addRow(QStringLiteral("Empfangene Muster:"), m_frameCount);
    figures->addRow(QStringLiteral("Letztes Muster:"), m_lastFrameTime);
    figures->addRow(QStringLiteral("Unvollständige Muster:"), m_cutFrameCount);
    figures->addRow(QStringLiteral("Letzte Bytes:"), m_lastBytes);
    figures->addRow(QStringLiteral("Leitung:"), m_lineSettings);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(linkRow);
    layout->addLayout(board);
    layout->addLayout(figures);
    layout->addWidget(m_strayBits);
}

BoardLed *VirtualBoardWindow::led(int column, int row) const
{
    return m_leds[static_cast<std::size_t>(Leds::number(column, row) - 1)];
}

void VirtualBoardWindow::showBytes(const QByteArray &bytes)
{
    m_recentBytes.append(bytes);
    if (m_recentBytes.size() > RecentByteCount)
        m_recentBytes.remove(0, m_recentBytes.size() - RecentByteCount);
    QStringList values;
    for (char byte : std::as_const(m_recentBytes))
        values << QString::number(static_cast<unsigned char>(byte));
    m_lastBytes->setText(values.join(QLatin1Char(' ')));
}

void VirtualBoardWindow::showFrame(const QByteArray &frame)
{
    const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(frame));
    for (int led = 1; led <= Leds::Count; ++led)
        m_leds[static_cast<std::size_t>(led - 1)]->setChecked(decoded.pattern[static_cast<std::size_t>(led - 1)]);
    m_frameCount->setText(QString::number(++m_frames));
    m_lastFrameTime->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    m_strayBits->setText(strayBitsWarning(decoded.columnsWithStrayBits));
    m_strayBits->setVisible(!decoded.columnsWithStrayBits.isEmpty());
}

void VirtualBoardWindow::countCutFrame()
{
    m_cutFrameCount->setText(QString::number(++m_cutFrames));
}

void VirtualBoardWindow::showLineSettings(const LineSettings &settings)
{
    m_lineSettings->setText(settings.text());
    m_lineSettings->setStyleSheet(settings.matchTheBoard() ? QString() : QStringLiteral("color: #b00000"));
}
