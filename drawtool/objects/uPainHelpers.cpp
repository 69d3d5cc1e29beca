/*
 * Provides the geometry helpers that objects use for hit tests. These cover rectangle containment
 * and normalisation, and whether a point lies near a segment. The file also encodes and decodes
 * point lists as fixed-width hex text.
 */
#include "drawtool/objects/uPainHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool TRect::ContainsInclusive(int x, int y) const {
    return x >= std::min(Left, Right) && x <= std::max(Left, Right) && y >= std::min(Top, Bottom) &&
           y <= std::max(Top, Bottom);
}

TRect NormalizeRect(const TRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// Measures along the axis of larger extent, so the slope used is at most 1 in size. It computes
// the line's value at p's coordinate on that axis, rounds it, and compares it with p's other
// coordinate. Example: from (0, 0) to (10, 5), p = (4, 3): y = 2, which is within a tolerance of
// 1. A zero-length segment is never near.
bool NearSegment(const QPoint& p, const QPoint& a, const QPoint& b, int tolerance) {
    const double dx = double(b.x()) - a.x();
    const double dy = double(b.y()) - a.y();
    if (dx == 0 && dy == 0)
        return false;
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    if (std::abs(dx) >= std::abs(dy)) {
        // Points beyond the segment's ends along the measuring axis never count.
        if (p.x() < std::min(a.x(), b.x()) || p.x() > std::max(a.x(), b.x()))
            return false;
        const double slope = dy / dx;
        const double y = std::nearbyint(p.x() * slope + (a.y() - a.x() * slope));
        return std::isfinite(y) && std::abs(y - p.y()) <= tolerance;
    }
    if (p.y() < std::min(a.y(), b.y()) || p.y() > std::max(a.y(), b.y()))
        return false;
    const double slope = dx / dy;
    const double x = std::nearbyint(p.y() * slope + (a.x() - a.y() * slope));
    return std::isfinite(x) && std::abs(x - p.x()) <= tolerance;
}

std::optional<QVector<QPoint>> DecodeCoords(const QString& text) {
    // Each point is 6 hex digits, 3 for x and 3 for y: "00A014" is (10, 20). An empty text gives
    // an empty list.
    if (text.size() % 6 != 0)
        return std::nullopt;
    QVector<QPoint> points;
    points.reserve(text.size() / 6);
    for (qsizetype i = 0; i < text.size(); i += 6) {
        bool okX = false;
        bool okY = false;
        const int x = text.mid(i, 3).toInt(&okX, 16);
        const int y = text.mid(i + 3, 3).toInt(&okY, 16);
        // toInt takes a sign; a point list never has one.
        if (!okX || !okY || text.mid(i, 6).contains(QLatin1Char('-')) ||
            text.mid(i, 6).contains(QLatin1Char('+')) || text.mid(i, 6).contains(QLatin1Char(' ')))
            return std::nullopt;
        points.append(QPoint(x, y));
    }
    return points;
}

QString EncodeCoords(const QVector<QPoint>& points) {
    QString text;
    text.reserve(points.size() * 6);
    for (const QPoint& p : points) {
        // Each coordinate is clamped to 0 to 0xFFF so that it fits 3 digits; -5 is written as
        // "000" and 5000 as "FFF".
        text += QStringLiteral("%1").arg(std::clamp(p.x(), 0, 0xFFF), 3, 16, QLatin1Char('0'));
        text += QStringLiteral("%1").arg(std::clamp(p.y(), 0, 0xFFF), 3, 16, QLatin1Char('0'));
    }
    return text.toUpper();
}
