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
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>

namespace {

// As many values as a frame has.
constexpr int RecentByteCount = BoardFrameLength;

// A value whose text may grow as bytes arrive, on one line, without ever
// growing the window: its size is that of its text at the start, and a
// text too long for the room it has is painted elided, whole in its tool
// tip. text() and the accessible name stay the whole text. While the text
// fits, it is painted (and selected) as a label's is.
class FittedLabel : public QLabel
{
public:
    FittedLabel(const QString &startText, Qt::TextElideMode elide)
        : QLabel(startText)
        , m_startText(startText)
        , m_elide(elide)
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void setWholeText(const QString &text)
    {
        setText(text);
        setToolTip(fits() ? QString() : text);
    }

    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        const QSize text = fontMetrics().size(Qt::TextSingleLine, m_startText);
        return {text.width() + margins.left() + margins.right() + 2 * margin(),
                fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (fits()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), m_elide, room.width()),
                              foregroundRole());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setToolTip(fits() ? QString() : text());
    }

private:
    bool fits() const
    {
        return fontMetrics().horizontalAdvance(text()) <= contentsRect().width() - 2 * margin();
    }

    QString m_startText;
    Qt::TextElideMode m_elide;
};

FittedLabel *valueLabel(const QString &text, Qt::TextElideMode elide = Qt::ElideRight)
{
    return new FittedLabel(text, elide);
}

void setWholeText(QLabel *label, const QString &text)
{
    static_cast<FittedLabel *>(label)->setWholeText(text);
}

} // namespace

VirtualBoardWindow::VirtualBoardWindow(const QString &linkPath, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Virtuelle Platine"));

    m_link = new QLineEdit(linkPath);
    m_link->setReadOnly(true);
    m_link->setAccessibleName(QStringLiteral("Verbindung"));
    // A long path shows its end, the link's name; whole in the tool tip,
    // when selected and when copied.
    m_link->setToolTip(linkPath);
    m_link->setCursorPosition(int(linkPath.size()));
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
    // The newest bytes are the last ones.
    m_lastBytes = valueLabel(QStringLiteral("–"), Qt::ElideLeft);
    m_lineSettings = valueLabel(QStringLiteral("–"));
    m_strayBits = valueLabel(QString());
    m_strayBits->setStyleSheet(QStringLiteral("color: #b00000"));
    // Its line is kept while hidden, so that showing it moves nothing.
    QSizePolicy strayBitsPolicy = m_strayBits->sizePolicy();
    strayBitsPolicy.setRetainSizeWhenHidden(true);
    m_strayBits->setSizePolicy(strayBitsPolicy);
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
    // The size its content has at the start, whatever arrives later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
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
    setWholeText(m_lastBytes, values.join(QLatin1Char(' ')));
}

void VirtualBoardWindow::showFrame(const QByteArray &frame)
{
    const DecodedFrame decoded = decodeBoardFrame(boardFrameOfBytes(frame));
    for (int led = 1; led <= Leds::Count; ++led)
        m_leds[static_cast<std::size_t>(led - 1)]->setChecked(
            decoded.pattern[static_cast<std::size_t>(led - 1)]);
    setWholeText(m_frameCount, QString::number(++m_frames));
    setWholeText(m_lastFrameTime, QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    setWholeText(m_strayBits, strayBitsWarning(decoded.columnsWithStrayBits));
    m_strayBits->setVisible(!decoded.columnsWithStrayBits.isEmpty());
}

void VirtualBoardWindow::countCutFrame()
{
    setWholeText(m_cutFrameCount, QString::number(++m_cutFrames));
}

void VirtualBoardWindow::showLineSettings(const LineSettings &settings)
{
    setWholeText(m_lineSettings, settings.text());
    // Read with every chunk; a style sheet is set only when it changes.
    const QString style = settings.matchTheBoard() ? QString() : QStringLiteral("color: #b00000");
    if (m_lineSettings->styleSheet() != style)
        m_lineSettings->setStyleSheet(style);
}
