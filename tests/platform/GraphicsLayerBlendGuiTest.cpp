/*
 * Checks that qv::blendLayer, given a layer image and the LayerRuns computed from it, writes into
 * a picture exactly the pixels QPainter would give when drawing the layer at some opacity. picture
 * and layer build 256×256 grids that pair every channel value of one with every value of the other
 * and leave transparent gaps, so runs of many lengths and alignments occur. samePixels reports the
 * first differing pixel when a comparison fails.
 */
#include "platform/GraphicsLayerBlend.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Every channel value of the picture meets every channel value of the layer: a 256 x 256 grid
// where x gives the picture's value and y the layer's. Each row is one run of paint, with gaps of
// untouched pixels at varying places so runs of every length and alignment occur.
QImage picture(QImage::Format format) {
    QImage image(256, 256, format);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Keeping every channel at or below a makes each pixel valid premultiplied ARGB. For
            // example, x = 10, y = 0 gives a = 70 and the pixel (10, 30, 60, 70).
            const int a = format == QImage::Format_RGB32 ? 255 : std::max(x, (x * 7 + y) & 255);
            const int v = std::min(x, a);
            image.setPixel(x, y, qRgba(v, (v * 3) % (a + 1), a - v, a));
        }
    return image;
}

// Paint of many colours (opaque or not), or all of one colour as an aliased stroke leaves it.
QImage layer(bool opaque, QRgb only = 0) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Gaps take 5 of every 37 columns, shifted by 3 per row: row 0 has them at x 0..4,
            // 37..41 and so on, row 1 at x 0..1, 34..38 and so on.
            const bool gap = (x + y * 3) % 37 < 5;
            const int a = opaque ? 255 : (x * 13 + y) & 255;
            const int v = std::min(y, a);
            const QRgb colour = only ? only : qRgba(v, a - v, (v * 5) % (a + 1), a);
            image.setPixel(x, y, gap ? 0u : colour);
        }
    return image;
}

// The first pixel where two pictures differ, for a readable failure.
testing::AssertionResult samePixels(const QImage& actual, const QImage& expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    if (actual.size() != expected.size() || actual.format() != expected.format())
        return testing::AssertionFailure() << "size or format differs";
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return testing::AssertionFailure()
                       << "at " << x << "," << y << std::hex << ": " << actual.pixel(x, y)
                       << " instead of " << expected.pixel(x, y);
    return testing::AssertionSuccess();
}

TEST(GraphicsLayerBlend, GivesThePaintersPixelsAtEveryOpacity) {
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (QRgb only : {0u, 0xFFC01040u, 0xFF00FF00u, 0x80402010u, 0x33330000u}) {
            for (bool opaque : {true, false}) {
                const QImage base = picture(format);
                const QImage paint = layer(opaque, only);
                const qv::LayerRuns runs(paint);
                // A layer filled with one colour (apart from transparent gaps) must be detected as
                // uniform, and the many-coloured one must not.
                ASSERT_EQ(runs.uniform(), only != 0);
                ASSERT_TRUE(qv::canBlendLayerOn(base));
                for (int alpha = 0; alpha <= 255; ++alpha) {
                    SCOPED_TRACE(testing::Message()
                                 << "format " << int(format) << " opaque " << opaque << " colour "
                                 << only << " alpha " << alpha);
                    const double opacity = alpha / 255.0;
                    QImage expected = base;
                    {
                        QPainter p(&expected);
                        p.setOpacity(opacity);
                        p.drawImage(QPoint(0, 0), paint);
                    }
                    QImage blended = base;
                    // QPainter's result is the reference, so for all 256 opacities blendLayer must
                    // reproduce its rounding bit for bit, not approximately.
                    qv::blendLayer(blended, paint, runs, {0, 0}, qv::rasterOpacity(opacity));
                    ASSERT_TRUE(samePixels(blended, expected));
                }
            }
        }
    }
}

TEST(GraphicsLayerBlend, LaysOnlyWhereLayerAndPictureMeetAndKeepsThePaintersBuffer) {
    QImage base(40, 30, QImage::Format_RGB32);
    base.fill(qRgb(200, 190, 180));
    QImage paint(20, 20, QImage::Format_ARGB32_Premultiplied);
    paint.fill(qRgba(0, 0, 128, 128));
    paint.setPixel(3, 2, qRgba(200, 0, 0, 255));
    const qv::LayerRuns runs(paint);
    // The 20×20 layer lands fully inside the 40×30 picture, overhangs the left and bottom edges,
    // overhangs the top and right edges, and finally misses it entirely, where nothing may change.
    for (QPoint at : {QPoint(5, 4), QPoint(-6, 20), QPoint(30, -10), QPoint(100, 100)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        QImage expected = base;
        {
            QPainter p(&expected);
            p.setOpacity(0.6);
            p.drawImage(at, paint);
        }
        QImage blended = base;
        QPainter active(&blended);
        const uchar* buffer = blended.constBits();
        qv::blendLayer(blended, paint, runs, at, qv::rasterOpacity(0.6));
        // The same data pointer, taken while a painter is active on the image, shows that
        // blendLayer wrote in place instead of reallocating the buffer.
        EXPECT_EQ(blended.constBits(), buffer);
        active.end();
        EXPECT_TRUE(samePixels(blended, expected));
    }
    // Only premultiplied or RGB32 data at a device pixel ratio of 1 are accepted: plain ARGB32 and
    // a ratio of 2 are both refused.
    EXPECT_FALSE(qv::canBlendLayerOn(QImage(4, 4, QImage::Format_ARGB32)));
    QImage hiDpi(4, 4, QImage::Format_RGB32);
    hiDpi.setDevicePixelRatio(2);
    EXPECT_FALSE(qv::canBlendLayerOn(hiDpi));
}

} // namespace
