// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sequence/sequence_frame.h"

#include <QList>
#include <QTimer>
#include <QWidget>

// "1 Bild", "2 Bilder", "10.000 Bilder": how many frames a dialog makes.
QString frameCountText(qsizetype count);

// Frames playing on a 12 x 10 grid in the look of the frame pictures, each
// for its time, over and over, as the board would show them. One frame
// stands still; no frame leaves the grid dark.
class FramePreview : public QWidget
{
    Q_OBJECT

public:
    explicit FramePreview(QWidget *parent = nullptr);

    // Starts again at the first frame.
    void setFrames(const QList<SequenceFrame> &frames);
    // The same frames with other LEDs, the one shown and its timer kept (a
    // setting changed while an animation plays).
    void replaceFrames(const QList<SequenceFrame> &frames);
    const QList<SequenceFrame> &frames() const { return m_frames; }
    // The frame shown, -1 when there is none.
    int shownFrame() const { return m_shown; }

    QSize sizeHint() const override;

signals:
    void frameShown(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showFrame(int index);

    QList<SequenceFrame> m_frames;
    int m_shown = -1;
    QTimer m_next;
};
