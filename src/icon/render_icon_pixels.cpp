// Build tool: renders the program's SVG icon at one size into raw
// premultiplied RGBA pixels, row by row, top row first.
// Usage: render_icon_pixels SVG SIZE OUTPUT

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    bool sizeValid = false;
    const int size = arguments.value(2).toInt(&sizeValid);
    if (arguments.size() != 4 || !sizeValid || size <= 0) {
        std::fprintf(stderr, "usage: render_icon_pixels SVG SIZE OUTPUT\n");
        return 2;
    }

    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon_pixels: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    QImage pixels(size, size, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    renderer.render(&painter);
    painter.end();

    QFile output(arguments.at(3));
    const auto bytes = static_cast<qint64>(pixels.sizeInBytes());
    if (!output.open(QIODevice::WriteOnly)
        || output.write(reinterpret_cast<const char *>(pixels.constBits()), bytes) != bytes
        || !output.flush()) {
        std::fprintf(stderr, "render_icon_pixels: cannot write %s\n", qPrintable(arguments.at(3)));
        return 1;
    }
    return 0;
}
