// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon/window_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

QList<int> windowIconSizes()
{
    return {16, 32, 64, 128};
}

QIcon windowIcon()
{
    QIcon icon;
    for (int size : windowIconSizes()) {
        const QResource resource(QStringLiteral(":/window_icon/mustergenerator-%1.rgba").arg(size));
        const QByteArray pixels = resource.uncompressedData();
        // Four bytes a pixel and no padding between rows, so size 16 needs 1024 bytes. A missing
        // resource gives no bytes and is skipped here too, before QImage could read past their
        // end.
        if (pixels.size() != qsizetype(size) * size * 4) {
            qWarning("window icon: %d x %d pixels missing", size, size);
            continue;
        }
        // QImage only borrows the bytes; fromImage() copies them.
        const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), size, size,
                           QImage::Format_RGBA8888_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    // A skipped size is simply absent; if all were skipped, the icon is null.
    return icon;
}
