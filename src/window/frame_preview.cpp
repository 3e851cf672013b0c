// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/frame_preview.h"

#include "window/frame_picture.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// Pixels of one LED at the preview's natural size.
constexpr int PreviewLedPixels = 16;

} // namespace

QString frameCountText(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("1 Bild");
    // The German locale is named so that the grouping dot does not depend on the system's
    // settings.
    return QStringLiteral("%1 Bilder").arg(QLocale(QLocale::German).toString(qlonglong(count)));
}

FramePreview::FramePreview(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Vorschau"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(Leds::ColumnCount * 4, Leds::RowCount * 4);
    // Single shot, because each frame has its own time: showFrame() starts the timer anew with it.
    m_next.setSingleShot(true);
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this,
            [this] { showFrame(m_shown + 1 < m_frames.size() ? m_shown + 1 : 0); });
}

QSize FramePreview::sizeHint() const
{
    return {Leds::ColumnCount * PreviewLedPixels, Leds::RowCount * PreviewLedPixels};
}

void FramePreview::setFrames(const QList<SequenceFrame> &frames)
{
    m_frames = frames;
    // Stopped first, because showFrame() does not start the timer for fewer than two frames: one
    // still running from the old list would otherwise go on to show frame 0 of an empty list.
    m_next.stop();
    showFrame(frames.isEmpty() ? -1 : 0);
}

void FramePreview::replaceFrames(const QList<SequenceFrame> &frames)
{
    // With another count m_shown could lie past the end, so playing starts over.
    if (frames.size() != m_frames.size() || m_shown < 0) {
        setFrames(frames);
        return;
    }
    // The running timer keeps the old frame's time; a new time counts from the next showFrame().
    m_frames = frames;
    update();
}

void FramePreview::showFrame(int index)
{
    m_shown = index;
    if (index >= 0 && m_frames.size() > 1)
        m_next.start(m_frames.at(index).timeMs);
    update();
    emit frameShown(index);
}

void FramePreview::paintEvent(QPaintEvent *)
{
    const SequenceFrame frame = m_shown >= 0 ? m_frames.at(m_shown) : SequenceFrame{};
    // Whole pixels per LED, so that every LED is a square of one size.
    const int led = std::max(1, std::min(width() / Leds::ColumnCount, height() / Leds::RowCount));
    const QSize size(Leds::ColumnCount * led, Leds::RowCount * led);
    // Centres the grid in what whole pixels leave over: 200 x 170 gives 16 pixels per LED, a grid
    // of 192 x 160 and its corner at (4, 5).
    const QRect place(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QPainter painter(this);
    painter.drawImage(
        place, frameImage(frame).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
