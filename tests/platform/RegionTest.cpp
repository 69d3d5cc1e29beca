#include "platform/Region.h"

#include <QPolygon>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using qv::FillRule;
using qv::Region;
using qv::RegionCombine;

// A five-pointed star drawn in one stroke: its centre pentagon is wound twice.
QVector<QPoint> star() {
    QVector<QPoint> points;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        points << QPoint(int(std::lround(50 + 40 * std::cos(angle))),
                         int(std::lround(50 + 40 * std::sin(angle))));
    }
    return points;
}

TEST(Region, StarCentreIsInsideOnlyWithTheWindingRule) {
    const Region winding = Region::fromPolygon(star(), FillRule::Winding);
    const Region alternate = Region::fromPolygon(star(), FillRule::Alternate);
    EXPECT_TRUE(winding.contains(50, 50));
    EXPECT_FALSE(alternate.contains(50, 50));
    // The tips are wound once and belong to both.
    EXPECT_TRUE(winding.contains(50, 15));
    EXPECT_TRUE(alternate.contains(50, 15));
    EXPECT_FALSE(winding.contains(5, 5));
    EXPECT_EQ(winding.boundingBox(), alternate.boundingBox());
}

TEST(Region, PolygonsCoverTheSamePixelsAsQtPolygonRegions) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-20, 60);
    // The last rounds are outlines of many points, whose rows hold hundreds of crossings.
    for (int round = 0; round < 204; ++round) {
        QVector<QPoint> points;
        const int count = round < 200 ? 3 + round % 9 : 200 << (round - 200);
        for (int i = 0; i < count; ++i)
            points << QPoint(coordinate(random), coordinate(random));
        for (FillRule rule : {FillRule::Winding, FillRule::Alternate}) {
            const QRegion expected(QPolygon(points),
                                   rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
            EXPECT_TRUE(Region::fromPolygon(points, rule) == Region(expected))
                << "round " << round << " rule " << int(rule);
        }
    }
}

TEST(Region, PolygonBoundsAreTheBoxOfTheBuiltRegion) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> small(-20, 60);
    std::uniform_int_distribution<int> step(-6, 6);
    std::vector<QVector<QPoint>> polygons = {
        star(),
        {{10, 10}, {20, 20}, {30, 30}}, // a straight stroke: no pixels
        {{10, 10}, {40, 10}, {25, 10}}, // flat
        {{50, 0}, {52, 300}, {54, 0}},  // a spike
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 10}, {10, 10}, {10, 0}}, // cancelled
        {{-40000, 5}, {40000, 5}, {0, 90}}, // beyond the coordinate range
        {{5, 5}, {5, 5}, {6, 6}},
        // a box under a long needle of no width
        {{10, 200}, {10, 0}, {10, 200}, {60, 200}, {60, 250}, {10, 250}},
        // and over one, and beside a slanted one reaching further left than the box
        {{10, 0}, {60, 0}, {60, 50}, {10, 50}, {10, 300}, {10, 50}},
        {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 30}, {0, 20}, {10, 30}},
        {{60, 10}, {10, 10}, {10, 60}, {60, 60}, {60, 30}, {90, 50}, {60, 30}},
        // outermost corners where both edges leave downwards or arrive from above
        {{0, 0}, {9, 40}, {30, 3}},
        {{30, 40}, {0, 40}, {3, 0}, {29, 1}},
        {{0, 0}, {40, 0}, {40, 20}, {20, 10}, {0, 20}},            // notched
        {{0, 0}, {40, 40}, {40, 0}, {0, 40}},                      // self-crossing
        {{0, 0}, {10, 10}, {20, 20}, {20, 30}, {10, 20}, {0, 10}}, // collinear runs
        // long edges and slivers thinner than a pixel over many rows
        {{0, 0}, {4095, 1}, {4095, 4095}, {1, 4094}},
        {{0, 0}, {4095, 4094}, {4095, 4095}},
        {{0, 0}, {4000, 4095}, {4001, 4095}, {2, 1}},
        // the whole coordinate range
        {{-32768, -32768}, {32768, -32767}, {0, 32768}},
    };
    // Freehand strokes that step steadily and wrap around the picture, as documents hold them;
    // some never wrap and are straight lines.
    for (int seed : {0, 1, 3, 17, 99, 250, 1001, 4242}) {
        QVector<QPoint> points;
        for (int i = 0; i < 40 + seed % 161; ++i)
            points << QPoint((seed * 37 + i * 5) % 500, (seed * 11 + i * 3) % 400);
        polygons.push_back(points);
    }
    std::uniform_int_distribution<int> large(0, 4095);
    for (int round = 0; round < 450; ++round) {
        QVector<QPoint> points;
        const int count = 3 + round % 40;
        QPoint at(small(random), small(random));
        for (int i = 0; i < count; ++i) {
            // Scattered points, freehand-like strokes of small steps, and points anywhere on a
            // large picture.
            if (round % 3 == 0)
                at = QPoint(small(random), small(random));
            else if (round % 3 == 1)
                at += QPoint(step(random), step(random));
            else
                at = QPoint(large(random), large(random));
            points << at;
        }
        polygons.push_back(points);
    }
    for (std::size_t i = 0; i < polygons.size(); ++i)
        for (FillRule rule : {FillRule::Winding, FillRule::Alternate})
            EXPECT_EQ(Region::polygonBounds(polygons[i], rule),
                      Region::fromPolygon(polygons[i], rule).boundingBox())
                << "polygon " << i << " rule " << int(rule);
}

TEST(Region, RectangleCoversItsBoxWithoutRightAndBottomEdge) {
    const Region forward = Region::fromRect(10, 20, 30, 25);
    EXPECT_EQ(forward, Region::fromRect(30, 25, 10, 20));
    EXPECT_EQ(forward, Region::fromRect(QRect(10, 20, 20, 5)));
    EXPECT_EQ(forward.boundingBox(), QRect(10, 20, 20, 5));
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case& c : {Case{10, 20, true}, Case{29, 24, true}, Case{30, 24, false},
                          Case{29, 25, false}, Case{9, 20, false}, Case{10, 19, false}})
        EXPECT_EQ(forward.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Region, EllipseAndRoundRectangleLeaveTheCornersOut) {
    const Region ellipse = Region::fromEllipse(0, 0, 40, 20);
    EXPECT_TRUE(ellipse.contains(20, 10));
    EXPECT_TRUE(ellipse.contains(1, 10));
    EXPECT_FALSE(ellipse.contains(1, 1));
    EXPECT_FALSE(ellipse.contains(40, 10));
    EXPECT_TRUE(QRect(0, 0, 40, 20).contains(ellipse.boundingBox()));
    EXPECT_EQ(ellipse, Region(QRegion(QRect(0, 0, 40, 20), QRegion::Ellipse)));

    const Region round = Region::fromRoundRect(0, 0, 40, 40, 20, 20);
    EXPECT_TRUE(round.contains(20, 1));
    EXPECT_TRUE(round.contains(1, 20));
    EXPECT_TRUE(round.contains(38, 38 - 10));
    EXPECT_FALSE(round.contains(1, 1));
    EXPECT_FALSE(round.contains(38, 38));
}

TEST(Region, CombineModes) {
    const Region a = Region::fromRect(0, 0, 20, 20);
    const Region b = Region::fromRect(10, 10, 30, 30);
    struct Case {
        RegionCombine mode;
        bool onlyA, both, onlyB;
    };
    for (const Case& c :
         {Case{RegionCombine::And, false, true, false}, Case{RegionCombine::Or, true, true, true},
          Case{RegionCombine::Xor, true, false, true},
          Case{RegionCombine::Diff, true, false, false}}) {
        const Region r = Region::combine(a, b, c.mode);
        EXPECT_EQ(r.contains(5, 5), c.onlyA) << int(c.mode);
        EXPECT_EQ(r.contains(15, 15), c.both) << int(c.mode);
        EXPECT_EQ(r.contains(25, 25), c.onlyB) << int(c.mode);
        EXPECT_FALSE(r.contains(25, 5)) << int(c.mode);
    }
    EXPECT_EQ(Region::combine(a, b, RegionCombine::And).boundingBox(), QRect(10, 10, 10, 10));
}

TEST(Region, RectangleInRegionMeansAnyPixelOfTheRectangle) {
    const Region region = Region::fromRect(10, 10, 20, 20);
    struct Case {
        int x1, y1, x2, y2;
        bool touches;
    };
    for (const Case& c : {Case{0, 0, 11, 11, true},     // shares the corner pixel (10, 10)
                          Case{0, 0, 10, 10, false},    // ends just before it
                          Case{19, 19, 30, 30, true},   // shares (19, 19)
                          Case{20, 20, 30, 30, false},  // starts on the excluded edge
                          Case{12, 12, 14, 14, true},   // wholly inside
                          Case{0, 0, 40, 40, true},     // encloses it
                          Case{30, 30, 0, 0, true},     // corners in any order
                          Case{12, 12, 12, 18, false}}) // no area
        EXPECT_EQ(region.intersectsRect(c.x1, c.y1, c.x2, c.y2), c.touches)
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    // A hollow shape: a square probe in the hole misses, one on the band hits.
    const Region band = Region::combine(Region::fromRect(0, 0, 100, 100),
                                        Region::fromRect(10, 10, 90, 90), RegionCombine::Diff);
    EXPECT_FALSE(band.intersectsRect(47, 47, 53, 53));
    EXPECT_TRUE(band.intersectsRect(5, 47, 11, 53));
}

TEST(Region, OffsetMovesEveryPixel) {
    Region region = Region::fromPolygon(star(), FillRule::Winding);
    const QRect box = region.boundingBox();
    region.offset(7, -3);
    EXPECT_EQ(region.boundingBox(), box.translated(7, -3));
    EXPECT_TRUE(region.contains(57, 12));
    EXPECT_FALSE(region.contains(50, 15));
    Region empty;
    empty.offset(5, 5);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Region, DegenerateOutlinesGiveTheEmptyRegionAtTheOrigin) {
    const QVector<QVector<QPoint>> outlines = {
        {}, {{5, 5}}, {{5, 5}, {10, 10}}, {{0, 0}, {10, 10}, {20, 20}, {5, 5}}};
    for (const auto& outline : outlines) {
        for (FillRule rule : {FillRule::Winding, FillRule::Alternate}) {
            const Region region = Region::fromPolygon(outline, rule);
            EXPECT_TRUE(region.isEmpty()) << outline.size();
            EXPECT_EQ(region.boundingBox(), QRect());
            EXPECT_FALSE(region.contains(5, 5));
        }
    }
    EXPECT_TRUE(Region::fromRect(5, 5, 5, 50).isEmpty());
    EXPECT_TRUE(Region::fromRect(QRect(5, 5, -10, 10)).isEmpty());
    EXPECT_TRUE(Region::fromEllipse(5, 5, 50, 5).isEmpty());
    EXPECT_TRUE(Region::fromRoundRect(5, 5, 5, 5, 10, 10).isEmpty());
}

TEST(Region, HugeCoordinatesStayCorrectNearTheOrigin) {
    const Region rect = Region::fromRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(rect.contains(0, 0));
    EXPECT_TRUE(rect.contains(-30000, 30000));

    // A huge triangle with one edge along the diagonal through the origin: points near the
    // origin are still decided by the true edge.
    const Region triangle = Region::fromPolygon(
        {{-1000000000, -1000000000}, {1000000000, 1000000000}, {1000000000, -1000000000}},
        FillRule::Alternate);
    EXPECT_TRUE(triangle.contains(10, 0));
    EXPECT_FALSE(triangle.contains(0, 10));

    const Region ellipse = Region::fromEllipse(-1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_TRUE(ellipse.contains(0, 0));

    Region moved = Region::fromRect(0, 0, 10, 10);
    moved.offset(INT_MAX, INT_MAX);
    EXPECT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.boundingBox().size(), QSize(10, 10));
    EXPECT_LE(moved.boundingBox().right(), Region::coordinateLimit + 1);
    EXPECT_FALSE(Region::fromRect(0, 0, 10, 10).intersectsRect(INT_MIN, INT_MIN, -1, -1));
}

} // namespace
