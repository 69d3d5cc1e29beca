#include "platform/CardinalSpline.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(CardinalSpline, SegmentsRunThroughEveryPointWithTheTangentControlPoints) {
    const std::vector<QPointF> p{{0, 0}, {30, 60}, {90, 60}, {120, 0}};
    const auto s = qv::cardinalSegments(p, 0.5);
    ASSERT_EQ(s.size(), 3u);
    for (std::size_t i = 0; i < s.size(); ++i) {
        expectNear(s[i].start, p[i]);
        expectNear(s[i].end, p[i + 1]);
    }
    const double k = 0.5 / 3;
    // First segment: the start point stands in for the missing neighbour before it.
    expectNear(s[0].control1, p[0] + k * (p[1] - p[0]));
    expectNear(s[0].control2, p[1] - k * (p[2] - p[0]));
    // Inner segment: both neighbours exist.
    expectNear(s[1].control1, p[1] + k * (p[2] - p[0]));
    expectNear(s[1].control2, p[2] - k * (p[3] - p[1]));
    // Last segment: the end point stands in for the missing neighbour after it.
    expectNear(s[2].control1, p[2] + k * (p[3] - p[1]));
    expectNear(s[2].control2, p[3] - k * (p[3] - p[2]));
}

TEST(CardinalSpline, CurvePassesThroughItsPointsAndBendsBetweenThem) {
    const std::vector<QPointF> p{{0, 0}, {50, 40}, {100, 0}};
    const QPainterPath path = qv::cardinalSplinePath(p);
    for (const QPointF& q : p) {
        bool found = false;
        for (int i = 0; i < path.elementCount(); ++i)
            found = found || QPointF(path.elementAt(i)) == q;
        EXPECT_TRUE(found) << q.x() << "," << q.y();
    }
    // Smoothed: at the middle point the curve runs level, so just before it lies above the
    // straight chord from the first point.
    const QPointF nearTop = path.pointAtPercent(0.45);
    EXPECT_GT(nearTop.y(), nearTop.x() * 40.0 / 50.0 + 2.0);
}

TEST(CardinalSpline, DegenerateInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(qv::cardinalSegments({}).empty());
    EXPECT_TRUE(qv::cardinalSegments({{5, 5}}).empty());
    EXPECT_TRUE(qv::cardinalSplinePath({{5, 5}}).isEmpty());
    // Points that are not numbers are left out; the rest still make a curve.
    const auto s = qv::cardinalSegments({{0, 0}, {nan, 3}, {10, 0}, {20, 0}});
    ASSERT_EQ(s.size(), 2u);
    expectNear(s[0].end, {10, 0});
    // Two points make a straight line; tension 0 makes straight segments.
    const auto line = qv::cardinalSegments({{0, 0}, {30, 0}});
    ASSERT_EQ(line.size(), 1u);
    EXPECT_DOUBLE_EQ(line[0].control1.y(), 0.0);
    EXPECT_DOUBLE_EQ(line[0].control2.y(), 0.0);
    const auto straight = qv::cardinalSegments({{0, 0}, {10, 10}, {20, 0}}, 0.0);
    expectNear(straight[0].control1, {0, 0});
    expectNear(straight[0].control2, {10, 10});
}

} // namespace
