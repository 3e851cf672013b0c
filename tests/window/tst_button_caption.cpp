// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The wrapped caption of the window's push buttons is laid out once and
// kept; it must look exactly as QPainter::drawText() draws the same text,
// and be laid out again when the text, the font or the button's size
// changes.

#include "window/button_caption.h"
#include "window/window_font.h"
#include "window/wrapping_push_button.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextOption>

namespace {

QFont boldWindowFont(qreal pointSize = 8.25)
{
    return windowFont(pointSize, true);
}

QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(239, 239, 239));
    return image;
}

QImage drawnByPainter(const QPushButton &button, const QRect &area)
{
    QImage image = blank(button.size());
    QPainter painter(&image);
    painter.setFont(button.font());
    painter.setPen(button.palette().color(QPalette::Active, QPalette::ButtonText));
    QTextOption wrapping(Qt::AlignCenter);
    wrapping.setWrapMode(QTextOption::WordWrap);
    painter.drawText(area, button.text(), wrapping);
    return image;
}

QImage drawnByCaption(ButtonCaption &caption, const QPushButton &button, const QRect &area)
{
    QImage image = blank(button.size());
    QPainter painter(&image);
    painter.setFont(button.font());
    caption.paint(painter, button, area, QRect(), Qt::black);
    return image;
}

QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage();
}

} // namespace

class ButtonCaptionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFontSubstitutes(); }

    void wrappedLikeThePainter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        // The window's captions on its button sizes, and sizes where the
        // lines do not fit (clipped) or fit on one line.
        const QStringList captions{
            QStringLiteral("Werte für Muster  in Liste  übern."),
            QStringLiteral("Bytes und Muster löschen"),
            QStringLiteral("Muster an Controller übertragen"),
            QStringLiteral("OPEN  COM"),
            QStringLiteral("Programmzeilen für neues Muster aneigen"),
        };
        const QList<QSize> sizes{{81, 41}, {177, 33}, {177, 41}, {40, 20}, {300, 60}};
        for (const QString &text : captions) {
            for (const QSize &size : sizes) {
                QTest::addRow("%s %dx%d", qPrintable(text), size.width(), size.height())
                    << text << size;
            }
        }
    }
    void wrappedLikeThePainter()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QPushButton button(text);
        button.setFont(boldWindowFont());
        button.resize(size);
        ButtonCaption caption(ButtonCaption::Lines::Wrapped);
        for (const QPoint shift : {QPoint(0, 0), QPoint(1, 1)}) {
            const QRect area = button.rect().adjusted(3, 2, -3, -2).translated(shift);
            QCOMPARE(drawnByCaption(caption, button, area), drawnByPainter(button, area));
        }
    }

    void laidOutAgainOnChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("font") << QStringLiteral("font");
        QTest::newRow("size") << QStringLiteral("size");
    }
    void laidOutAgainOnChange()
    {
        QFETCH(QString, change);
        // A button painted before the change must look, after it, as one
        // made with the changed property from the start.
        WrappingPushButton changed(QStringLiteral("Muster an Controller übertragen"));
        changed.setFont(boldWindowFont());
        changed.resize(81, 41);
        const QImage before = grabbed(changed);

        WrappingPushButton fresh(QStringLiteral("Muster an Controller übertragen"));
        fresh.setFont(boldWindowFont());
        fresh.resize(81, 41);
        if (change == QLatin1String("text")) {
            changed.setText(QStringLiteral("Muster laden"));
            fresh.setText(QStringLiteral("Muster laden"));
        } else if (change == QLatin1String("font")) {
            changed.setFont(boldWindowFont(12));
            fresh.setFont(boldWindowFont(12));
        } else {
            changed.resize(177, 41);
            fresh.resize(177, 41);
        }
        const QImage after = grabbed(changed);
        QVERIFY(after != before);
        QCOMPARE(after, grabbed(fresh));
    }
};

QTEST_MAIN(ButtonCaptionTest)
#include "tst_button_caption.moc"
