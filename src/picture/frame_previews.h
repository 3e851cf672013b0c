// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include <utility>

// The small pictures that the dialog "Bild übernehmen" shows of a file's
// frames, all of one reading together within PreviewBudget bytes as 32-bit
// pixels. Up to 256 frames each fit PreviewSide; a longer animation's
// previews fit a smaller square, 91 pixels at 2,000 frames, 40 at 10,000,
// and the dialog shows them enlarged to the size they stand for.
namespace PictureFrames {

constexpr int PreviewSide = 256;                   // a frame's preview fits this square
constexpr qint64 PreviewBudget = 64 * 1024 * 1024; // bytes, one reading's previews together
constexpr qint64 PreviewPixelBytes = 4;            // QImage::Format_ARGB32

// The side of the square that each of `frameCount` previews fits so that
// together they take at most PreviewBudget bytes; PreviewSide at most.
int previewSide(qsizetype frameCount);

// The size a preview of `picture` has at PreviewSide: the picture itself
// when it fits, else fitted into the square, its aspect kept.
QSize previewSizeOf(QSize picture);

// The previews of one reading, made as its images are read. `announced` is
// the count of images that the file announces (0 when it tells none): all
// of them are made at the side that count allows. Should more images come,
// the count planned for doubles and the previews made so far shrink to the
// smaller side, so that the bound holds whatever the file announced.
class FramePreviews
{
public:
    explicit FramePreviews(qsizetype announced);

    void append(const QImage &image);

    int side() const { return m_side; }
    qint64 bytes() const; // all previews' pixels together
    const QList<QImage> &previews() const { return m_previews; }
    QList<QImage> take() { return std::move(m_previews); }

private:
    qsizetype m_planned;
    int m_side;
    QList<QImage> m_previews;
};

} // namespace PictureFrames
