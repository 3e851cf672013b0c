// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// From pixels to LEDs: each pixel's brightness, the area mean over each
// LED's cell under the three fits, the automatic threshold, inverting and
// dithering, checked against hand-made pictures.

#include "picture/brightness_image.h"
#include "picture/led_cells.h"
#include "picture/lit_leds.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(PictureFit)

namespace {

// A pattern drawn as ten rows of twelve characters, '#' lit.
Pattern patternOf(std::initializer_list<const char *> rows)
{
    Pattern pattern{};
    int row = 1;
    for (const char *line : rows) {
        for (int column = 1; column <= Leds::ColumnCount; ++column)
            pattern[Leds::number(column, row) - 1] = line[column - 1] == '#';
        ++row;
    }
    return pattern;
}

QString drawn(const Pattern &pattern)
{
    QString text;
    for (int row = 1; row <= Leds::RowCount; ++row) {
        for (int column = 1; column <= Leds::ColumnCount; ++column)
            text += pattern[Leds::number(column, row) - 1] ? u'#' : u'.';
        text += u'\n';
    }
    return text;
}

// The board's pattern drawn in black and white, each LED as a square of
// `scale` pixels.
QImage pictureOf(const Pattern &pattern, int scale)
{
    QImage picture(Leds::ColumnCount * scale, Leds::RowCount * scale, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             pattern[Leds::number(x / scale + 1, y / scale + 1) - 1]
                                 ? qRgb(255, 255, 255)
                                 : qRgb(0, 0, 0));
    return picture;
}

QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

Pattern automaticallyLit(const QImage &picture, PictureFit fit)
{
    return litLeds(cellValues(brightnessOf(picture), fit), LightingChoice{});
}

} // namespace

class TestPictureConversion : public QObject
{
    Q_OBJECT

private slots:
    void brightnessWeighsColoursAndAlpha_data();
    void brightnessWeighsColoursAndAlpha();
    void wholeMultiplesGiveTheirWhitePixels_data();
    void wholeMultiplesGiveTheirWhitePixels();
    void fitsPlaceThePictureAsTheyPromise();
    void thinLineSurvivesTheAreaMean();
    void automaticThresholdSplitsTwoGreys();
    void equalValuesAreLitFrom128_data();
    void equalValuesAreLitFrom128();
    void handThresholdAndInvert();
    void ditheringSpreadsTheError();
    void tinyPicturesAreScaledUp();
};

void TestPictureConversion::brightnessWeighsColoursAndAlpha_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<double>("brightness");
    QTest::newRow("white") << qRgba(255, 255, 255, 255) << 255.0;
    QTest::newRow("black") << qRgba(0, 0, 0, 255) << 0.0;
    QTest::newRow("red") << qRgba(255, 0, 0, 255) << 0.2126 * 255;
    QTest::newRow("green") << qRgba(0, 255, 0, 255) << 0.7152 * 255;
    QTest::newRow("blue") << qRgba(0, 0, 255, 255) << 0.0722 * 255;
    QTest::newRow("grey 128 exactly") << qRgba(128, 128, 128, 255) << 128.0;
    QTest::newRow("transparent white is dark") << qRgba(255, 255, 255, 0) << 0.0;
    QTest::newRow("half transparent white") << qRgba(255, 255, 255, 128) << 128.0;
}

void TestPictureConversion::brightnessWeighsColoursAndAlpha()
{
    QFETCH(QRgb, pixel);
    QFETCH(double, brightness);
    const BrightnessImage image = brightnessOf(filled(1, 1, pixel));
    QCOMPARE(image.width, 1);
    QCOMPARE(image.height, 1);
    QVERIFY2(qAbs(image.values.at(0) - brightness) < 1e-9,
             qPrintable(QString::number(image.values.at(0), 'g', 17)));
    if (brightness == 128.0 || brightness == 0.0 || brightness == 255.0)
        QCOMPARE(image.values.at(0), brightness); // exact, not a hair below
}

void TestPictureConversion::wholeMultiplesGiveTheirWhitePixels_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<PictureFit>("fit");
    for (int scale : {1, 2, 10}) {
        for (auto [fit, name] : {std::pair{PictureFit::Fit, "fit"},
                                 {PictureFit::Fill, "fill"},
                                 {PictureFit::Stretch, "stretch"}})
            QTest::addRow("%dx %s", scale, name) << scale << fit;
    }
}

void TestPictureConversion::wholeMultiplesGiveTheirWhitePixels()
{
    QFETCH(int, scale);
    QFETCH(PictureFit, fit);
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        Pattern pattern{};
        for (bool &on : pattern)
            on = random.bounded(2) == 1;
        pattern[0] = true; // never all alike
        pattern[1] = false;
        QCOMPARE(drawn(automaticallyLit(pictureOf(pattern, scale), fit)), drawn(pattern));
    }
}

void TestPictureConversion::fitsPlaceThePictureAsTheyPromise()
{
    // A white picture 24 x 10 pixels with its left half black: twice as wide
    // for its height as the board.
    QImage picture = filled(24, 10, qRgb(255, 255, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const BrightnessImage brightness = brightnessOf(picture);

    // Fit: cells of 2 x 2 pixels, the picture's 10 rows centred on the
    // board's 20: rows 1 and 2 and 9 and 10 margin, rows 3 and 8 half on it.
    const CellValues fit = cellValues(brightness, PictureFit::Fit);
    for (int row = 1; row <= 10; ++row) {
        const double expected = row <= 2 || row >= 9 ? 0.0 : row == 3 || row == 8 ? 127.5 : 255.0;
        QCOMPARE(fit[Leds::number(1, row) - 1], 0.0);
        QCOMPARE(fit[Leds::number(6, row) - 1], 0.0);
        QCOMPARE(fit[Leds::number(7, row) - 1], expected);
        QCOMPARE(fit[Leds::number(12, row) - 1], expected);
    }
    // Fill: cells of 1 x 1 pixel, the middle 12 columns shown: 6 black, 6 white.
    const CellValues fill = cellValues(brightness, PictureFit::Fill);
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 12; ++column)
            QCOMPARE(fill[Leds::number(column, row) - 1], column <= 6 ? 0.0 : 255.0);
    }
    // Stretch: cells of 2 x 1 pixels, the whole width: 6 black, 6 white too,
    // but from all 24 columns; a picture with a white first column tells
    // the two apart.
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    const CellValues stretch = cellValues(brightnessOf(picture), PictureFit::Stretch);
    QCOMPARE(stretch[Leds::number(1, 1) - 1], 127.5);
    QCOMPARE(cellValues(brightnessOf(picture), PictureFit::Fill)[Leds::number(1, 1) - 1], 0.0);
}

void TestPictureConversion::thinLineSurvivesTheAreaMean()
{
    // A black picture of 1200 x 1000 pixels with one white line one pixel
    // wide, down through column 7 and across through row 4: a sample of one
    // pixel per LED would miss both.
    QImage picture = filled(1200, 1000, qRgb(0, 0, 0));
    for (int y = 0; y < 1000; ++y)
        picture.setPixel(651, y, qRgb(255, 255, 255));
    for (int x = 0; x < 1200; ++x)
        picture.setPixel(x, 333, qRgb(255, 255, 255));
    const CellValues values = cellValues(brightnessOf(picture), PictureFit::Fit);
    QCOMPARE(values[Leds::number(7, 1) - 1], 2.55);
    QVERIFY(values[Leds::number(7, 4) - 1] > values[Leds::number(7, 1) - 1]);
    const Pattern lit = litLeds(values, LightingChoice{});
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 12; ++column)
            QCOMPARE(lit[Leds::number(column, row) - 1], column == 7 || row == 4);
    }
}

void TestPictureConversion::automaticThresholdSplitsTwoGreys()
{
    // The left six columns grey 60, the right six grey 200: every t from 60
    // to 199 splits them alike; the smallest is taken.
    QImage picture = filled(12, 10, qRgb(200, 200, 200));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            picture.setPixel(x, y, qRgb(60, 60, 60));
    const CellValues values = cellValues(brightnessOf(picture), PictureFit::Stretch);
    QCOMPARE(automaticThreshold(values), std::optional<int>(60));
    const Pattern lit = litLeds(values, LightingChoice{});
    for (int led = 1; led <= Leds::Count; ++led)
        QCOMPARE(lit[led - 1], Leds::columnOf(led) > 6);

    // Three greys: Otsu's t lies where the variance between the classes
    // is largest, here between the two darker greys and the bright one.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 2; ++x)
            picture.setPixel(x, y, qRgb(70, 70, 70));
    const std::optional<int> t =
        automaticThreshold(cellValues(brightnessOf(picture), PictureFit::Stretch));
    QVERIFY(t && *t >= 70 && *t < 200);
}

void TestPictureConversion::equalValuesAreLitFrom128_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("lit");
    QTest::newRow("127") << 127 << false;
    QTest::newRow("128") << 128 << true;
    QTest::newRow("black") << 0 << false;
    QTest::newRow("white") << 255 << true;
}

void TestPictureConversion::equalValuesAreLitFrom128()
{
    QFETCH(int, grey);
    QFETCH(bool, lit);
    const CellValues values =
        cellValues(brightnessOf(filled(37, 23, qRgb(grey, grey, grey))), PictureFit::Stretch);
    QCOMPARE(automaticThreshold(values), std::nullopt);
    Pattern expected;
    expected.fill(lit);
    QCOMPARE(litLeds(values, LightingChoice{}), expected);
    expected.fill(!lit);
    QCOMPARE(litLeds(values, LightingChoice{std::nullopt, true, false}), expected);

    // Values that differ, but by less than any whole threshold can split,
    // are as good as equal.
    CellValues close{};
    for (int i = 0; i < Leds::Count; ++i)
        close[i] = grey + (i % 2 ? 0.25 : 0.75);
    if (grey < 255) {
        QCOMPARE(automaticThreshold(close), std::nullopt);
        expected.fill(lit);
        QCOMPARE(litLeds(close, LightingChoice{}), expected);
    }
}

void TestPictureConversion::handThresholdAndInvert()
{
    CellValues values{};
    for (int i = 0; i < Leds::Count; ++i)
        values[i] = i * 2; // 0, 2, ..., 238
    const Pattern above100 = litLeds(values, LightingChoice{100, false, false});
    const Pattern inverted = litLeds(values, LightingChoice{100, true, false});
    for (int i = 0; i < Leds::Count; ++i) {
        QCOMPARE(above100[i], values[i] > 100); // 100 itself stays dark
        QCOMPARE(inverted[i], !above100[i]);
    }
    Pattern none{};
    QCOMPARE(litLeds(values, LightingChoice{255, false, false}), none);
}

void TestPictureConversion::ditheringSpreadsTheError()
{
    // A soft diagonal ramp, dithered against a threshold of 127; the
    // expected pattern was worked out by hand-written Floyd-Steinberg
    // elsewhere, row by row, errors off the board dropped.
    CellValues values{};
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 12; ++column)
            values[Leds::number(column + 1, row + 1) - 1] =
                (column * 255.0 / 11 + row * 255.0 / 9) / 2;
    const Pattern expected = patternOf({
        ".......#..#.",
        "....#.#.#.#.",
        "..#....#.#.#",
        "...#.#.#.##.",
        ".#..#.#.#.##",
        "..#.#.#.###.",
        "#.#.#.##.###",
        ".#.#.#.###.#",
        ".#.#####.###",
        "#.#.#.######",
    });
    QCOMPARE(drawn(litLeds(values, LightingChoice{127, false, true})), drawn(expected));

    // Without dithering the same ramp is cut in two along its diagonal.
    const Pattern plain = litLeds(values, LightingChoice{127, false, false});
    for (int i = 0; i < Leds::Count; ++i)
        QCOMPARE(plain[i], values[i] > 127);

    // A flat grey a quarter bright lights about a quarter of the LEDs.
    CellValues quarter;
    quarter.fill(63.75);
    const Pattern spread = litLeds(quarter, LightingChoice{std::nullopt, false, true});
    const auto litCount = std::count(spread.begin(), spread.end(), true);
    QVERIFY2(litCount >= 25 && litCount <= 35, qPrintable(QString::number(litCount)));
}

void TestPictureConversion::tinyPicturesAreScaledUp()
{
    // A 3 x 2 picture, white on the right: stretched, each pixel covers 4 x 5
    // LEDs; fitted, 4 x 4 LEDs, with a dark margin of one row above and below.
    QImage picture = filled(3, 2, qRgb(0, 0, 0));
    picture.setPixel(2, 0, qRgb(255, 255, 255));
    picture.setPixel(2, 1, qRgb(255, 255, 255));
    const Pattern stretched = automaticallyLit(picture, PictureFit::Stretch);
    const Pattern fitted = automaticallyLit(picture, PictureFit::Fit);
    for (int led = 1; led <= Leds::Count; ++led) {
        QCOMPARE(stretched[led - 1], Leds::columnOf(led) >= 9);
        const int row = Leds::rowOf(led);
        QCOMPARE(fitted[led - 1], Leds::columnOf(led) >= 9 && row >= 2 && row <= 9);
    }
    QCOMPARE(cellValues(BrightnessImage{}, PictureFit::Fit), CellValues{});
}

QTEST_GUILESS_MAIN(TestPictureConversion)
#include "tst_picture_conversion.moc"
