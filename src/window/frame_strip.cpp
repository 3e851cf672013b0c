// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/frame_strip.h"

#include "editor/sequence_document.h"

#include "window/frame_picture.h"
#include "window/sequence_model.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

FrameStrip::FrameStrip(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("strip"));
    setAccessibleName(QStringLiteral("Bilder"));
    // Icon mode puts the number and time beneath each picture; the frames
    // keep their order in one row.
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setWordWrap(true);
    setIconSize(framePictureSize());
    // Every frame is as large as the next: no size is asked of 10,000 rows.
    setUniformItemSizes(true);
    setSpacing(4);
    setGridSize(framePictureSize() + QSize(16, 40));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Icon mode with static items takes no drops of its own.
    viewport()->setAcceptDrops(true);
    setFixedHeight(framePictureSize().height() + 64);
}

void FrameStrip::setSequenceModel(SequenceModel *model, SequenceDocument *document)
{
    m_model = model;
    m_document = document;
    setModel(model);
}

int FrameStrip::dropRowAt(const QPoint &point) const
{
    const QModelIndex under = indexAt(point);
    if (!under.isValid())
        return m_model ? m_model->rowCount() : 0;
    // The left half of a frame puts the frames before it, the right half after.
    const QRect place = visualRect(under);
    return point.x() < place.center().x() ? under.row() : under.row() + 1;
}

void FrameStrip::dragEnterEvent(QDragEnterEvent *event)
{
    if (SequenceModel::rowsOf(event->mimeData()).isEmpty()) {
        event->ignore(); // files and the rest go to the window
        return;
    }
    QListView::dragEnterEvent(event);
    event->acceptProposedAction();
}

void FrameStrip::dragMoveEvent(QDragMoveEvent *event)
{
    if (SequenceModel::rowsOf(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
    event->acceptProposedAction();
}

void FrameStrip::dropEvent(QDropEvent *event)
{
    const QList<int> rows = SequenceModel::rowsOf(event->mimeData());
    if (rows.isEmpty() || !m_document) {
        event->ignore();
        return;
    }
    m_document->moveTo(rows, dropRowAt(event->position().toPoint()));
    // The document has moved the frames: the drag's source removes nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

QColor FrameStrip::playingMarkColor()
{
    // The red of a lit LED, apart from the selection's colour.
    return QColor(0xd0, 0x10, 0x10);
}

void FrameStrip::setPlayingRow(int row)
{
    if (row == m_playingRow)
        return;
    const QModelIndex before = m_model ? m_model->index(m_playingRow) : QModelIndex();
    m_playingRow = row;
    const QModelIndex now = m_model ? m_model->index(row) : QModelIndex();
    if (before.isValid())
        viewport()->update(visualRect(before).adjusted(-4, -4, 4, 4));
    if (now.isValid()) {
        // Scrolled only when it is not wholly in view, then so that it
        // stands first, and the strip scrolls once a stripful rather
        // than at every frame: scrolling repaints the strip.
        const QRect place = visualRect(now);
        if (!viewport()->rect().contains(place)) {
            QScrollBar *bar = horizontalScrollBar();
            bar->setValue(bar->value() + place.left() - spacing());
        }
        viewport()->update(visualRect(now).adjusted(-4, -4, 4, 4));
    }
    setAccessibleDescription(now.isValid() ? QStringLiteral("Es spielt Bild %1").arg(row + 1)
                                           : QString());
}

void FrameStrip::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    const QModelIndex playing = m_model ? m_model->index(m_playingRow) : QModelIndex();
    if (!playing.isValid())
        return;
    QPainter painter(viewport());
    QPen pen(playingMarkColor());
    pen.setWidth(3);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(visualRect(playing).adjusted(1, 1, -2, -2));
}

void FrameStrip::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    const auto onlySelected = [this, &under] {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        return under.isValid() && selected.size() == 1 && selected.first() == under;
    };
    const bool wasOnlySelected = onlySelected();
    QListView::mousePressEvent(event);
    const bool plain = event->button() == Qt::LeftButton
                       && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (wasOnlySelected && plain && onlySelected())
        emit onlySelectedFrameClicked(under.row());
}
