#include "platform/Region.h"

#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

namespace {

constexpr int limit = Region::coordinateLimit;

// The box of two corners, normalised and confined to the coordinate range; empty when it has
// no area. 64-bit arithmetic keeps huge corners from overflowing.
QRect boxOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    const auto clampCoord = [](std::int64_t v) {
        return std::clamp<std::int64_t>(v, -limit - 1, limit + 1);
    };
    const std::int64_t left = clampCoord(std::min(x1, x2));
    const std::int64_t right = clampCoord(std::max(x1, x2));
    const std::int64_t top = clampCoord(std::min(y1, y2));
    const std::int64_t bottom = clampCoord(std::max(y1, y2));
    if (left == right || top == bottom)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// Sutherland-Hodgman against the limit box. Clipping a polygon against a convex box keeps the
// winding number of every point inside the box, so both fill rules stay correct.
QPolygonF clipToLimit(const QPolygonF& polygon) {
    const double lo = -limit - 1;
    const double hi = limit + 1;
    QPolygonF current = polygon;
    for (int edge = 0; edge < 4 && !current.isEmpty(); ++edge) {
        const auto inside = [&](const QPointF& p) {
            switch (edge) {
            case 0:
                return p.x() >= lo;
            case 1:
                return p.x() <= hi;
            case 2:
                return p.y() >= lo;
            default:
                return p.y() <= hi;
            }
        };
        const auto cut = [&](const QPointF& a, const QPointF& b) {
            const bool vertical = edge < 2;
            const double bound = (edge % 2 == 0) ? lo : hi;
            const double t =
                vertical ? (bound - a.x()) / (b.x() - a.x()) : (bound - a.y()) / (b.y() - a.y());
            return a + (b - a) * t;
        };
        QPolygonF next;
        for (qsizetype i = 0; i < current.size(); ++i) {
            const QPointF& a = current[i];
            const QPointF& b = current[(i + 1) % current.size()];
            if (inside(a)) {
                next << a;
                if (!inside(b))
                    next << cut(a, b);
            } else if (inside(b)) {
                next << cut(a, b);
            }
        }
        current = next;
    }
    return current;
}

std::int64_t ceilDiv(std::int64_t num, std::int64_t den) {
    // den > 0
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

// An edge of a polygon between two rows: upper end and extent (dy > 0), and +1 going down.
struct ScanEdge {
    std::int64_t x, y, dx, dy;
    int dir;
};

// The polygon's edges; horizontal ones cross no row and are left out.
std::vector<ScanEdge> scanEdges(const QList<QPoint>& polygon) {
    std::vector<ScanEdge> edges;
    edges.reserve(std::size_t(polygon.size()));
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPoint a = polygon[i];
        const QPoint b = polygon[i + 1 < polygon.size() ? i + 1 : 0];
        if (a.y() == b.y())
            continue;
        const bool down = a.y() < b.y();
        const QPoint top = down ? a : b;
        const QPoint bottom = down ? b : a;
        edges.push_back(
            {top.x(), top.y(), bottom.x() - top.x(), bottom.y() - top.y(), down ? 1 : -1});
    }
    return edges;
}

// The first pixel at or right of where the edge crosses row y.
std::int64_t crossingAt(const ScanEdge& e, std::int64_t y) {
    return ceilDiv(e.x * e.dy + (y - e.y) * e.dx, e.dy);
}

using Crossings = std::vector<std::pair<std::int64_t, int>>;

// Calls span(from, to) for every run of inside pixels of a row, left to right, given the row's
// crossings in order. Runs may touch; the caller joins them.
template <class Span> void insideRuns(const Crossings& crossings, bool winding, Span span) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        count += winding ? crossings[i].second : 1;
        const bool inside = winding ? count != 0 : (count % 2) != 0;
        if (inside && crossings[i + 1].first > crossings[i].first)
            span(crossings[i].first, crossings[i + 1].first);
    }
}

// Calls row(y, crossings) for every row the polygon's edges span, top down, with the row's
// crossings in order; an active edge list keeps each row to the edges that cross it.
template <class Row> void scanRows(std::vector<ScanEdge> edges, Row row) {
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(),
              [](const ScanEdge& l, const ScanEdge& r) { return l.y < r.y; });
    std::int64_t lastRow = edges.front().y;
    for (const ScanEdge& e : edges)
        lastRow = std::max(lastRow, e.y + e.dy);
    std::vector<const ScanEdge*> active;
    Crossings crossings;
    std::size_t next = 0;
    for (std::int64_t y = edges.front().y; y < lastRow; ++y) {
        while (next < edges.size() && edges[next].y <= y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const ScanEdge* e) { return e->y + e->dy <= y; });
        crossings.clear();
        for (const ScanEdge* e : active)
            crossings.emplace_back(crossingAt(*e, y), e->dir);
        std::sort(crossings.begin(), crossings.end());
        row(y, crossings);
    }
}

// Scan conversion with the pixel rule of Qt's polygon regions (a pixel belongs when its
// integer corner point lies inside; left and top edges inside, right and bottom outside), but
// with an active edge list and one band per run of equal rows: Qt's own builder grows with the
// square of the height, which a tall outline from a document would turn into seconds.
QRegion scanPolygon(const QPolygon& polygon, bool winding) {
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> spans;
    std::vector<std::pair<int, int>> previous;
    std::size_t bandStart = 0;
    scanRows(scanEdges(polygon), [&](std::int64_t y, const Crossings& crossings) {
        spans.clear();
        insideRuns(crossings, winding, [&](std::int64_t from, std::int64_t to) {
            if (!spans.empty() && from <= spans.back().second)
                spans.back().second = std::max(spans.back().second, int(to));
            else
                spans.emplace_back(int(from), int(to));
        });
        const bool extendsBand = !spans.empty() && spans == previous && bandStart < rects.size() &&
                                 rects[bandStart].y() + rects[bandStart].height() == y;
        if (extendsBand) {
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setHeight(rects[i].height() + 1);
        } else if (!spans.empty()) {
            bandStart = rects.size();
            for (const auto& [from, to] : spans)
                rects.emplace_back(from, int(y), to - from, 1);
        }
        previous.swap(spans);
    });
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

// The bounding box of scanPolygon's region, row by row but without building it.
QRect scannedBounds(const std::vector<ScanEdge>& edges, bool winding) {
    std::int64_t left = INT64_MAX, right = INT64_MIN, top = 0, bottom = 0;
    scanRows(edges, [&](std::int64_t y, const Crossings& crossings) {
        insideRuns(crossings, winding, [&](std::int64_t from, std::int64_t to) {
            if (left > right)
                top = y;
            bottom = y + 1;
            left = std::min(left, from);
            right = std::max(right, to);
        });
    });
    if (left > right)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// From the first inside pixel of row y to past its last one; nothing for an empty row.
std::optional<std::pair<std::int64_t, std::int64_t>>
rowExtent(const std::vector<ScanEdge>& edges, std::int64_t y, bool winding, Crossings& crossings) {
    crossings.clear();
    for (const ScanEdge& e : edges)
        if (e.y <= y && y < e.y + e.dy)
            crossings.emplace_back(crossingAt(e, y), e.dir);
    std::sort(crossings.begin(), crossings.end());
    std::optional<std::pair<std::int64_t, std::int64_t>> extent;
    insideRuns(crossings, winding, [&](std::int64_t from, std::int64_t to) {
        if (!extent)
            extent.emplace(from, to);
        extent->second = std::max(extent->second, to);
    });
    return extent;
}

// The bounding box of scanPolygon's region, mostly from a few rows instead of all of them. The
// first and last rows with pixels are searched from the ends. Every inside run starts and ends
// at a crossing, and along an edge the crossing moves steadily, so no pixel lies left of the
// leftmost crossing at the ends of the edges within those rows; when the row of that crossing
// does start there, it is the left edge of the box (likewise on the right). Where a short
// search does not settle it, every row is scanned.
QRect scanBounds(const QList<QPoint>& polygon, bool winding) {
    const std::vector<ScanEdge> edges = scanEdges(polygon);
    if (edges.empty())
        return {};
    std::int64_t firstRow = edges.front().y;
    std::int64_t endRow = firstRow;
    for (const ScanEdge& e : edges) {
        firstRow = std::min(firstRow, e.y);
        endRow = std::max(endRow, e.y + e.dy);
    }
    constexpr std::int64_t searchedRows = 64;
    Crossings crossings;
    std::int64_t top = firstRow;
    while (top < endRow && !rowExtent(edges, top, winding, crossings)) {
        if (++top - firstRow >= searchedRows)
            return scannedBounds(edges, winding);
    }
    if (top == endRow)
        return {};
    std::int64_t bottom = endRow;
    while (!rowExtent(edges, bottom - 1, winding, crossings)) {
        if (endRow - --bottom >= searchedRows)
            return scannedBounds(edges, winding);
    }

    std::int64_t left = INT64_MAX, leftRow = top, right = INT64_MIN, rightRow = top;
    for (const ScanEdge& e : edges) {
        // The crossings of an edge lie between the x of its ends.
        const std::int64_t low = std::min(e.x, e.x + e.dx);
        const std::int64_t high = std::max(e.x, e.x + e.dx);
        if (low >= left && high <= right)
            continue;
        const std::int64_t from = std::max(e.y, top);
        const std::int64_t to = std::min(e.y + e.dy, bottom) - 1;
        if (from > to)
            continue;
        for (const std::int64_t y : {from, to}) {
            const std::int64_t x = crossingAt(e, y);
            if (x < left) {
                left = x;
                leftRow = y;
            }
            if (x > right) {
                right = x;
                rightRow = y;
            }
        }
    }
    const auto leftExtent = rowExtent(edges, leftRow, winding, crossings);
    if (!leftExtent || leftExtent->first != left)
        return scannedBounds(edges, winding);
    const auto rightExtent = rowExtent(edges, rightRow, winding, crossings);
    if (!rightExtent || rightExtent->second != right)
        return scannedBounds(edges, winding);
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

QRegion regionOfPolygon(const QPolygonF& polygon, Qt::FillRule rule) {
    const QPolygonF clipped = clipToLimit(polygon);
    if (clipped.size() < 3)
        return {};
    return scanPolygon(clipped.toPolygon(), rule == Qt::WindingFill);
}

QRegion regionOfPath(const QPainterPath& path) {
    QRegion result;
    for (const QPolygonF& polygon : path.toSubpathPolygons())
        result += regionOfPolygon(polygon, Qt::OddEvenFill);
    return result;
}

} // namespace

Region Region::fromRect(int x1, int y1, int x2, int y2) {
    const QRect box = boxOf(x1, y1, x2, y2);
    return box.isEmpty() ? Region() : Region(QRegion(box));
}

Region Region::fromRect(const QRect& rect) {
    if (rect.isEmpty())
        return {};
    return fromRect(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
}

Region Region::fromEllipse(int x1, int y1, int x2, int y2) {
    const QRect box = boxOf(x1, y1, x2, y2);
    if (box.isEmpty())
        return {};
    QPainterPath path;
    path.addEllipse(QRectF(double(x1 < x2 ? x1 : x2), double(y1 < y2 ? y1 : y2),
                           std::abs(double(x2) - double(x1)), std::abs(double(y2) - double(y1))));
    return Region(regionOfPath(path));
}

Region Region::fromRoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    const double left = std::min(double(x1), double(x2));
    const double top = std::min(double(y1), double(y2));
    const double width = std::abs(double(x2) - double(x1));
    const double height = std::abs(double(y2) - double(y1));
    if (width == 0 || height == 0)
        return {};
    const double rx = std::clamp(std::abs(double(cornerWidth)) / 2, 0.0, width / 2);
    const double ry = std::clamp(std::abs(double(cornerHeight)) / 2, 0.0, height / 2);
    QPainterPath path;
    path.addRoundedRect(QRectF(left, top, width, height), rx, ry);
    return Region(regionOfPath(path));
}

Region Region::fromPolygon(const QVector<QPoint>& points, FillRule rule) {
    if (points.size() < 3)
        return {};
    QPolygonF polygon;
    polygon.reserve(points.size());
    for (const QPoint& p : points)
        polygon << QPointF(p);
    return Region(
        regionOfPolygon(polygon, rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill));
}

QRect Region::polygonBounds(const QVector<QPoint>& points, FillRule rule) {
    if (points.size() < 3)
        return {};
    const bool withinLimit = std::all_of(points.begin(), points.end(), [](const QPoint& p) {
        return p.x() >= -limit - 1 && p.x() <= limit + 1 && p.y() >= -limit - 1 &&
               p.y() <= limit + 1;
    });
    // Clipping to the coordinate range is left to the region itself.
    if (!withinLimit)
        return fromPolygon(points, rule).boundingBox();
    return scanBounds(points, rule == FillRule::Winding);
}

Region Region::combine(const Region& a, const Region& b, RegionCombine mode) {
    switch (mode) {
    case RegionCombine::And:
        return Region(a.region_.intersected(b.region_));
    case RegionCombine::Or:
        return Region(a.region_.united(b.region_));
    case RegionCombine::Xor:
        return Region(a.region_.xored(b.region_));
    case RegionCombine::Diff:
        break;
    }
    return Region(a.region_.subtracted(b.region_));
}

void Region::offset(int dx, int dy) {
    if (region_.isEmpty())
        return;
    // Keep the moved region inside the coordinate range instead of letting it overflow.
    const QRect box = region_.boundingRect();
    const auto fit = [](int delta, int low, int high) {
        const std::int64_t minDelta = -std::int64_t(limit) - 1 - low;
        const std::int64_t maxDelta = std::int64_t(limit) + 1 - high;
        return int(std::clamp<std::int64_t>(delta, std::min(minDelta, maxDelta), maxDelta));
    };
    region_.translate(fit(dx, box.left(), box.right() + 1), fit(dy, box.top(), box.bottom() + 1));
}

bool Region::intersectsRect(int x1, int y1, int x2, int y2) const {
    const QRect box = boxOf(x1, y1, x2, y2);
    return !box.isEmpty() && region_.intersects(box);
}

} // namespace qv
