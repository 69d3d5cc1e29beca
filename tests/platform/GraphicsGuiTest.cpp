/*
 * Checks qv::Graphics by painting onto small QImage canvases and reading the pixels back: cap,
 * dash, join and hatch geometry, single blending of translucent strokes, outlines built in parts,
 * text placement, and handling of empty or non-finite input. Each Graphics lives in an inner block
 * that closes before any pixel is read, and the borrowed-painter test likewise ends its QPainter
 * before checking. The helpers canvas, blackRuns and inkBox, together with countPixels and
 * pixelIs, turn a picture into counts, runs and boxes that the tests compare against worked
 * expectations.
 */
#include "platform/Graphics.h"

#include "platform/CapsStroker.h"
#include "support/Pixels.h"

#include <QImage>
#include <QPicture>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using qvtest::countPixels;
using qvtest::pixelIs;

namespace {

// blackRuns and inkBox compare against these colours with exact equality, so a pixel blended even
// slightly away from them does not count.
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);

// Every test draws onto a premultiplied ARGB32 image filled with one colour; the default is white,
// and the hatch tests pass green so the picture can show between the lines.
QImage canvas(int w, int h, QColor color = white) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Black pixel runs along one row, as (first x, length).
std::vector<std::pair<int, int>> blackRuns(const QImage& image, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != black)
            continue;
        // A black pixel right after the end of the last run extends it; otherwise it starts a new
        // run. For example, black at x 20..29 and at 32 gives {20, 10}, {32, 1}.
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

// One pixel expectation: inked means the pixel must be exactly black, otherwise exactly white.
struct PixelCheck {
    int x, y;
    bool inked;
};

TEST(Graphics, LineCapsHaveTheirGeometry) {
    // A horizontal line from (20, 30.25) to (60, 30.25), a quarter pixel off the grid so that no
    // edge falls on a pixel centre; caps at the end point unless noted.
    struct Case {
        const char* name;
        qv::LineCap start, end;
        float width;
        QRect capArea; // where only the cap can put ink
        int capPixels; // expected area of the cap there
        std::vector<PixelCheck> checks;
    };
    using C = qv::LineCap;
    // With width 10, the body spans y 25.25..35.25, so rows 25..34 (centres 25.5..34.5) are inked
    // and row 24 is not, which is what the flat checks expect. The expected cap areas are:
    // triangle 10·5/2 = 25, half disk π·5²/2 ≈ 39, square 10·5 = 50, and arrow 8 long by 16 wide,
    // 8·16/2 = 64. Its capArea starts at x 52, 8 before the end point.
    const Case cases[] = {
        {"flat",
         C::Flat,
         C::Flat,
         10,
         {60, 0, 40, 60},
         0,
         {{20, 30, true}, {59, 25, true}, {59, 34, true}, {19, 30, false}, {59, 24, false}}},
        // Base = pen width at the end point, apex half a pen width beyond it.
        {"triangle",
         C::Flat,
         C::Triangle,
         10,
         {60, 0, 40, 60},
         25,
         {{62, 30, true}, {63, 29, true}, {62, 26, false}, {65, 30, false}, {59, 25, true}}},
        {"round",
         C::Flat,
         C::Round,
         10,
         {60, 0, 40, 60},
         39,
         {{64, 30, true}, {60, 26, true}, {64, 26, false}, {65, 30, false}}},
        {"square",
         C::Flat,
         C::Square,
         10,
         {60, 0, 40, 60},
         50,
         {{64, 25, true}, {64, 34, true}, {65, 30, false}}},
        {"triangle at the start",
         C::Triangle,
         C::Flat,
         10,
         {0, 0, 20, 60},
         25,
         {{17, 30, true}, {14, 30, false}, {60, 30, false}}},
        // Tip at the end point, 2 pen widths long, 2 pen widths to each side of the line.
        {"arrow anchor",
         C::Flat,
         C::ArrowAnchor,
         4,
         {52, 0, 48, 60},
         64,
         {{58, 30, true},
          {53, 24, true},
          {53, 36, true},
          {53, 22, false},
          {60, 30, false},
          {51, 27, false},
          {51, 30, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = canvas(100, 60);
        {
            qv::Graphics g(&image);
            qv::GPen pen(0xFF000000, c.width);
            pen.setStartCap(c.start);
            pen.setEndCap(c.end);
            g.drawLine(pen, {20, 30.25}, {60, 30.25});
        }
        const int capInk = countPixels(image, c.capArea, black);
        // The tolerance is an eighth of the expected area plus one, in integers: 39 accepts
        // 34..44, and the flat case (0) accepts at most one stray pixel.
        EXPECT_NEAR(capInk, c.capPixels, c.capPixels / 8 + 1);
        for (const PixelCheck& p : c.checks)
            EXPECT_TRUE(pixelIs(image, p.x, p.y, p.inked ? black : white));
    }
}

TEST(Graphics, DashPatternsAreInPenWidthsAndDashCapsShapeEveryDash) {
    struct Case {
        const char* name;
        qv::DashStyle style;
        std::vector<float> pattern;
        qv::DashCap dashCap;
        std::vector<std::pair<int, int>> centreRuns; // the first runs along the line's centre
        std::vector<PixelCheck> checks;
    };
    using D = qv::DashCap;
    // Patterns are in pen widths, and the pen here is 10 wide. {1, 0.2} gives dashes of 10 with
    // gaps of 2, so runs start at 20, 32, 44, 56. Dot behaves as {1, 1} (runs every 20), and Dash
    // as dashes of 30 with gaps of 10 (20, 60).
    const Case cases[] = {
        {"custom {1, 0.2}",
         qv::DashStyle::Custom,
         {1.0f, 0.2f},
         D::Flat,
         {{20, 10}, {32, 10}, {44, 10}, {56, 10}},
         {{33, 17, true}, {32, 15, true}, {42, 20, false}}},
        {"dot", qv::DashStyle::Dot, {}, D::Flat, {{20, 10}, {40, 10}, {60, 10}}, {}},
        {"dash", qv::DashStyle::Dash, {}, D::Flat, {{20, 30}, {60, 30}}, {}},
        // Round dash caps inside each dash turn {1, 0.2} into dots of the pen's diameter.
        {"round dots",
         qv::DashStyle::Custom,
         {1.0f, 0.2f},
         D::Round,
         {{32, 10}, {44, 10}},
         {{33, 17, true}, {32, 15, false}, {36, 15, true}, {42, 20, false}}},
        // Triangle dash caps make diamonds: the corners of the dash stay empty.
        {"triangles",
         qv::DashStyle::Custom,
         {1.0f, 0.2f},
         D::Triangle,
         {},
         {{33, 17, false}, {36, 16, true}, {37, 23, true}, {32, 15, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = canvas(200, 40);
        {
            qv::Graphics g(&image);
            qv::GPen pen(0xFF000000, 10);
            // Custom patterns go through setDashPattern, which can refuse a pattern (see
            // PenRefusesBadDashPatterns); the named styles bring their own patterns.
            if (c.style == qv::DashStyle::Custom)
                ASSERT_TRUE(pen.setDashPattern(c.pattern));
            else
                pen.setDashStyle(c.style);
            pen.setDashCap(c.dashCap);
            g.drawLine(pen, {20, 20}, {180, 20});
        }
        auto runs = blackRuns(image, 20);
        // So for round and triangle dash caps, only the second dash onward is compared. The
        // triangles case lists no runs and relies on its pixel checks alone.
        if (c.dashCap != D::Flat && !runs.empty()) // the first dash has the line's start cap
            runs.erase(runs.begin());
        // Checking the size first keeps runs[i] in range. Extra runs beyond those listed are
        // allowed, since only the first ones are specified.
        ASSERT_GE(runs.size(), c.centreRuns.size());
        for (std::size_t i = 0; i < c.centreRuns.size(); ++i)
            EXPECT_EQ(runs[i], c.centreRuns[i]) << "run " << i;
        for (const PixelCheck& p : c.checks)
            EXPECT_TRUE(pixelIs(image, p.x, p.y, p.inked ? black : white));
    }
}

TEST(Graphics, TranslucentStrokeBlendsOnceEvenWhereItOverlapsItself) {
    // 60 % transparency: alpha 102 of red over white gives (255, 153, 153). Painted straight on
    // a picture, and recorded for a vector target and played back.
    const QColor blended(255, 153, 153);
    // The recorded pass draws into a QPicture and then replays it onto the same white canvas, so
    // the direct and recorded paths must meet identical pixel expectations.
    for (bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "direct");
        QImage image = canvas(120, 120);
        QPicture picture;
        QPaintDevice* target = recorded ? static_cast<QPaintDevice*>(&picture) : &image;
        {
            qv::Graphics g(target);
            qv::GPen pen(0x66FF0000, 8);
            // The three arguments are the start cap, the end cap and the cap of each dash.
            pen.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
            g.drawLine(pen, {10, 10}, {110, 10});
            // A curve that crosses itself.
            g.drawCurve(pen, {{10, 40}, {100, 110}, {100, 40}, {10, 110}});
            qv::GPen dots(0x66FF0000, 10);
            dots.setLineCap(qv::LineCap::Triangle, qv::LineCap::Triangle, qv::DashCap::Triangle);
            ASSERT_TRUE(dots.setDashPattern({1.0f, 0.2f}));
            g.drawLine(dots, {10, 25}, {110, 25});
        }
        if (recorded) {
            QPainter player(&image);
            picture.play(&player);
        }
        // A pixel covered twice would come out near (255, 92, 92), since 153·0.6 ≈ 92, so each
        // check with a tolerance of 1 proves single coverage at a spot where stroke pieces
        // overlap.
        EXPECT_TRUE(pixelIs(image, 50, 10, blended, 1));
        EXPECT_TRUE(pixelIs(image, 10, 10, blended, 1)); // where the round cap overlaps the line
        EXPECT_TRUE(pixelIs(image, 50, 75, blended, 1)); // the crossing
        EXPECT_TRUE(pixelIs(image, 26, 25, blended, 1)); // the first triangle dash
        // The dots pen lays dashes of 10 and gaps of 2 from x 10: dash 10..20, gap 20..22, dash
        // 22..32, gap 32..34. So the pixel centred at 32.5 is in a gap.
        EXPECT_TRUE(pixelIs(image, 32, 25, white));      // between two dashes
        EXPECT_TRUE(pixelIs(image, 80, 75, white));
    }
}

// A walk of small random steps that keeps turning back over itself.
QPolygonF randomWalk(int points, unsigned seed) {
    // The fixed seed makes every run draw the same walk. Clamping to 5..115 keeps the centre line
    // at least 5 pixels inside the 120×120 canvas, so strokes up to 7 wide (3.5 each side) are not
    // cut by its edge.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-9, 9);
    QPolygonF walk;
    QPointF at(60, 60);
    for (int i = 0; i < points; ++i) {
        at = QPointF(std::clamp(at.x() + step(random), 5.0, 115.0),
                     std::clamp(at.y() + step(random), 5.0, 115.0));
        walk << at;
    }
    return walk;
}

TEST(Graphics, ALongStrokeIsOutlinedInPartsThatCoverWhatTheWholeOutlineCovers) {
    // Fills every part the outliner hands back, body and caps, in opaque black on a QPainter left
    // at its default non-antialiased rendering. Overlapping parts therefore cannot change a pixel,
    // and the union can be compared exactly; parts counts the callbacks.
    const auto fillParts = [](const qv::GPen& pen, const qv::CentreLine& line, int partPoints,
                              int& parts) {
        QImage image = canvas(120, 120);
        QPainter painter(&image);
        parts = 0;
        qv::strokeOutline(
            pen, pen.width(), {line}, QRectF(0, 0, 120, 120), 16,
            [&](qv::StrokeOutline&& part) {
                ++parts;
                painter.fillPath(part.body, Qt::black);
                painter.fillPath(part.caps, Qt::black);
            },
            partPoints);
        return image;
    };
    qv::GPen round(0xFF000000u, 7);
    round.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
    qv::GPen mitred(0xFF000000u, 5);
    mitred.setLineJoin(qv::LineJoin::Miter);
    qv::GPen dotted = round;
    ASSERT_TRUE(dotted.setDashPattern({1.0f, 0.2f}));
    const struct {
        const char* name;
        qv::GPen pen;
        bool closed;
    } cases[] = {{"round", round, false},
                 {"mitred", mitred, false},
                 {"closed", mitred, true},
                 {"dotted", dotted, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qv::CentreLine line{randomWalk(400, 3), c.closed};
        int wholeParts = 0, cutParts = 0;
        // A part limit of 1 << 30 is far above the 400 points, so the whole line should come back
        // as one part. A limit of 30 splits it into about 400 / 30 ≈ 13 parts or more.
        const QImage whole = fillParts(c.pen, line, 1 << 30, wholeParts);
        const QImage cut = fillParts(c.pen, line, 30, cutParts);
        EXPECT_EQ(wholeParts, 1);
        EXPECT_GT(cutParts, 10);
        // The count comparison gives a readable number on failure, and the image comparison then
        // demands the same pixels, not just the same total.
        EXPECT_EQ(countPixels(whole, whole.rect(), black), countPixels(cut, cut.rect(), black));
        EXPECT_TRUE(whole == cut);
    }
}

TEST(Graphics, ALongTranslucentStrokeCoversEachPixelOnce) {
    // Thousands of points, so the outline comes in many parts that overlap; with and without
    // the stroke cache.
    const QPolygonF walk = randomWalk(6000, 5);
    const std::vector<QPointF> points(walk.begin(), walk.end());
    const QColor blended(255, 153, 153);
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "fresh");
        QImage image = canvas(120, 120);
        // The cache is declared before the Graphics block, so it stays alive for as long as
        // Graphics holds its address.
        qv::StrokeCache cache;
        {
            qv::Graphics g(&image);
            g.setStrokeCache(kept ? &cache : nullptr);
            qv::GPen pen(0x66FF0000, 5);
            pen.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
            g.drawCurve(pen, points);
        }
        // This local count shadows the file's white colour.
        const int white = countPixels(image, image.rect(), QColor(255, 255, 255));
        const int once = countPixels(image, image.rect(), blended, 1);
        EXPECT_GT(once, 2000);
        // Every pixel must be either untouched white or blended exactly once. A pixel painted
        // twice falls into neither count and breaks the sum of 14400.
        EXPECT_EQ(white + once, 120 * 120);
    }
}

TEST(Graphics, HatchFillsShowThePictureBetweenTheLines) {
    const QColor picture(0, 128, 0);
    const QRect area(8, 8, 32, 24);
    using H = qv::HatchStyle;
    for (H style : {H::Horizontal, H::Vertical, H::ForwardDiagonal, H::BackwardDiagonal, H::Cross,
                    H::DiagonalCross, H::LargeCheckerBoard}) {
        SCOPED_TRACE(int(style));
        QImage image = canvas(48, 40, picture);
        {
            qv::Graphics g(&image);
            // The background 0x00FFFFFF has zero alpha, so the green picture must show unchanged
            // in the gaps.
            g.fillRectangle(qv::GBrush::hatch(style, 0xFFFF0000, 0x00FFFFFF), area);
        }
        int lines = 0;
        int mismatches = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // hatchBit is evaluated at image coordinates, not relative to the area, so the
                // pattern must be anchored to the picture's origin, and nothing outside the area
                // may change.
                const bool line = area.contains(x, y) && qv::GBrush::hatchBit(style, x, y);
                lines += line;
                mismatches += image.pixelColor(x, y) != (line ? QColor(255, 0, 0) : picture);
            }
        // Requiring at least one line pixel rules out a brush that paints nothing, which would
        // otherwise pass with zero mismatches.
        EXPECT_GT(lines, 0);
        EXPECT_EQ(mismatches, 0);
    }
    // An opaque background covers the picture; a translucent line blends with the picture.
    QImage image = canvas(16, 16, picture);
    {
        qv::Graphics g(&image);
        g.fillRectangle(qv::GBrush::hatch(H::Horizontal, 0x66FF0000, 0xFFFFFFFF), {0, 0, 16, 16});
    }
    // Alpha 102 red over green gives R 255·0.4 = 102 and G 128·0.6 ≈ 77. Row 8 is therefore a line
    // pixel blended with the picture, while row 9 is a gap painted in the opaque white background.
    EXPECT_TRUE(pixelIs(image, 3, 8, QColor(102, 77, 0), 1));
    EXPECT_TRUE(pixelIs(image, 3, 9, white));
}

// Hatch brushes are reused between fills: each fill must still get its own colours and style,
// also once more hatches have been used than are kept.
TEST(Graphics, EveryHatchFillKeepsItsOwnColoursAndStyle) {
    using H = qv::HatchStyle;
    // Pixel (0, 0) is expected on a line for both Horizontal and Vertical, and (3, 5) in a gap,
    // which must show the opaque black background.
    const auto fillAndRead = [](H style, qv::Argb fore) {
        QImage image = canvas(8, 8, white);
        qv::Graphics(&image).fillRectangle(qv::GBrush::hatch(style, fore, 0xFF000000u),
                                           {0, 0, 8, 8});
        return std::pair{image.pixelColor(0, 0), image.pixelColor(3, 5)};
    };
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 40; ++i) {
            // Each fill gets a distinct foreground, with red i·6 + 10 and blue i; for example, i =
            // 3 gives 0xFF1C0003. Forty fills in two rounds, alternating styles, make a reused
            // brush with stale colours or style show up as a mismatch.
            const qv::Argb fore = 0xFF000000u | qv::Argb(i * 6 + 10) << 16 | qv::Argb(i);
            const H style = i % 2 ? H::Horizontal : H::Vertical;
            SCOPED_TRACE(testing::Message() << "round " << round << " hatch " << i);
            const auto [line, gap] = fillAndRead(style, fore);
            EXPECT_EQ(line, qv::colorFromArgb(fore));
            EXPECT_EQ(gap, black);
        }
}

TEST(Graphics, NegativeSizeShapesEqualTheNormalisedOnes) {
    // Starting at (70, 55) and stretching −50 by −35, this covers the same area as normal.
    const QRectF dragged(70, 55, -50, -35);
    const QRectF normal(20, 20, 50, 35);
    using Draw = void (*)(qv::Graphics&, const QRectF&);
    const Draw draws[] = {
        [](qv::Graphics& g, const QRectF& r) { g.drawEllipse(qv::GPen(0xFF000000, 3), r); },
        [](qv::Graphics& g, const QRectF& r) { g.drawRectangle(qv::GPen(0xFF000000, 3), r); },
        [](qv::Graphics& g, const QRectF& r) { g.fillEllipse(qv::GBrush::solid(0xFF000000), r); },
        [](qv::Graphics& g, const QRectF& r) { g.fillRectangle(qv::GBrush::solid(0xFF0000FF), r); },
    };
    for (Draw draw : draws) {
        QImage a = canvas(90, 80);
        QImage b = canvas(90, 80);
        {
            qv::Graphics ga(&a);
            draw(ga, dragged);
            qv::Graphics gb(&b);
            draw(gb, normal);
        }
        // At least 50 pixels must be inked, so the equality below cannot pass on two blank images.
        EXPECT_LT(countPixels(b, b.rect(), white), b.width() * b.height() - 50);
        EXPECT_EQ(a, b);
    }
}

TEST(Graphics, CurvePassesThroughItsPoints) {
    const std::vector<QPointF> points{{10, 70}, {40, 10}, {70, 70}, {100, 10}, {130, 70}};
    QImage image = canvas(140, 80);
    {
        qv::Graphics g(&image);
        qv::GPen pen(0xFF000000, 2);
        pen.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
        g.drawCurve(pen, points);
    }
    // The points are truncated to pixel indices; each must be inked, so the curve goes through
    // every point given, not merely near it.
    for (const QPointF& p : points)
        EXPECT_TRUE(pixelIs(image, int(p.x()), int(p.y()), black));
    // Smooth, not a polyline: the end segments bow away from their straight chords.
    EXPECT_TRUE(pixelIs(image, 25, 40, white));
    EXPECT_TRUE(pixelIs(image, 115, 40, white));
}

TEST(Graphics, JoinsMiterAndRound) {
    for (auto [join, corner] :
         {std::pair{qv::LineJoin::Miter, black}, std::pair{qv::LineJoin::Round, white}}) {
        QImage image = canvas(80, 70);
        {
            qv::Graphics g(&image);
            qv::GPen pen(0xFF000000, 10);
            pen.setLineJoin(join);
            g.drawRectangle(pen, {20, 20, 40, 30});
        }
        // The pen is 10 wide, so the outer edge lies at 15. The centre (15.5, 15.5) is inside a
        // mitred corner but about 6.4 from the corner point (20, 20), outside a round join of
        // radius 5. The inner edge lies at 25, so row 24 is inked and row 25 is not.
        EXPECT_TRUE(pixelIs(image, 15, 15, corner)); // the outer corner
        EXPECT_TRUE(pixelIs(image, 17, 17, black));
        EXPECT_TRUE(pixelIs(image, 40, 35, white)); // inside stays empty
        EXPECT_TRUE(pixelIs(image, 40, 15, black));
        EXPECT_TRUE(pixelIs(image, 40, 24, black));
        EXPECT_TRUE(pixelIs(image, 40, 25, white));
    }
}

TEST(Graphics, AntiAliasingOnlyOnRequest) {
    for (bool smooth : {false, true}) {
        QImage image = canvas(60, 60);
        {
            qv::Graphics g(&image);
            g.setAntiAlias(smooth);
            g.drawLine(qv::GPen(0xFF000000, 3), {5, 5}, {55, 40});
            g.fillEllipse(qv::GBrush::solid(0xFF000000), {10, 30, 25, 25});
        }
        // Without anti-aliasing every pixel is exactly white or exactly black. With it, edge
        // pixels take in-between values and drop out of both counts.
        const int pure =
            countPixels(image, image.rect(), white) + countPixels(image, image.rect(), black);
        if (smooth)
            EXPECT_LT(pure, image.width() * image.height());
        else
            EXPECT_EQ(pure, image.width() * image.height());
    }
}

TEST(Graphics, RegionFillCoversExactlyItsPixels) {
    QRegion region(QRect(5, 5, 10, 4));
    region += QRect(20, 10, 3, 7);
    QImage image = canvas(30, 20);
    {
        qv::Graphics g(&image);
        g.setAntiAlias(true); // a region stays whole pixels even then
        g.fillRegion(qv::GBrush::solid(0xFF000000), region);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(pixelIs(image, x, y, region.contains(QPoint(x, y)) ? black : white));

    QPainterPath triangle;
    triangle.addPolygon(QPolygonF{QPointF(0, 0), QPointF(20, 0), QPointF(0, 20)});
    QImage path = canvas(30, 30);
    {
        qv::Graphics g(&path);
        // Cross hatch with black lines on yellow: (0, 0) falls on a line, (3, 3) in a gap, and
        // (15, 15) lies outside the triangle, since 15 + 15 > 20.
        g.fillRegion(qv::GBrush::hatch(qv::HatchStyle::Cross, 0xFF000000, 0xFFFFFF00), triangle);
    }
    EXPECT_TRUE(pixelIs(path, 0, 0, black));
    EXPECT_TRUE(pixelIs(path, 3, 3, QColor(255, 255, 0)));
    EXPECT_TRUE(pixelIs(path, 15, 15, white));
}

// Bounding box of the pixels that differ from white.
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != white)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(Graphics, StringsAlignInTheirRectangleAndStayInside) {
    const qv::GFont font("DejaVu Sans", 12);
    const QRectF layout(20, 10, 160, 60);
    using A = qv::StringAlignment;
    for (A h : {A::Near, A::Center, A::Far})
        for (A v : {A::Near, A::Center, A::Far}) {
            SCOPED_TRACE(int(h) * 3 + int(v));
            QImage image = canvas(200, 80);
            {
                qv::Graphics g(&image);
                g.drawString("Preview", font, qv::GBrush::solid(0xFF0000FF), layout, {h, v});
            }
            const QRect ink = inkBox(image);
            ASSERT_FALSE(ink.isEmpty());
            // QRectF::right() is x + width, but QRect::right() is the last pixel, so the −1 turns
            // both into gaps between edges. For example, ink ending at pixel 175 leaves 180 − 175
            // − 1 = 4.
            const double left = ink.left() - layout.left();
            const double right = layout.right() - ink.right() - 1;
            const double top = ink.top() - layout.top();
            const double bottom = layout.bottom() - ink.bottom() - 1;
            if (h == A::Near) {
                EXPECT_LT(left, 4);
            } else if (h == A::Far) {
                EXPECT_LT(right, 4);
            } else {
                EXPECT_NEAR(left, right, 3);
            }
            if (v == A::Near) {
                EXPECT_LT(top, 8);
            } else if (v == A::Far) {
                EXPECT_LT(bottom, 8);
            } else {
                EXPECT_NEAR(top, bottom, 6);
            }
        }
    // Text too large for its rectangle is clipped to it.
    QImage image = canvas(200, 80);
    {
        qv::Graphics g(&image);
        g.drawString("Preview", qv::GFont("DejaVu Sans", 48), qv::GBrush::solid(0xFF000000),
                     QRectF(10, 10, 100, 30), {A::Center, A::Center});
    }
    // The 48-point text cannot fit the 100×30 rectangle, so any ink outside it would show that
    // clipping failed.
    EXPECT_TRUE(QRect(10, 10, 100, 30).contains(inkBox(image)));
}

TEST(Graphics, StringsAtAPointAreSmoothedAndFollowTheFontStyle) {
    auto ink = [](int style, QImage* out = nullptr) {
        QImage image = canvas(200, 60);
        {
            qv::Graphics g(&image);
            g.drawString("Hej", qv::GFont("DejaVu Sans", 20, style), qv::GBrush::solid(0xFF000000),
                         QPointF(30, 10));
        }
        if (out)
            *out = image;
        // Counts every pixel that is not pure white, including partly blended edge pixels.
        return image.width() * image.height() - countPixels(image, image.rect(), white);
    };
    QImage regular;
    const int plain = ink(qv::FontStyleRegular, &regular);
    const QRect box = inkBox(regular);
    EXPECT_NEAR(box.left(), 30, 4);
    EXPECT_NEAR(box.top(), 10, 8);
    // Anti-aliased: edge pixels are neither white nor the text colour.
    EXPECT_GT(plain - countPixels(regular, regular.rect(), black), 0);
    EXPECT_GT(ink(qv::FontStyleBold), plain);
    EXPECT_GT(ink(qv::FontStyleUnderline), plain);
    EXPECT_GT(ink(qv::FontStyleStrikeout), plain);
}

TEST(Graphics, ThinAndBadInputNeitherCrashesNorPaints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QImage blank = canvas(60, 40);
    QImage image = blank;
    {
        qv::Graphics g(&image);
        const qv::GPen pen(0xFF000000, 4);
        g.drawCurve(pen, {});
        g.drawCurve(pen, {{10, 10}});
        g.drawCurve(pen, {{10, 10}, {10, 10}});
        g.drawLine(pen, {nan, 5}, {20, 20});
        g.drawLine(pen, {10, 10}, {10, 10});
        g.drawRectangle(pen, {nan, 0, 10, 10});
        g.drawEllipse(pen, {0, 0, std::numeric_limits<double>::infinity(), 10});
        g.fillRectangle(qv::GBrush::solid(0xFF000000), {0, nan, 10, 10});
        g.drawLine(qv::GPen(0xFF000000, -3), {0, 20}, {60, 20});
        g.drawLine(qv::GPen(0xFF000000, float(nan)), {0, 20}, {60, 20});
        g.drawString("x", qv::GFont("DejaVu Sans", 12), qv::GBrush::solid(0xFF000000),
                     QPointF(nan, 3));
        g.fillRegion(qv::GBrush::solid(0xFF000000), QRegion());
    }
    // Each call above has an empty, degenerate, non-finite or negative input, and none may change
    // a single pixel.
    EXPECT_EQ(image, blank);

    // A zero-width pen draws one pixel wide, as thin pens do.
    {
        qv::Graphics g(&image);
        g.drawLine(qv::GPen(0xFF000000, 0), {5, 20}, {55, 20});
    }
    // A 1-pixel line from x 5 to 55 inks exactly 50 pixels, all in row 20, so x 55 itself is not
    // painted.
    EXPECT_EQ(countPixels(image, image.rect(), black), 50);
    EXPECT_EQ(countPixels(image, QRect(5, 20, 50, 1), black), 50);

    // A dashed line far beyond the picture only works where it can be seen.
    QImage far = blank;
    {
        qv::Graphics g(&far);
        qv::GPen pen(0xFF000000, 2);
        pen.setDashStyle(qv::DashStyle::Dash);
        g.drawLine(pen, {-1e12, 10}, {1e12, 10});
        g.drawCurve(pen, {{-1e300, 30}, {0, 30}, {1e300, 30}});
        g.drawLine(qv::GPen(0xFF000000, 2), {-1e300, 35}, {1e300, 35});
        g.drawLine(qv::GPen(0xFF000000, 1e30f), {-5, 35}, {1, 35});
    }
    // The 2-wide line at y 10 covers rows 9 and 10. Both black and white pixels there show that
    // the dashes were laid out and visible, not dropped or merged into a solid line.
    EXPECT_GT(countPixels(far, QRect(0, 9, 60, 2), black), 20);
    EXPECT_GT(countPixels(far, QRect(0, 9, 60, 2), white), 20);

    // Nothing to paint on.
    qv::Graphics none(static_cast<QPaintDevice*>(nullptr));
    // With no device, Graphics is inactive, and the draw call that follows must return without
    // painting or crashing.
    EXPECT_FALSE(none.isActive());
    none.drawLine(qv::GPen(0xFF000000, 2), {0, 0}, {5, 5});
}

TEST(Graphics, PenRefusesBadDashPatterns) {
    qv::GPen pen(0xFF000000, 2);
    EXPECT_FALSE(pen.setDashPattern({}));
    EXPECT_FALSE(pen.setDashPattern({1.0f}));
    EXPECT_FALSE(pen.setDashPattern({1.0f, 0.0f}));
    EXPECT_FALSE(pen.setDashPattern({1.0f, std::numeric_limits<float>::quiet_NaN()}));
    // Failed calls leave the pen as it was: still solid, with no pattern.
    EXPECT_EQ(pen.dashStyle(), qv::DashStyle::Solid);
    EXPECT_TRUE(pen.dashPattern().empty());
    ASSERT_TRUE(pen.setDashPattern({1.0f, 0.2f}));
    EXPECT_EQ(pen.dashStyle(), qv::DashStyle::Custom);
    pen.setDashStyle(qv::DashStyle::Dot);
    // Choosing a named style replaces the custom pattern with that style's own, which is {1, 1}
    // for Dot.
    EXPECT_EQ(pen.dashPattern(), (std::vector<float>{1, 1}));
}

TEST(Graphics, PaintsThroughABorrowedPainterAndRestoresIt) {
    const QColor red(255, 0, 0);
    QImage image = canvas(40, 40, red);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::green, 7));
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.translate(10, 10);
    {
        qv::Graphics g(painter);
        g.fillRectangle(qv::GBrush::solid(0xFF000000), {0, 0, 5, 5});
    }
    EXPECT_EQ(painter.pen().width(), 7);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.compositionMode(), QPainter::RasterOp_NotSourceXorDestination);
    painter.end();
    // The fill lands 10 pixels in, so the painter's translation is honoured. Under the borrowed
    // NotSourceXorDestination mode, black over red would give cyan (0, 255, 255), so a black pixel
    // shows that Graphics painted with its own mode and then restored the old one.
    EXPECT_TRUE(pixelIs(image, 10, 10, black));
    EXPECT_TRUE(pixelIs(image, 14, 14, black));
    EXPECT_TRUE(pixelIs(image, 15, 15, red));
    EXPECT_TRUE(pixelIs(image, 9, 9, red));
}

} // namespace
