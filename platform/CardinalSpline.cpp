/*
 * Builds a cardinal spline through the finite input points as cubic Bezier segments, one for each
 * pair of neighbouring points, and strings those segments into one painter path that starts at the
 * first point; an infinite or NaN tension falls back to the default.
 */
#include "platform/CardinalSpline.h"

#include <cmath>

namespace qv {

namespace {

bool isFinite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

std::vector<BezierSegment> cardinalSegments(const std::vector<QPointF>& points, double tension) {
    std::vector<QPointF> p;
    p.reserve(points.size());
    for (const QPointF& q : points)
        if (isFinite(q))
            p.push_back(q);
    if (!std::isfinite(tension))
        tension = defaultCurveTension;

    std::vector<BezierSegment> segments;
    if (p.size() < 2)
        return segments;
    // At tension 0.5, k is 1/6: with P0 at (0,0) and P2 at (6,0), the first control point lies 1
    // unit beyond P1 along x.
    const double k = tension / 3.0;
    const std::size_t last = p.size() - 1;
    segments.reserve(last);
    for (std::size_t i = 0; i < last; ++i) {
        const QPointF& p0 = p[i == 0 ? 0 : i - 1];
        const QPointF& p1 = p[i];
        const QPointF& p2 = p[i + 1];
        const QPointF& p3 = p[i + 1 == last ? last : i + 2];
        segments.push_back({p1, p1 + k * (p2 - p0), p2 - k * (p3 - p1), p2});
    }
    return segments;
}

QPainterPath cardinalSplinePath(const std::vector<QPointF>& points, double tension) {
    QPainterPath path;
    const std::vector<BezierSegment> segments = cardinalSegments(points, tension);
    // Fewer than two finite points give an empty path.
    if (segments.empty())
        return path;
    path.moveTo(segments.front().start);
    for (const BezierSegment& s : segments)
        path.cubicTo(s.control1, s.control2, s.end);
    return path;
}

} // namespace qv
