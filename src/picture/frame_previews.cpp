// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture/frame_previews.h"

#include "sequence/frame_limit.h"

#include <algorithm>
#include <cmath>

namespace PictureFrames {

namespace {

// Shrinks but never enlarges; the conversion to ARGB32 gives the 4 bytes a pixel that previewSide
// reckons with.
QImage fitted(const QImage &image, int side)
{
    const QImage small =
        image.width() > side || image.height() > side
            ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
    return small.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int previewSide(qsizetype frameCount)
{
    // For 2,000 frames this leaves 8,388 pixels each, hence side 91, as 92 * 92 is 8,464. A count
    // of 0 is taken as 1, which avoids dividing by zero.
    const qint64 pixels = PreviewBudget / PreviewPixelBytes / std::max<qint64>(frameCount, 1);
    auto side = static_cast<qint64>(std::sqrt(static_cast<double>(pixels)));
    // The floating-point root may be a step off; the two loops settle on the largest side whose
    // square still fits.
    while ((side + 1) * (side + 1) <= pixels)
        ++side;
    while (side > 1 && side * side > pixels)
        --side;
    return static_cast<int>(std::clamp<qint64>(side, 1, PreviewSide));
}

QSize previewSizeOf(QSize picture)
{
    if (picture.width() <= PreviewSide && picture.height() <= PreviewSide)
        return picture;
    // A very narrow picture, say 1 x 1000, would scale to width 0; one pixel is kept.
    return picture.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

FramePreviews::FramePreviews(qsizetype announced)
    : m_planned(std::max<qsizetype>(announced, 1))
    , m_side(previewSide(m_planned))
{
    // The announced count may be far too high, so the memory set aside is capped.
    m_previews.reserve(std::min<qsizetype>(m_planned, FrameLimit::MostFrames));
}

void FramePreviews::append(const QImage &image)
{
    if (m_previews.size() >= m_planned) {
        // Doubling keeps rescaling rare; the plan stops at MostFrames, yet always has room for the
        // image being added.
        m_planned = std::max(m_previews.size() + 1,
                             std::min<qsizetype>(m_planned * 2, FrameLimit::MostFrames));
        const int smaller = previewSide(m_planned);
        if (smaller < m_side) {
            m_side = smaller;
            // Shrinks the stored previews themselves, as the full images are not kept.
            for (QImage &preview : m_previews)
                preview = fitted(preview, m_side);
        }
    }
    m_previews.append(fitted(image, m_side));
}

qint64 FramePreviews::bytes() const
{
    qint64 total = 0;
    for (const QImage &preview : m_previews)
        total += preview.sizeInBytes();
    return total;
}

} // namespace PictureFrames
