#pragma once
// Clipping of point lists at the borders of a graph's data area, shared by data curves and
// reference lines.
#include "growthchart/engine/core/GExTypes.h"

#include <QVector>

namespace gexclip {

template <typename P> TGPointValue& along(P& p, int axis) {
    return axis == 0 ? p.X : p.Y;
}
template <typename P> TGPointValue along(const P& p, int axis) {
    return axis == 0 ? p.X : p.Y;
}

// The point of segment a-b whose coordinate on axis (0 X, 1 Y) is border.
template <typename P> TGPoint crossing(const P& a, const P& b, int axis, TGPointValue border) {
    const int other = 1 - axis;
    const TGPointValue va = along(a, axis), vb = along(b, axis);
    const TGPointValue oa = along(a, other), ob = along(b, other);
    TGPoint c;
    along(c, axis) = border;
    along(c, other) = oa + (border - va) * (ob - oa) / (vb - va);
    return c;
}

// Walks the list once and inserts a point wherever two neighbours lie strictly on both sides of
// the low or the high border (by more than tolerance), both in order along the segment, so an
// inserted point never forms a crossing itself. make (a, b, border, high) builds the point.
template <typename P, typename Make>
QVector<P> insertCrossings(const QVector<P>& points, int axis, TGPointValue lo, TGPointValue hi,
                           bool useLo, bool useHi, TGPointValue tolerance, Make make) {
    auto crosses = [tolerance](TGPointValue a, TGPointValue b, TGPointValue border) {
        return (a < border - tolerance && b > border + tolerance) ||
               (a > border + tolerance && b < border - tolerance);
    };
    QVector<P> out;
    out.reserve(points.size() + 4);
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const P& a = points[i - 1];
            const P& b = points[i];
            const TGPointValue va = along(a, axis), vb = along(b, axis);
            const bool rising = va < vb;
            const bool firstHigh = !rising;
            for (bool high : {firstHigh, !firstHigh}) {
                const TGPointValue border = high ? hi : lo;
                if ((high ? useHi : useLo) && crosses(va, vb, border))
                    out.append(make(a, b, border, high));
            }
        }
        out.append(points[i]);
    }
    return out;
}

} // namespace gexclip
