// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Build tool: renders the program's SVG icon into square images, without a
// display (QSvgRenderer paints into a QImage).
//
// Usage: render_icon png SVG FOLDER SIZE...
//   writes FOLDER/<n>x<n>/apps/<name of the SVG>.png for each size n, for
//   the desktop's icon theme.
// Usage: render_icon pixels SVG SIZE OUTPUT
//   writes the icon at one size as raw premultiplied RGBA pixels, row by
//   row, top row first, for the window icon built into the program.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr char Usage[] = "usage: render_icon png SVG FOLDER SIZE...\n"
                         "       render_icon pixels SVG SIZE OUTPUT\n";

std::optional<int> sizeFrom(const char *argument)
{
    bool ok = false;
    const int size = QString::fromLatin1(argument).toInt(&ok);
    if (!ok || size < 1 || size > 1024) {
        std::fprintf(stderr, "render_icon: not a size: %s\n", argument);
        return std::nullopt;
    }
    return size;
}

QImage render(QSvgRenderer &renderer, int size, QImage::Format format)
{
    QImage image(size, size, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

int cannotWrite(const QString &path)
{
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(path));
    return 1;
}

int writePngs(QSvgRenderer &renderer, const QString &svg, const QString &folder, char **sizes,
              int sizeCount)
{
    const QString name = QFileInfo(svg).completeBaseName() + QStringLiteral(".png");
    for (int i = 0; i < sizeCount; ++i) {
        const auto size = sizeFrom(sizes[i]);
        if (!size)
            return 2;
        const QImage image = render(renderer, *size, QImage::Format_ARGB32_Premultiplied);
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(*size);
        const QString path = apps + QLatin1Char('/') + name;
        if (!QDir().mkpath(apps) || !image.save(path, "PNG"))
            return cannotWrite(path);
    }
    return 0;
}

int writePixels(QSvgRenderer &renderer, const char *sizeArgument, const QString &path)
{
    const auto size = sizeFrom(sizeArgument);
    if (!size)
        return 2;
    const QImage pixels = render(renderer, *size, QImage::Format_RGBA8888_Premultiplied);
    QFile output(path);
    const auto bytes = static_cast<qint64>(pixels.sizeInBytes());
    if (!output.open(QIODevice::WriteOnly)
        || output.write(reinterpret_cast<const char *>(pixels.constBits()), bytes) != bytes
        || !output.flush())
        return cannotWrite(path);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool png = argc >= 5 && std::strcmp(argv[1], "png") == 0;
    const bool pixels = argc == 5 && std::strcmp(argv[1], "pixels") == 0;
    if (!png && !pixels) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[2]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[2]);
        return 1;
    }
    if (png)
        return writePngs(renderer, svg, QString::fromLocal8Bit(argv[3]), argv + 4, argc - 4);
    return writePixels(renderer, argv[3], QString::fromLocal8Bit(argv[4]));
}
