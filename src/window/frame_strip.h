// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QListView>

class SequenceDocument;
class SequenceModel;

// The strip of frames in the window "Ablauf": one small picture per frame,
// left to right, with its number and time beneath. Frames dragged within
// the strip move to where they are dropped, as one step of the sequence's
// history; any other drag is left to the window.
class FrameStrip : public QListView
{
    Q_OBJECT

public:
    explicit FrameStrip(QWidget *parent = nullptr);

    // Shows `model`, the rows of `document`, which takes the moves.
    void setSequenceModel(SequenceModel *model, SequenceDocument *document);

    // The row before which a drop at `point` (in the viewport) puts frames.
    int dropRowAt(const QPoint &point) const;

    // The frame now playing, marked apart from the selection and kept in
    // view; -1 for none.
    void setPlayingRow(int row);
    int playingRow() const { return m_playingRow; }
    static QColor playingMarkColor();

signals:
    // A plain click on the frame that already was the only one selected:
    // the selection does not change, yet the user chose it again.
    void onlySelectedFrameClicked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    SequenceModel *m_model = nullptr;
    SequenceDocument *m_document = nullptr;
    int m_playingRow = -1;
};
