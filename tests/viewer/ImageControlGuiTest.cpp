/*
 * Renders ImageControl into plain images and checks their pixels. A one-pixel checkerboard shows
 * any resampling as grey, and a red fill before rendering shows any area left unpainted. renderAt
 * sizes the target by the device pixel ratio, so one widget size can be tested on ordinary and
 * dense screens.
 */
#include "viewer/ImageControl.h"

#include "support/Pixels.h"

#include <gtest/gtest.h>

namespace {

// One-pixel black and white checks: any resampling shows up as grey.
QImage checkerboard(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

QImage renderAt(ImageControl& control, qreal dpr) {
    QImage out(control.size() * dpr, QImage::Format_RGB32);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::red);
    control.render(&out);
    return out;
}

int greyPixels(const QImage& image) {
    int grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = qGray(image.pixel(x, y));
            // Only values strictly between 40 and 215 count as grey, so near-black and near-white
            // pixels pass.
            if (v > 40 && v < 215)
                ++grey;
        }
    return grey;
}

} // namespace

TEST(ImageControl, ZoomedInPixelsStaySharpBlocks) {
    ImageControl control;
    control.setPicture(checkerboard(8));
    // 8 picture pixels over 32 widget pixels is a factor of 4. Picture pixel (1,0) covers x from 4
    // to 7, so (3,3) is still black, (4,0) is white, and (31,31) falls in picture pixel (7,7),
    // which is black.
    control.resize(32, 32); // 400 %
    const QImage out = renderAt(control, 1);
    EXPECT_EQ(greyPixels(out), 0);
    EXPECT_TRUE(qvtest::pixelIs(out, 0, 0, Qt::black));
    EXPECT_TRUE(qvtest::pixelIs(out, 3, 3, Qt::black));
    EXPECT_TRUE(qvtest::pixelIs(out, 4, 0, Qt::white));
    EXPECT_TRUE(qvtest::pixelIs(out, 31, 31, Qt::black));
    EXPECT_EQ(qvtest::countPixels(out, out.rect(), Qt::red), 0);
}

TEST(ImageControl, ZoomedOutIsSmoothedNotDecimated) {
    ImageControl control;
    control.setPicture(checkerboard(64));
    control.resize(32, 32); // 50 %
    const QImage out = renderAt(control, 1);
    // Dropping every other pixel would give one flat colour; averaging gives mid grey.
    const int grey = qGray(out.pixel(16, 16));
    // The bounds allow about 37 either side of the 127 that averaging black and white gives.
    EXPECT_GT(grey, 90);
    EXPECT_LT(grey, 165);
    EXPECT_EQ(qvtest::countPixels(out, out.rect(), Qt::red), 0);
}

TEST(ImageControl, HighDensityScreenGetsEveryPicturePixel) {
    // At 50 % on a screen of density 2 each picture pixel has exactly one device pixel.
    ImageControl control;
    control.setPicture(checkerboard(64));
    control.resize(32, 32);
    const QImage out = renderAt(control, 2);
    // 32 widget pixels at ratio 2 give 64 device pixels, one per picture pixel, so (10,10), where
    // x + y is even, is black and (11,10) is white.
    ASSERT_EQ(out.size(), QSize(64, 64));
    EXPECT_EQ(greyPixels(out), 0);
    EXPECT_TRUE(qvtest::pixelIs(out, 10, 10, Qt::black));
    EXPECT_TRUE(qvtest::pixelIs(out, 11, 10, Qt::white));
}

TEST(ImageControl, HugeZoomPaintsOnlyWhatIsExposed) {
    ImageControl control;
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(99, 99, Qt::blue);
    control.setPicture(picture);
    control.resize(6400, 6400); // 6400 %
    QImage out(64, 64, QImage::Format_RGB32);
    out.fill(Qt::red);
    // At factor 64, picture pixel (99,99) covers widget pixels from 99 × 64 = 6336 to 6399. Only
    // that region is rendered into the 64 × 64 target, and every pixel there must come out blue.
    control.render(&out, QPoint(), QRegion(6336, 6336, 64, 64));
    EXPECT_EQ(qvtest::countPixels(out, out.rect(), Qt::blue), 64 * 64);
}
