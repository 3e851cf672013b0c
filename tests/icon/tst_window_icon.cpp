// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window icon holds, at every size, exactly what the SVG icon shows
// there: colours in their channels, rows the right way up, nothing missing.

#include "icon/window_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTest>

namespace {

QImage svgRenderedAt(int size)
{
    QSvgRenderer renderer(QStringLiteral(MUSTER_ICON_SVG));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

class WindowIconTest : public QObject
{
    Q_OBJECT

private slots:
    void holdsEverySize()
    {
        const QIcon icon = windowIcon();
        QList<QSize> expected;
        for (int size : windowIconSizes())
            expected << QSize(size, size);
        QCOMPARE(icon.availableSizes(), expected);
    }

    void matchesTheSvg_data()
    {
        QTest::addColumn<int>("size");
        for (int size : windowIconSizes())
            QTest::addRow("%d px", size) << size;
    }

    void matchesTheSvg()
    {
        QFETCH(int, size);
        const QImage svg = svgRenderedAt(size);
        // A blank rendering would make the comparison below pass for a
        // blank icon too.
        QVERIFY(svg.pixelColor(size / 2, size / 2).alpha() == 255);

        const QImage icon = windowIcon()
                                .pixmap(QSize(size, size))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(icon.size(), svg.size());
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (icon.pixel(x, y) != svg.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 instead of %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(icon.pixel(x, y), 8, 16, QLatin1Char('0'))
                                         .arg(svg.pixel(x, y), 8, 16, QLatin1Char('0'))));
            }
        }
    }
};

QTEST_MAIN(WindowIconTest)
#include "tst_window_icon.moc"
