/*
 * Checks the acupuncture point table that TAkuTable::Build fills: 360 points in a fixed meridian
 * order, with chart image numbers and positions. It also covers lookup by name, nearest-point
 * search on one image, and the lists for the needle dialog. The fixture builds a fresh table for
 * each test; the last test checks an unbuilt table and a second Build.
 */
#include "drawtool/objects/uAkupunktur.h"

#include <gtest/gtest.h>

namespace {

// Inclusive point numbers from..to that lie on chart image; e.g. {11, 35, 2} puts BL 11 to BL 35
// on image 2.
struct Range {
    int from;
    int to;
    int image;
};
struct MeridianRule {
    const char* code;
    int count;
    std::vector<Range> images;
};

// Meridian order, point counts and chart images as the needle tools expect them.
const std::vector<MeridianRule> rules = {
    {"GV", 27, {{1, 14, 2}, {15, 27, 1}}},
    {"BL", 67, {{1, 10, 1}, {11, 35, 2}, {36, 40, 5}, {41, 54, 2}, {55, 67, 5}}},
    {"SI", 19, {{1, 8, 4}, {9, 15, 2}, {16, 19, 1}}},
    {"TE", 23, {{1, 14, 4}, {15, 15, 2}, {16, 23, 1}}},
    {"ST", 45, {{1, 12, 1}, {13, 30, 3}, {31, 45, 5}}},
    {"GB", 44, {{1, 20, 1}, {21, 21, 2}, {22, 24, 3}, {25, 25, 2}, {26, 28, 3}, {29, 44, 5}}},
    {"LI", 20, {{1, 15, 4}, {16, 16, 2}, {17, 20, 1}}},
    {"CV", 24, {{1, 21, 3}, {22, 24, 1}}},
    {"LU", 11, {{1, 2, 3}, {3, 11, 4}}},
    {"PC", 9, {{1, 1, 3}, {2, 9, 4}}},
    {"HT", 9, {{1, 9, 4}}},
    {"LR", 14, {{1, 11, 5}, {12, 14, 3}}},
    {"SP", 21, {{1, 11, 5}, {12, 21, 3}}},
    {"KI", 27, {{1, 10, 5}, {11, 27, 3}}},
};

class AkuTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.Build(); }
    TAkuTable table;
};

// The counts in rules add up to 360, so the walk covers every entry in table order; a point that
// no range covers would expect image 0.
TEST_F(AkuTableTest, HoldsEveryMeridianInOrderWithItsImages) {
    const auto& points = table.Points();
    ASSERT_EQ(points.size(), 360u);
    size_t i = 0;
    for (const MeridianRule& rule : rules) {
        for (int n = 1; n <= rule.count; ++n, ++i) {
            ASSERT_LT(i, points.size());
            const APunkt& p = points[i];
            EXPECT_EQ(p.Meridian, QString(rule.code)) << "entry " << i;
            EXPECT_EQ(p.Point, n) << rule.code;
            int expected = 0;
            for (const Range& r : rule.images)
                if (n >= r.from && n <= r.to)
                    expected = r.image;
            EXPECT_EQ(p.Image, expected) << rule.code << " " << n;
        }
    }
    // The governor vessel ends at 27; there is no 28th point.
    EXPECT_EQ(table.FindPoint("GV", 28), nullptr);
    EXPECT_NE(table.FindPoint("GV", 27), nullptr);
}

// The first and last point of each meridian, plus GV 2 and KI 2; KI 1 sits at (0, 0).
TEST_F(AkuTableTest, FixedPositionsAreKept) {
    struct Fixed {
        const char* code;
        int point;
        int x;
        int y;
    };
    const Fixed fixed[] = {
        {"GV", 1, 260, 576}, {"GV", 27, 484, 375}, {"BL", 1, 439, 246}, {"BL", 67, 153, 590},
        {"SI", 1, 120, 604}, {"SI", 19, 263, 322}, {"TE", 1, 135, 619}, {"TE", 23, 378, 222},
        {"ST", 1, 428, 276}, {"ST", 45, 296, 610}, {"GB", 1, 380, 268}, {"GB", 44, 632, 599},
        {"LI", 1, 171, 612}, {"LI", 20, 441, 337}, {"CV", 1, 385, 623}, {"CV", 24, 468, 425},
        {"LU", 1, 155, 137}, {"LU", 11, 317, 551}, {"PC", 1, 174, 219}, {"PC", 9, 371, 614},
        {"HT", 1, 382, 98},  {"HT", 9, 390, 585},  {"LR", 1, 409, 598}, {"LR", 14, 191, 286},
        {"SP", 1, 411, 605}, {"SP", 21, 143, 303}, {"KI", 1, 0, 0},     {"KI", 27, 228, 112},
        {"GV", 2, 261, 532}, {"KI", 2, 468, 593},
    };
    for (const Fixed& f : fixed) {
        const APunkt* p = table.FindPoint(f.code, f.point);
        ASSERT_NE(p, nullptr) << f.code << " " << f.point;
        EXPECT_EQ(p->X, f.x) << f.code << " " << f.point;
        EXPECT_EQ(p->Y, f.y) << f.code << " " << f.point;
    }
}

// Every point must be reachable by a click on it, and must lie on its chart.
TEST_F(AkuTableTest, EveryPointLiesOnItsChartAndSnapsToItself) {
    // NearestPoint at a point's own position must return that very entry, compared by address, so
    // two points at one spot on one image would fail for the later one.
    for (const APunkt& p : table.Points()) {
        if (p.Meridian == "KI" && p.Point == 1)
            continue; // on the sole, not shown
        const AkuImageSize size = AkuImageSizeOf(p.Image);
        EXPECT_TRUE(p.X > 0 && p.X < size.Width && p.Y > 0 && p.Y < size.Height)
            << p.Meridian.toStdString() << " " << p.Point;
        const APunkt* hit = table.NearestPoint(p.Image, p.X, p.Y);
        EXPECT_EQ(hit, &p) << p.Meridian.toStdString() << " " << p.Point;
    }
}

// From (260, 384), GV 3 is 23 pixels away and GV 4 is 21, so GV 4 wins.
TEST_F(AkuTableTest, NearestPointPrefersTheEarlierEntryOnATie) {
    // GV 3 (260, 407) and GV 4 (260, 363) are both 22 pixels from (260, 385).
    const APunkt* hit = table.NearestPoint(2, 260, 385);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Meridian, "GV");
    EXPECT_EQ(hit->Point, 3);
    // One pixel lower is nearer GV 3 anyway, one pixel higher nearer GV 4.
    EXPECT_EQ(table.NearestPoint(2, 260, 384)->Point, 4);
}

// The search looks only at the given image: image 6 has no points and returns null. Reach ends
// below 1000 pixels, checked at 999 and 1000 straight below GV 1.
TEST_F(AkuTableTest, NearestPointStaysOnTheImageAndWithinReach) {
    // On the head chart the point near the back's GV 1 position is not GV 1.
    const APunkt* head = table.NearestPoint(1, 260, 576);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Image, 1);
    EXPECT_EQ(table.NearestPoint(6, 100, 100), nullptr);
    // GV 1 at (260, 576) is the lowest point of the back: exactly 1000 pixels is out of reach.
    EXPECT_EQ(table.NearestPoint(2, 260, 576 + 1000), nullptr);
    const APunkt* justInside = table.NearestPoint(2, 260, 576 + 999);
    ASSERT_NE(justInside, nullptr);
    EXPECT_EQ(justInside->Point, 1);
}

// Meridians come in table order and point numbers as text in ascending order. BL on image 5 is 36
// to 40 and 55 to 67, which is 5 + 13 entries, and GB on image 2 is the two single-point ranges 21
// and 25.
TEST_F(AkuTableTest, ListsForTheNeedleDialog) {
    EXPECT_EQ(table.MeridiansOnImage(4), QStringList({"SI", "TE", "LI", "LU", "PC", "HT"}));
    EXPECT_EQ(table.MeridiansOnImage(2), QStringList({"GV", "BL", "SI", "TE", "GB", "LI"}));
    EXPECT_EQ(table.PointsOnImage(2, "GB"), QStringList({"21", "25"}));
    EXPECT_EQ(table.PointsOnImage(1, "CV"), QStringList({"22", "23", "24"}));
    EXPECT_EQ(table.PointsOnImage(5, "BL").first(), "36");
    EXPECT_EQ(table.PointsOnImage(5, "BL").size(), 5 + 13);
    EXPECT_TRUE(table.PointsOnImage(4, "GV").isEmpty());
    EXPECT_TRUE(table.MeridiansOnImage(0).isEmpty());
}

// KI 1 is held at the origin of image 5, but NearestPoint skips it; FindPoint matches the code
// case-sensitively and rejects point 0 and unknown codes.
TEST_F(AkuTableTest, KidneyOneIsFoundAtTheOrigin) {
    const APunkt* ki1 = table.FindPoint("KI", 1);
    ASSERT_NE(ki1, nullptr);
    EXPECT_EQ(ki1->X, 0);
    EXPECT_EQ(ki1->Y, 0);
    EXPECT_EQ(ki1->Image, 5);
    // It is found by name only: a click in the leg chart's empty corner finds a drawn point.
    const APunkt* corner = table.NearestPoint(5, 3, 3);
    ASSERT_NE(corner, nullptr);
    EXPECT_NE(corner, ki1);
    EXPECT_GT(corner->X + corner->Y, 0);
    EXPECT_EQ(table.FindPoint("ki", 1), nullptr);
    EXPECT_EQ(table.FindPoint("KI", 0), nullptr);
    EXPECT_EQ(table.FindPoint("XX", 1), nullptr);
}

// Before Build, every lookup is empty or null; building twice still yields 360 points, so a second
// Build does not append.
TEST(AkuTable, FindsNothingUntilBuiltAndBuildsOnce) {
    TAkuTable table;
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.NearestPoint(2, 260, 576), nullptr);
    EXPECT_EQ(table.FindPoint("GV", 1), nullptr);
    EXPECT_TRUE(table.MeridiansOnImage(4).isEmpty());
    table.Build();
    table.Build();
    EXPECT_EQ(table.Points().size(), 360u);
}

} // namespace
