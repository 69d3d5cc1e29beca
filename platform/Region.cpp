#include "platform/Region.h"

#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <climits>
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

// Quotients rounded up and down (den > 0). Row crossings of coordinates within the limit keep
// their numerators within 32 bits, where division is much cheaper than on 64-bit operands.
std::int64_t ceilDiv(std::int64_t num, std::int64_t den) {
    if (num >= INT32_MIN && num <= INT32_MAX && den <= INT32_MAX) {
        const int n = int(num), d = int(den);
        return n / d + (n % d > 0);
    }
    return num / den + (num % den > 0);
}

std::int64_t floorDiv(std::int64_t num, std::int64_t den) {
    return -ceilDiv(-num, den);
}

// An edge of a polygon between two rows: upper end and extent (dy > 0), and +1 going down.
// Scans visit the rows first <= y < end, all of the edge's rows unless clipped.
struct ScanEdge {
    int x, y, dx, dy, dir;
    int first, end;
};

// The edge from a to b, which lie on different rows.
ScanEdge edgeBetween(QPoint a, QPoint b) {
    const bool down = a.y() < b.y();
    const QPoint top = down ? a : b;
    const QPoint bottom = down ? b : a;
    return {top.x(), top.y(),   bottom.x() - top.x(), bottom.y() - top.y(), down ? 1 : -1,
            top.y(), bottom.y()};
}

void appendEdge(std::vector<ScanEdge>& edges, QPoint a, QPoint b) {
    // Field by field: an edge built aside and copied whole stalls on the copy.
    const ScanEdge e = edgeBetween(a, b);
    edges.push_back({e.x, e.y, e.dx, e.dy, e.dir, e.first, e.end});
}

// The polygon's edges; horizontal ones cross no row and are left out.
void scanEdges(const QList<QPoint>& polygon, std::vector<ScanEdge>& edges) {
    edges.clear();
    edges.reserve(std::size_t(polygon.size()));
    QPoint a = polygon.isEmpty() ? QPoint() : polygon.back();
    for (const QPoint& b : polygon) {
        if (a.y() != b.y())
            appendEdge(edges, a, b);
        a = b;
    }
}

// The first pixel at or right of where the edge crosses row y.
int crossingAt(const ScanEdge& e, int y) {
    if (y == e.y)
        return e.x;
    return e.x + int(ceilDiv(std::int64_t(y - e.y) * e.dx, e.dy));
}

using Crossings = std::vector<std::pair<int, int>>;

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

// Whether the crossings at one x change the count the fill rule looks at.
bool changesInside(int windingSum, int crossingCount, bool winding) {
    return winding ? windingSum != 0 : crossingCount % 2 != 0;
}

// The leftmost x of a row's ordered crossings where the count changes. Before it the count is
// zero, so inside runs start there; the crossings right of a bound need not be given.
std::optional<int> firstChange(const Crossings& crossings, bool winding) {
    for (std::size_t i = 0; i < crossings.size();) {
        const int x = crossings[i].first;
        int sum = 0, count = 0;
        for (; i < crossings.size() && crossings[i].first == x; ++i, ++count)
            sum += crossings[i].second;
        if (changesInside(sum, count, winding))
            return x;
    }
    return std::nullopt;
}

// The rightmost such x, where the row's last inside run ends (the crossings of a closed outline
// bring the count back to zero); the crossings left of a bound need not be given.
std::optional<int> lastChange(const Crossings& crossings, bool winding) {
    for (std::size_t i = crossings.size(); i > 0;) {
        const int x = crossings[i - 1].first;
        int sum = 0, count = 0;
        for (; i > 0 && crossings[i - 1].first == x; --i, ++count)
            sum += crossings[i - 1].second;
        if (changesInside(sum, count, winding))
            return x;
    }
    return std::nullopt;
}

// An edge during a scan, stepped from row to row without dividing: x is its crossing of the
// current row, r how far x lies right of the exact crossing, in 1/dy of a pixel.
struct ActiveEdge {
    int x, r, step, stepRemainder, dy, end, dir;
};

ActiveEdge activeFrom(const ScanEdge& e, int y) {
    const std::int64_t num = std::int64_t(y - e.y) * e.dx;
    const std::int64_t crossing = ceilDiv(num, e.dy);
    const std::int64_t step = floorDiv(e.dx, e.dy);
    return {e.x + int(crossing),
            int(crossing * e.dy - num),
            int(step),
            int(e.dx - step * e.dy),
            e.dy,
            e.end,
            e.dir};
}

// The same edge one row further down: crossingAt(e, y + 1).
void advance(ActiveEdge& a) {
    a.x += a.step;
    const int over = a.stepRemainder - a.r;
    if (over > 0) {
        ++a.x;
        a.r = a.dy - over;
    } else {
        a.r = -over;
    }
}

// An edge reaching the outermost crossing on one side of an outline, and the row where it does.
struct Tie {
    ScanEdge edge;
    int row;
};

// Reused between calls: sizing thousands of outlines as a document is read should not allocate.
struct ScanScratch {
    std::vector<ScanEdge> edges;
    std::vector<ScanEdge> clipped;
    std::vector<ScanEdge> top, bottom;
    std::vector<Tie> leftTies, rightTies, withinTies;
    std::vector<ActiveEdge> active;
    Crossings crossings, sorted;
    std::vector<std::uint32_t> counts;
};

ScanScratch& scratch() {
    thread_local ScanScratch instance;
    return instance;
}

// Orders a row's crossings by x; the order among crossings at one x does not matter to the
// fill rules. A busy row's crossings lie close together, so they are counted into one bucket
// per x instead of compared: linear in the crossings, where sorting a row of an outline with
// many thousand points costs most of the scan.
void sortCrossings(Crossings& crossings) {
    constexpr std::size_t fewCrossings = 64;
    if (crossings.size() <= fewCrossings) {
        std::sort(crossings.begin(), crossings.end());
        return;
    }
    const auto [low, high] =
        std::minmax_element(crossings.begin(), crossings.end(),
                            [](const auto& l, const auto& r) { return l.first < r.first; });
    const int from = low->first;
    const std::int64_t range = std::int64_t(high->first) - from + 1;
    if (range > 4 * std::int64_t(crossings.size())) {
        std::sort(crossings.begin(), crossings.end());
        return;
    }
    std::vector<std::uint32_t>& counts = scratch().counts;
    counts.assign(std::size_t(range) + 1, 0);
    for (const auto& c : crossings)
        ++counts[std::size_t(c.first - from) + 1];
    for (std::size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    Crossings& sorted = scratch().sorted;
    sorted.resize(crossings.size());
    for (const auto& c : crossings)
        sorted[counts[std::size_t(c.first - from)]++] = c;
    crossings.swap(sorted);
}

// Calls row(y, crossings) for every row the edges span, top down, with the row's crossings in
// order, until it returns false; an active edge list keeps each row to the edges that cross it.
// The edges are reordered.
template <class Row> void scanRows(std::vector<ScanEdge>& edges, Row row) {
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(),
              [](const ScanEdge& l, const ScanEdge& r) { return l.first < r.first; });
    int lastRow = edges.front().end;
    for (const ScanEdge& e : edges)
        lastRow = std::max(lastRow, e.end);
    std::vector<ActiveEdge>& active = scratch().active;
    Crossings& crossings = scratch().crossings;
    active.clear();
    std::size_t next = 0;
    for (int y = edges.front().first; y < lastRow; ++y) {
        while (next < edges.size() && edges[next].first <= y)
            active.push_back(activeFrom(edges[next++], y));
        // One pass: edges that end leave (the list's order does not matter, the crossings are
        // ordered afterwards), the others give their crossing and move on to the next row.
        crossings.clear();
        for (std::size_t i = 0; i < active.size();) {
            ActiveEdge& e = active[i];
            if (e.end <= y) {
                e = active.back();
                active.pop_back();
                continue;
            }
            crossings.emplace_back(e.x, e.dir);
            advance(e);
            ++i;
        }
        sortCrossings(crossings);
        if (!row(y, crossings))
            return;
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
    std::vector<ScanEdge> edges;
    scanEdges(polygon, edges);
    scanRows(edges, [&](int y, const Crossings& crossings) {
        spans.clear();
        insideRuns(crossings, winding, [&](int from, int to) {
            if (!spans.empty() && from <= spans.back().second)
                spans.back().second = std::max(spans.back().second, to);
            else
                spans.emplace_back(from, to);
        });
        const bool extendsBand = !spans.empty() && spans == previous && bandStart < rects.size() &&
                                 rects[bandStart].y() + rects[bandStart].height() == y;
        if (extendsBand) {
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setHeight(rects[i].height() + 1);
        } else if (!spans.empty()) {
            bandStart = rects.size();
            for (const auto& [from, to] : spans)
                rects.emplace_back(from, y, to - from, 1);
        }
        previous.swap(spans);
        return true;
    });
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

// A row with pixels: from its first pixel to past its last one.
struct RowExtent {
    int y, left, right;
};

// The first row with pixels among rows [from, to) (the last one when `last`), scanned with
// an active edge list.
std::optional<RowExtent> rowWithPixels(const std::vector<ScanEdge>& edges, int from, int to,
                                       bool winding, bool last) {
    std::vector<ScanEdge>& clipped = scratch().clipped;
    clipped.clear();
    for (ScanEdge e : edges) {
        e.first = std::max(e.first, from);
        e.end = std::min(e.end, to);
        if (e.first < e.end)
            clipped.push_back(e);
    }
    std::optional<RowExtent> found;
    scanRows(clipped, [&](int y, const Crossings& crossings) {
        if (const std::optional<int> left = firstChange(crossings, winding))
            found = RowExtent{y, *left, *lastChange(crossings, winding)};
        return last || !found;
    });
    return found;
}

// The row's extent, or nothing when it has no pixels.
std::optional<RowExtent> rowExtent(const std::vector<ScanEdge>& edges, int y, bool winding) {
    Crossings& crossings = scratch().crossings;
    crossings.clear();
    for (const ScanEdge& e : edges)
        if (e.first <= y && y < e.end)
            crossings.emplace_back(crossingAt(e, y), e.dir);
    sortCrossings(crossings);
    const std::optional<int> left = firstChange(crossings, winding);
    if (!left)
        return std::nullopt;
    return RowExtent{y, *left, *lastChange(crossings, winding)};
}

// The first row with pixels from `from` on towards `to` (excluded), upwards when `to` lies
// above, given the edges that reach those few rows.
std::optional<RowExtent> nearRowWithPixels(const std::vector<ScanEdge>& edges, int from, int to,
                                           bool winding) {
    const int step = from < to ? 1 : -1;
    for (int y = from; y != to; y += step)
        if (std::optional<RowExtent> row = rowExtent(edges, y, winding))
            return row;
    return std::nullopt;
}

// The outermost crossing on one side (the right one when `Right`) of the edges within rows
// [from, to), with the edges that reach it and where. Along an edge the crossing moves
// steadily, so each edge reaches its outermost one in its first or last row.
template <bool Right> class OuterCrossing {
public:
    OuterCrossing(int from, int to, std::vector<Tie>& ties) : from_(from), to_(to), ties_(ties) {
        ties_.clear();
    }

    // Starts from the outer crossing of the edges through the polygon's outermost point, which
    // spares the work on edges that cannot reach it, such as most of a stroke that moves steadily
    // outwards.
    void startFrom(const QList<QPoint>& polygon, qsizetype outermostAt) {
        const QPoint at = polygon[outermostAt];
        const qsizetype size = polygon.size();
        for (const qsizetype other : {(outermostAt + size - 1) % size, (outermostAt + 1) % size}) {
            int row = 0;
            if (polygon[other].y() != at.y()) {
                const int x = *outermost(edgeBetween(at, polygon[other]), row);
                if (!shortOf(x, x_))
                    x_ = x;
            }
        }
    }

    // Whether an edge whose ends lie no further out than `x` may reach it: the crossings of
    // an edge lie between the x of its ends.
    bool mayReach(int x) const { return !shortOf(x, x_); }

    void add(const ScanEdge& e) {
        int row = 0;
        const std::optional<int> x = outermost(e, row);
        if (!x || shortOf(*x, x_))
            return;
        if (*x != x_)
            ties_.clear();
        x_ = *x;
        ties_.push_back({e, row});
    }

    // The edge's outermost crossing within the rows, and its row.
    std::optional<int> outermost(const ScanEdge& e, int& row) const {
        const int first = std::max(e.first, from_);
        const int last = std::min(e.end, to_) - 1;
        if (first > last)
            return std::nullopt;
        row = (e.dx >= 0) == Right ? last : first;
        return crossingAt(e, row);
    }

    // Whether a row where it is reached has a pixel there: the crossings at that x change the
    // count. Every edge crossing a row at that x reaches it and is among the ties.
    bool hasPixel(bool winding) const {
        constexpr std::size_t triedRows = 4;
        for (std::size_t i = 0; i < ties_.size() && i < triedRows; ++i) {
            const int y = ties_[i].row;
            int sum = 0, count = 0;
            for (const Tie& t : ties_) {
                if (t.edge.first <= y && y < t.edge.end && crossingAt(t.edge, y) == x_) {
                    sum += t.edge.dir;
                    ++count;
                }
            }
            if (changesInside(sum, count, winding))
                return true;
        }
        return false;
    }

    bool empty() const { return ties_.empty(); }
    int x() const { return x_; }

private:
    // Whether x lies on the inner side of `of`.
    static bool shortOf(int x, int of) { return Right ? x < of : x > of; }

    int from_, to_;
    int x_ = Right ? INT_MIN : INT_MAX;
    std::vector<Tie>& ties_;
};

// The leftmost pixel (the rightmost end when `rightSide`) of rows [top, bottom) beyond `bound`,
// a side reached by a known row. Only crossings beyond the bound can put pixels there, and
// along an edge they lie in one run of rows, so only those rows are scanned.
int sideBeyond(const std::vector<ScanEdge>& edges, int top, int bottom, int bound, bool winding,
               bool rightSide) {
    std::vector<ScanEdge>& clipped = scratch().clipped;
    clipped.clear();
    for (ScanEdge e : edges) {
        e.first = std::max(e.first, top);
        e.end = std::min(e.end, bottom);
        if (e.first >= e.end)
            continue;
        // Rows k = y - e.y where the crossing lies beyond the bound: k * dx <= limit (left
        // side, crossing < bound) or k * dx > limit (right side, crossing > bound).
        const std::int64_t limit = std::int64_t(rightSide ? bound - e.x : bound - 1 - e.x) * e.dy;
        if (e.dx == 0) {
            if (rightSide ? 0 <= limit : 0 > limit)
                continue;
        } else if ((e.dx > 0) == rightSide) {
            // Beyond the bound from some row on.
            const std::int64_t k = rightSide ? floorDiv(limit, e.dx) + 1 : ceilDiv(-limit, -e.dx);
            e.first = int(std::clamp<std::int64_t>(e.y + k, e.first, e.end));
        } else {
            // Beyond the bound up to some row.
            const std::int64_t k = rightSide ? ceilDiv(-limit, -e.dx) - 1 : floorDiv(limit, e.dx);
            e.end = int(std::clamp<std::int64_t>(e.y + k + 1, e.first, e.end));
        }
        if (e.first < e.end)
            clipped.push_back(e);
    }
    int side = bound;
    scanRows(clipped, [&](int, const Crossings& crossings) {
        if (rightSide) {
            if (const std::optional<int> x = lastChange(crossings, winding))
                side = std::max(side, *x);
        } else if (const std::optional<int> x = firstChange(crossings, winding)) {
            side = std::min(side, *x);
        }
        return true;
    });
    return side;
}

// One side of the box of rows [top, bottom), given the side `known` reached by rows with
// pixels and the outermost crossing of the edges within a range of rows holding them.
template <bool Right>
int boxSide(const QList<QPoint>& polygon, int top, int bottom, int known,
            const OuterCrossing<Right>& outer, bool winding) {
    if (outer.empty() || outer.x() == known)
        return known;
    if (outer.hasPixel(winding))
        return outer.x();
    std::vector<ScanEdge>& edges = scratch().edges;
    scanEdges(polygon, edges);
    // Rows above or below the box may have held the outermost crossing.
    OuterCrossing<Right> within(top, bottom, scratch().withinTies);
    for (const ScanEdge& e : edges)
        within.add(e);
    if (within.x() == known)
        return known;
    if (within.hasPixel(winding))
        return within.x();
    return sideBeyond(edges, top, bottom, known, winding, Right);
}

// Every point on one line: each row's crossings meet at one x and cancel, so nothing is inside.
bool allOnOneLine(const QList<QPoint>& points) {
    const QPoint origin = points.front();
    const auto from =
        std::find_if(points.begin(), points.end(), [&](const QPoint& p) { return p != origin; });
    if (from == points.end())
        return true;
    const std::int64_t dx = from->x() - origin.x(), dy = from->y() - origin.y();
    return std::all_of(from, points.end(), [&](const QPoint& p) {
        return std::int64_t(p.x() - origin.x()) * dy == std::int64_t(p.y() - origin.y()) * dx;
    });
}

// The box of a polygon's points, right and bottom included, where its sides are reached,
// and whether the points lie on one line.
struct PointBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    qsizetype leftmostAt = 0, rightmostAt = 0;
    bool straight = false;
};

PointBox pointBox(const QList<QPoint>& points) {
    PointBox box;
    // Off the line through the first two points, in 64-bit arithmetic that wraps instead of
    // overflowing on coordinates beyond the range; those are not sized here anyway.
    const QPoint origin = points[0];
    const std::uint64_t dx = std::uint64_t(std::int64_t(points[1].x()) - origin.x());
    const std::uint64_t dy = std::uint64_t(std::int64_t(points[1].y()) - origin.y());
    std::uint64_t offLine = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPoint p = points[i];
        if (p.x() < box.left) {
            box.left = p.x();
            box.leftmostAt = i;
        }
        if (p.x() > box.right) {
            box.right = p.x();
            box.rightmostAt = i;
        }
        box.top = std::min(box.top, p.y());
        box.bottom = std::max(box.bottom, p.y());
        offLine |= (std::uint64_t(std::int64_t(p.x()) - origin.x()) * dy) ^
                   (std::uint64_t(std::int64_t(p.y()) - origin.y()) * dx);
    }
    box.straight = (dx | dy) != 0 ? offLine == 0 : allOnOneLine(points);
    return box;
}

// The bounding box of scanPolygon's region, mostly from a few rows instead of all of them.
// The first and last rows with pixels are searched from the ends, mostly within a few rows.
// Every inside run starts and ends at a crossing, so no pixel lies left of the leftmost
// crossing; when that crossing starts a run, it is the left edge of the box (likewise on the
// right). Otherwise only the rows whose crossings reach beyond the known pixels are scanned.
QRect scanBounds(const QList<QPoint>& polygon, const PointBox& points, bool winding) {
    if (points.straight)
        return {};
    const int firstRow = points.top, endRow = points.bottom;
    constexpr int searchedRows = 8;
    const int topBand = std::min(endRow, firstRow + searchedRows);
    const int bottomBand = std::max(firstRow, endRow - searchedRows);
    std::vector<ScanEdge>& topEdges = scratch().top;
    std::vector<ScanEdge>& bottomEdges = scratch().bottom;
    topEdges.clear();
    bottomEdges.clear();
    OuterCrossing<false> leftmost(firstRow, endRow, scratch().leftTies);
    OuterCrossing<true> rightmost(firstRow, endRow, scratch().rightTies);
    leftmost.startFrom(polygon, points.leftmostAt);
    rightmost.startFrom(polygon, points.rightmostAt);
    QPoint a = polygon.back();
    for (const QPoint& b : polygon) {
        const int lowX = std::min(a.x(), b.x()), highX = std::max(a.x(), b.x());
        const int lowY = std::min(a.y(), b.y()), highY = std::max(a.y(), b.y());
        // One branch for the common edge that matters to nothing.
        if ((lowY < topBand) | (highY > bottomBand) | leftmost.mayReach(lowX) |
            rightmost.mayReach(highX)) {
            if (lowY != highY) {
                if (lowY < topBand)
                    appendEdge(topEdges, a, b);
                if (highY > bottomBand)
                    appendEdge(bottomEdges, a, b);
                if (leftmost.mayReach(lowX))
                    leftmost.add(edgeBetween(a, b));
                if (rightmost.mayReach(highX))
                    rightmost.add(edgeBetween(a, b));
            }
        }
        a = b;
    }
    std::optional<RowExtent> first = nearRowWithPixels(topEdges, firstRow, topBand, winding);
    std::optional<RowExtent> last =
        nearRowWithPixels(bottomEdges, endRow - 1, bottomBand - 1, winding);
    if (!first || !last) {
        std::vector<ScanEdge>& edges = scratch().edges;
        scanEdges(polygon, edges);
        if (!first)
            first = rowWithPixels(edges, topBand, endRow, winding, false);
        if (!first)
            return {};
        if (!last)
            last = rowWithPixels(edges, first->y, bottomBand, winding, true);
    }
    const int top = first->y, bottom = last->y + 1;
    const int left =
        boxSide(polygon, top, bottom, std::min(first->left, last->left), leftmost, winding);
    const int right =
        boxSide(polygon, top, bottom, std::max(first->right, last->right), rightmost, winding);
    return QRect(left, top, right - left, bottom - top);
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
    const PointBox box = pointBox(points);
    // Clipping to the coordinate range is left to the region itself.
    if (box.left < -limit - 1 || box.right > limit + 1 || box.top < -limit - 1 ||
        box.bottom > limit + 1)
        return fromPolygon(points, rule).boundingBox();
    return scanBounds(points, box, rule == FillRule::Winding);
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
