/*
 * Checks that drawing through qv::Graphics with a qv::StrokeCache attached gives exactly the
 * pixels of drawing without one. Each paint helper starts from a freshly built background, applies
 * a painter setup, attaches the cache or nullptr and draws one stroke or fill, so cached and
 * uncached images can be compared with ==. The tests vary image format, painter state and the
 * drawn shape, changing it step by step so that a kept result must notice each change. Further
 * tests check that a cache copes with a different device size and with clear(), and that all
 * caches together stay within the shared byte budget from setBudget and give it back when
 * destroyed.
 */
#include "platform/Graphics.h"

#include "support/Pixels.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A background where every pixel differs from its neighbours, so that any blend shows.
QImage background(QImage::Format format) {
    // Built as ARGB32 first so alpha can be set per pixel: for formats other than RGB32 it runs
    // from 90 to 255, since (x * y) % 166 lies in 0..165; at x = 3, y = 4 it is 102.
    QImage image(120, 90, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgba((x * 7) & 255, (y * 11) & 255, (x + y * 3) & 255,
                                 format == QImage::Format_RGB32 ? 255 : 90 + (x * y) % 166));
    // Both sides of every comparison are built with the same format, so whatever the conversion
    // does to the stored values is the same on each side.
    return image.convertToFormat(format);
}

// With ellipse set, from and to are corners of the ellipse's box; otherwise they are the ends of a
// three-point curve.
struct Stroke {
    qv::GPen pen;
    QPointF from;
    QPointF to;
    bool ellipse = false;
};

// How the painter is set before the stroke: nothing, a clip, an opacity or a scale.
using PainterSetup = std::function<void(QPainter&)>;

// A new background on every call keeps earlier paints out of the result, and the setup runs on the
// painter before Graphics wraps it, so the shape is drawn under that clip, opacity or transform.
// The curve's middle point is the midpoint pushed 9 pixels down, so (10,12) to (100,70) bends
// through (55,50).
QImage paint(const Stroke& s, QImage::Format format, const PainterSetup& setup,
             qv::StrokeCache* cache) {
    QImage image = background(format);
    QPainter painter(&image);
    setup(painter);
    qv::Graphics g(painter);
    g.setStrokeCache(cache);
    if (s.ellipse)
        g.drawEllipse(s.pen, QRectF(s.from, s.to));
    else
        g.drawCurve(s.pen, {s.from, (s.from + s.to) / 2 + QPointF(0, 9), s.to});
    return image;
}

// Both ends get the same cap, and a dash pattern is set only when dashes are given, so an empty
// vector leaves the pen solid.
qv::GPen pen(qv::Argb color, float width, qv::LineCap cap, qv::DashCap dashCap,
             std::vector<float> dashes = {}) {
    qv::GPen p(color, width);
    p.setLineCap(cap, cap, dashCap);
    p.setLineJoin(qv::LineJoin::Round);
    if (!dashes.empty())
        p.setDashPattern(dashes);
    return p;
}

// The stroke list mixes opaque and translucent colours, dashed and solid pens, several caps and
// one ellipse.
TEST(StrokeCache, KeptStrokesPaintTheSamePixelsAsFreshOnesWhateverChanges) {
    using C = qv::LineCap;
    using D = qv::DashCap;
    const Stroke strokes[] = {
        {pen(0xFFC01010u, 5, C::Round, D::Round), {10, 12}, {100, 70}},
        {pen(0x99203080u, 7, C::Round, D::Round, {1.0f, 0.2f}), {15, 10}, {105, 60}},
        {pen(0x66008000u, 4, C::Triangle, D::Triangle, {1.0f, 0.2f}), {12, 15}, {90, 75}, true},
        {pen(0xFF000000u, 3, C::Flat, D::Flat, {1, 1}), {8, 80}, {110, 20}},
        {pen(0x33FF8000u, 6, C::ArrowAnchor, D::Flat), {20, 70}, {100, 15}},
    };
    // Each is a change the kept stroke must notice.
    const std::function<void(Stroke&)> changes[] = {
        [](Stroke& s) { s.to += QPointF(3, -2); },
        [](Stroke& s) { s.pen.setWidth(s.pen.width() + 1); },
        [](Stroke& s) { s.pen.setColor(s.pen.color() ^ 0x00FF00FFu); },
        [](Stroke& s) { s.pen.setColor((s.pen.color() & 0x00FFFFFFu) | 0x80000000u); },
        [](Stroke& s) { s.pen.setLineCap(C::Square, C::Flat, qv::DashCap::Flat); },
        [](Stroke& s) { s.pen.setDashStyle(qv::DashStyle::DashDot); },
    };
    // Clip, opacity and scale each alter which pixels a stroke touches or how strongly, so the
    // cache is checked under each of them.
    const PainterSetup setups[] = {
        [](QPainter&) {},
        [](QPainter& p) { p.setClipRect(20, 10, 60, 50); },
        [](QPainter& p) { p.setOpacity(0.5); },
        [](QPainter& p) { p.scale(1.5, 1.25); },
    };
    // RGB32 is opaque, while the other two keep alpha premultiplied or not, and blending differs
    // across the three.
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        for (std::size_t si = 0; si < std::size(setups); ++si) {
            for (std::size_t k = 0; k < std::size(strokes); ++k) {
                SCOPED_TRACE(testing::Message()
                             << "format " << int(format) << " setup " << si << " stroke " << k);
                // A new cache for every format, setup and stroke, so nothing kept in one case
                // reaches the next.
                qv::StrokeCache cache;
                Stroke s = strokes[k];
                const QImage fresh = paint(s, format, setups[si], nullptr);
                // The first cached paint fills the cache and the second can reuse what was kept;
                // both must equal the uncached image.
                EXPECT_EQ(paint(s, format, setups[si], &cache), fresh);
                EXPECT_EQ(paint(s, format, setups[si], &cache), fresh) << "second paint";
                for (std::size_t c = 0; c < std::size(changes); ++c) {
                    // The changes pile up on s: after change 2 the stroke is moved, one pixel
                    // wider and recoloured, so each step is compared with an uncached paint of the
                    // same cumulative stroke.
                    changes[c](s);
                    EXPECT_EQ(paint(s, format, setups[si], &cache),
                              paint(s, format, setups[si], nullptr))
                        << "after change " << c;
                }
            }
        }
    }
}

// paintFill uses fillRectangle for 0, fillEllipse for 1 and fillRegion for any other value.
struct Fill {
    qv::GBrush brush;
    QRectF box;
    int shape; // 0 rectangle, 1 ellipse, 2 region
};

// The region is the ellipse inside the box's integer rectangle joined with that rectangle moved in
// by 30 on the left, up by 8 at the top, out by 10 on the right and up by 20 at the bottom, so it
// sticks out above and to the right of the ellipse.
QImage paintFill(const Fill& f, QImage::Format format, const PainterSetup& setup,
                 qv::StrokeCache* cache) {
    QImage image = background(format);
    QPainter painter(&image);
    setup(painter);
    qv::Graphics g(painter);
    g.setStrokeCache(cache);
    if (f.shape == 0)
        g.fillRectangle(f.brush, f.box);
    else if (f.shape == 1)
        g.fillEllipse(f.brush, f.box);
    else
        g.fillRegion(f.brush, QRegion(f.box.toRect(), QRegion::Ellipse) +
                                  QRegion(f.box.toRect().adjusted(30, -8, 10, -20)));
    return image;
}

TEST(StrokeCache, KeptFillsPaintTheSamePixelsAsFreshOnesWhateverChanges) {
    using H = qv::HatchStyle;
    // The second box has negative width and height, spanning back from (100, 80), and the third
    // lies on half pixels, so both unnormalised and fractional boxes go through the cache.
    const Fill fills[] = {
        {qv::GBrush::hatch(H::DiagonalCross, 0xFF2040C0u, 0), {10, 8, 90, 70}, 0},
        {qv::GBrush::hatch(H::Horizontal, 0x99C02020u, 0x33FFFF00u), {100, 80, -85, -66}, 1},
        {qv::GBrush::solid(0x66008000u), {12.5, 10.5, 80, 60}, 1},
        {qv::GBrush::hatch(H::BackwardDiagonal, 0xFF000000u, 0), {15, 20, 80, 60}, 2},
        {qv::GBrush::solid(0xFF405060u), {5, 5, 110, 80}, 2},
    };
    const std::function<void(Fill&)> changes[] = {
        [](Fill& f) { f.box.translate(3, -2); },
        [](Fill& f) { f.box.setWidth(f.box.width() - 7); },
        [](Fill& f) {
            // Only the hatch style and foreground change here; the background colour is carried
            // over from the current brush.
            f.brush = qv::GBrush::hatch(H::Vertical, f.brush.foreground() ^ 0x00FF00FFu,
                                        f.brush.background());
        },
        [](Fill& f) { f.brush = qv::GBrush::solid(0x80102030u); },
        [](Fill& f) { f.brush = qv::GBrush::hatch(H::Cross, 0xFF000000u, 0x40FFFFFFu); },
    };
    // Translation and brush origin are added for fills because they move where a hatch pattern
    // lines up.
    const PainterSetup setups[] = {
        [](QPainter&) {},
        [](QPainter& p) { p.setClipRect(20, 10, 60, 50); },
        [](QPainter& p) { p.setOpacity(0.5); },
        [](QPainter& p) { p.translate(7, 3); },
        [](QPainter& p) { p.scale(1.5, 1.25); },
        [](QPainter& p) { p.setBrushOrigin(3, 2); },
    };
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        for (std::size_t si = 0; si < std::size(setups); ++si) {
            for (std::size_t k = 0; k < std::size(fills); ++k) {
                SCOPED_TRACE(testing::Message()
                             << "format " << int(format) << " setup " << si << " fill " << k);
                qv::StrokeCache cache;
                Fill f = fills[k];
                const QImage fresh = paintFill(f, format, setups[si], nullptr);
                // Guards against a vacuous pass: if the fill drew nothing, cached and uncached
                // images would match trivially.
                EXPECT_NE(fresh, background(format)) << "nothing drawn";
                EXPECT_EQ(paintFill(f, format, setups[si], &cache), fresh);
                EXPECT_EQ(paintFill(f, format, setups[si], &cache), fresh) << "second paint";
                for (std::size_t c = 0; c < std::size(changes); ++c) {
                    changes[c](f);
                    // Computed once per change, since the uncached reference does not depend on
                    // how many times the cached paint runs.
                    const QImage changed = paintFill(f, format, setups[si], nullptr);
                    // The first paint after a change fills, the next lays the kept layer.
                    for (int round = 0; round < 2; ++round)
                        EXPECT_EQ(paintFill(f, format, setups[si], &cache), changed)
                            << "after change " << c << " round " << round;
                }
            }
        }
    }
}

// Two rounds paint the same ellipse twice onto the same image, so the second round blends over the
// first; this runs once with an opaque and once with a translucent colour.
TEST(StrokeCache, FollowsTheDeviceAndCanBeEmptied) {
    // Larger than the strokes whose painted image is kept.
    for (qv::Argb color : {0xFF102030u, 0x80102030u}) {
        QImage big(800, 600, QImage::Format_RGB32);
        big.fill(Qt::white);
        QImage bigFresh = big;
        qv::StrokeCache bigCache;
        // The nullptr is cast so both pairs have the same type and the braced list can be deduced.
        for (int round = 0; round < 2; ++round)
            for (auto [image, kept] :
                 {std::pair{&big, &bigCache},
                  std::pair{&bigFresh, static_cast<qv::StrokeCache*>(nullptr)}}) {
                qv::Graphics g(image);
                g.setStrokeCache(kept);
                g.drawEllipse(qv::GPen(color, 9), QRectF(5, 5, 790, 590));
            }
        EXPECT_EQ(big, bigFresh);
        // Fewer white pixels than the whole image shows the ellipse actually reached it.
        EXPECT_LT(qvtest::countPixels(big, big.rect(), Qt::white), 800 * 600) << "nothing drawn";
    }

    const Stroke s{pen(0x99FF0000u, 6, qv::LineCap::Round, qv::DashCap::Round), {5, 5}, {110, 80}};
    qv::StrokeCache cache;
    // Fills the cache while painting on the 120 by 90 background, before it is used on a smaller
    // image.
    paint(
        s, QImage::Format_RGB32, [](QPainter&) {}, &cache);

    // A smaller picture cuts the stroke differently.
    QImage small(60, 40, QImage::Format_RGB32);
    small.fill(Qt::white);
    QImage smallFresh = small;
    // The same cache now draws on a 60 by 40 image, where the curve runs past the edges, and must
    // still match an uncached paint.
    for (auto [image, kept] : {std::pair{&small, &cache},
                               std::pair{&smallFresh, static_cast<qv::StrokeCache*>(nullptr)}}) {
        qv::Graphics g(image);
        g.setStrokeCache(kept);
        g.drawCurve(s.pen, {s.from, (s.from + s.to) / 2 + QPointF(0, 9), s.to});
    }
    EXPECT_EQ(small, smallFresh);
    EXPECT_LT(qvtest::countPixels(small, small.rect(), Qt::white), 60 * 40) << "nothing drawn";

    // After clear the cache starts empty, and a paint through it must again match one without it.
    cache.clear();
    EXPECT_EQ(paint(
                  s, QImage::Format_RGB32, [](QPainter&) {}, &cache),
              paint(
                  s, QImage::Format_RGB32, [](QPainter&) {}, nullptr));
}

TEST(StrokeCache, AllCachesTogetherKeepNoMoreThanTheBudget) {
    // bytesKept counts every cache in the process, so the budget is set relative to what other
    // caches already hold.
    const qint64 before = qv::StrokeCache::bytesKept();
    // Room for a few dozen of the lines' layers and outlines, not for all of them.
    const qint64 budget = before + 600 * 1024;
    qv::StrokeCache::setBudget(budget);
    QImage kept(400, 300, QImage::Format_RGB32);
    kept.fill(Qt::white);
    QImage fresh = kept;
    {
        // The caches live in this block so that leaving it destroys them all before the final
        // check.
        std::vector<qv::StrokeCache> caches(400);
        for (int round = 0; round < 2; ++round) {
            // Each round draws all 400 lines on both images, with a separate cache per line on one
            // and none on the other; the second round finds what the first kept.
            for (auto [image, cached] : {std::pair{&kept, true}, std::pair{&fresh, false}}) {
                qv::Graphics g(image);
                for (int i = 0; i < int(caches.size()); ++i) {
                    g.setStrokeCache(cached ? &caches[std::size_t(i)] : nullptr);
                    // Starts spread over the image, so i = 35 starts at (35, 45), and each line
                    // runs 90 pixels right and down.
                    const QPointF from(i % 300, (i * 7) % 200);
                    g.drawLine(qv::GPen(0x80FF0000u | (quint32(i) << 8), 3), from,
                               from + QPointF(90, 90));
                }
            }
            // The total must stay under the budget yet exceed the start by more than 300 KiB, so
            // eviction happens without emptying everything.
            EXPECT_LE(qv::StrokeCache::bytesKept(), budget);
            EXPECT_GT(qv::StrokeCache::bytesKept(), before + 300 * 1024) << "nothing kept";
            EXPECT_EQ(kept, fresh) << "round " << round;
        }
    }
    // Destroying the caches returns every byte they held to the shared count.
    EXPECT_EQ(qv::StrokeCache::bytesKept(), before);
    // The budget is process-wide, so it is put back for later tests.
    qv::StrokeCache::setBudget(qv::StrokeCache::defaultBudget);
}

} // namespace
