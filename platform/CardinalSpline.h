#pragma once
// Cardinal splines through points, as cubic Bezier segments. For the segment from P1 to P2 with
// neighbours P0 and P3 the control points are P1 + t/3 (P2 - P0) and P2 - t/3 (P3 - P1); at the
// ends the end point itself stands in for the missing neighbour. Tension 0.5 is the default;
// tension 0 gives straight segments.
#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace qv {

constexpr double defaultCurveTension = 0.5;

struct BezierSegment {
    QPointF start, control1, control2, end;
};

// Points that are not finite are left out. Fewer than two points give no segments.
std::vector<BezierSegment> cardinalSegments(const std::vector<QPointF>& points,
                                            double tension = defaultCurveTension);
QPainterPath cardinalSplinePath(const std::vector<QPointF>& points,
                                double tension = defaultCurveTension);

} // namespace qv
