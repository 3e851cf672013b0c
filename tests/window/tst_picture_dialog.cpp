// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The dialog "Bild übernehmen": what it shows is what the board will show,
// and every setting changes the result at once.

#include "window/frame_preview.h"
#include "window/picture_dialog.h"

#include "gif_writer.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

// A 24 x 20 picture: a white square in the top left LED's place, a grey
// (200) one in LED 2's place, the rest black.
QImage sampleImage()
{
    QImage picture(24, 20, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            picture.setPixel(x, y, qRgb(255, 255, 255));
            picture.setPixel(x, y + 2, qRgb(200, 200, 200));
        }
    }
    return picture;
}

PictureFrames::Reading still()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(sampleImage());
    return PictureFrames::readBytes(png, QStringLiteral("probe.png"), 500, 0);
}

PictureFrames::Reading animation()
{
    QImage white(12, 10, QImage::Format_RGB32), black(12, 10, QImage::Format_RGB32);
    white.fill(qRgb(255, 255, 255));
    black.fill(qRgb(0, 0, 0));
    black.setPixel(0, 0, qRgb(255, 255, 255));
    const QByteArray gif = GifWriter::write(
        {12, 10}, {GifWriter::Frame{white, 30, GifWriter::Disposal::Unspecified, QPoint()},
                   GifWriter::Frame{black, 15, GifWriter::Disposal::Unspecified, QPoint()}});
    return PictureFrames::readBytes(gif, QStringLiteral("probe.gif"), 500, 0);
}

int litIn(const SequenceFrame &frame)
{
    const Pattern pattern = patternOf(frame);
    return int(std::count(pattern.begin(), pattern.end(), true));
}

} // namespace

class TestPictureDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheResultWithTheSettingsGiven();
    void everySettingChangesTheResultAtOnce();
    void stillTimeAndAnimationTimes();
    void settingsComeBackAsSet();
    void smallPreviewShownAtItsSize();
};

void TestPictureDialog::showsTheResultWithTheSettingsGiven()
{
    PictureDialog dialog(still(), QStringLiteral("probe.png"), PictureSettings{});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bild übernehmen"));
    QCOMPARE(dialog.frames().size(), 1);
    // Otsu splits black from the two lit squares: LEDs 1 and 2 lit.
    const Pattern lit = patternOf(dialog.frames().at(0));
    QVERIFY(lit[0] && lit[1]);
    QCOMPARE(litIn(dialog.frames().at(0)), 2);
    QCOMPARE(dialog.result()->frames(), dialog.frames());
    QCOMPARE(dialog.countLabel()->text(), QStringLiteral("1 Bild"));
    QVERIFY(!dialog.pictureLabel()->pixmap().isNull());
    QCOMPARE(dialog.pictureLabel()->pixmap().size(), QSize(24, 20));
    QVERIFY(!dialog.thresholdSlider()->isEnabled());
    QCOMPARE(dialog.insertButton()->text(), QStringLiteral("Einfügen"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Abbrechen"));
}

void TestPictureDialog::everySettingChangesTheResultAtOnce()
{
    PictureDialog dialog(still(), QStringLiteral("probe.png"), PictureSettings{});
    // A threshold by hand above the grey leaves only LED 1.
    dialog.automaticBox()->setChecked(false);
    QVERIFY(dialog.thresholdSlider()->isEnabled());
    dialog.thresholdSlider()->setValue(220);
    QCOMPARE(litIn(dialog.frames().at(0)), 1);
    QCOMPARE(dialog.result()->frames(), dialog.frames());
    // Inverted: all but LED 1.
    dialog.invertBox()->setChecked(true);
    QCOMPARE(litIn(dialog.frames().at(0)), 119);
    QVERIFY(!patternOf(dialog.frames().at(0))[0]);
    dialog.invertBox()->setChecked(false);
    // Stretched onto 12 x 10 the same picture fills the same LEDs (24 x 20
    // is a whole multiple), so the fit is told by a threshold below the
    // grey and the squares' places: still LEDs 1 and 2.
    dialog.thresholdSlider()->setValue(50);
    dialog.fitBox()->setCurrentIndex(dialog.fitBox()->findText(QStringLiteral("Strecken")));
    QCOMPARE(litIn(dialog.frames().at(0)), 2);
    // Dithering a threshold of 0 lights whatever is above it.
    dialog.ditherBox()->setChecked(true);
    QVERIFY(litIn(dialog.frames().at(0)) >= 2);
    QCOMPARE(dialog.result()->frames(), dialog.frames());
}

void TestPictureDialog::stillTimeAndAnimationTimes()
{
    PictureDialog picture(still(), QStringLiteral("probe.png"), PictureSettings{});
    QVERIFY(picture.timeBox()->isEnabled());
    QCOMPARE(picture.timeBox()->value(), 500);
    picture.timeBox()->setValue(1200);
    QCOMPARE(picture.frames().at(0).timeMs, 1200);

    PictureDialog moving(animation(), QStringLiteral("probe.gif"), PictureSettings{});
    QVERIFY(!moving.timeBox()->isEnabled());
    QCOMPARE(moving.frames().size(), 2);
    QCOMPARE(moving.frames().at(0).timeMs, 300);
    QCOMPARE(moving.frames().at(1).timeMs, 150);
    QCOMPARE(moving.countLabel()->text(), QStringLiteral("2 Bilder"));
    QCOMPARE(litIn(moving.frames().at(0)), 120);
    QCOMPARE(litIn(moving.frames().at(1)), 1);
    // The animation plays in the result with its own times, the picture as
    // read beside it.
    QSignalSpy shown(moving.result(), &FramePreview::frameShown);
    QVERIFY(shown.wait(2000));
    QCOMPARE(shown.last().at(0).toInt(), 1);
    QCOMPARE(moving.result()->shownFrame(), 1);
    QCOMPARE(moving.pictureLabel()->pixmap().toImage().pixel(5, 5), qRgb(0, 0, 0));
}

void TestPictureDialog::settingsComeBackAsSet()
{
    PictureSettings given;
    given.fit = PictureFit::Fill;
    given.automatic = false;
    given.threshold = 77;
    given.invert = true;
    given.dither = true;
    given.stillTimeMs = 900;
    PictureDialog dialog(still(), QStringLiteral("probe.png"), given);
    const PictureSettings back = dialog.settings();
    QCOMPARE(back.fit, given.fit);
    QCOMPARE(back.automatic, false);
    QCOMPARE(back.threshold, 77);
    QCOMPARE(back.invert, true);
    QCOMPARE(back.dither, true);
    QCOMPARE(back.stillTimeMs, 900);
    QCOMPARE(dialog.frames(), pictureFrames(still(), given));
}

void TestPictureDialog::smallPreviewShownAtItsSize()
{
    // A long animation's frame: its preview made at 40 pixels stands for
    // a picture of 256 x 128, and is shown at that size.
    PictureFrames::Reading reading = still();
    QImage small(40, 20, QImage::Format_ARGB32);
    small.fill(qRgb(255, 0, 0));
    reading.frames[0].preview = small;
    reading.frames[0].previewSize = QSize(256, 128);
    PictureDialog dialog(std::move(reading), QStringLiteral("lang.gif"), PictureSettings{});
    const QPixmap shown = dialog.pictureLabel()->pixmap();
    QCOMPARE(shown.size(), QSize(256, 128));
    QCOMPARE(shown.toImage().pixel(128, 64), qRgb(255, 0, 0));
}

QTEST_MAIN(TestPictureDialog)
#include "tst_picture_dialog.moc"
