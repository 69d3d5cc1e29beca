#include "platform/CapsStroker.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

// Shortest dash or gap we generate, in pen widths; keeps a damaged pattern from producing
// millions of dashes.
constexpr double minimumDashLength = 0.05;

double length(const QPointF& v) {
    return std::hypot(v.x(), v.y());
}

// The corners of a round cap around the origin, worked out once per stroke: every dot of a dotted
// line would otherwise pay for its own sines and cosines.
std::vector<QPointF> unitCircle(int segments) {
    std::vector<QPointF> corners;
    corners.reserve(std::size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * std::numbers::pi * i / segments;
        corners.emplace_back(std::cos(a), std::sin(a));
    }
    return corners;
}

class CapShapes {
public:
    explicit CapShapes(int arcSegments) : circle_(unitCircle(arcSegments)) {}

    // u points out of the line at e.
    void add(QPainterPath& caps, LineCap cap, const QPointF& e, const QPointF& u, double w) {
        const QPointF n(-u.y(), u.x());
        const double h = w / 2;
        polygon_.clear();
        switch (cap) {
        case LineCap::Flat:
            return;
        case LineCap::Square:
            polygon_ << e + h * n << e + h * n + h * u << e - h * n + h * u << e - h * n;
            break;
        case LineCap::Round: {
            polygon_.resize(qsizetype(circle_.size()));
            QPointF* corner = polygon_.data();
            for (const QPointF& c : circle_)
                *corner++ = e + QPointF(h * c.x(), h * c.y());
            break;
        }
        case LineCap::Triangle:
            polygon_ << e + h * n << e + h * u << e - h * n;
            break;
        case LineCap::ArrowAnchor: {
            const QPointF base = e - 2 * w * u;
            polygon_ << e << base + 2 * w * n << base - 2 * w * n;
            break;
        }
        }
        addOriented(caps);
    }

private:
    // Polygons of the caps all turn the same way, so overlapping caps add up under the winding
    // rule.
    void addOriented(QPainterPath& path) {
        const QPointF* p = polygon_.constData();
        const qsizetype n = polygon_.size();
        double area = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF& a = p[i];
            const QPointF& b = p[i + 1 < n ? i + 1 : 0];
            area += a.x() * b.y() - b.x() * a.y();
        }
        if (area < 0)
            std::reverse(polygon_.begin(), polygon_.end());
        path.addPolygon(polygon_);
        path.closeSubpath();
    }

    std::vector<QPointF> circle_;
    QPolygonF polygon_; // reused for every cap
};

LineCap asLineCap(DashCap cap) {
    switch (cap) {
    case DashCap::Round:
        return LineCap::Round;
    case DashCap::Triangle:
        return LineCap::Triangle;
    case DashCap::Flat:
        break;
    }
    return LineCap::Flat;
}

// A polyline measured by arc length.
class Measured {
public:
    Measured(const QPolygonF& points, bool closed) {
        for (const QPointF& p : points)
            if (p_.isEmpty() || p != p_.back())
                p_ << p;
        if (closed && p_.size() > 2 && p_.front() != p_.back())
            p_ << p_.front();
        cum_.assign(1, 0.0);
        for (int i = 1; i < p_.size(); ++i)
            cum_.push_back(cum_.back() + length(p_[i] - p_[i - 1]));
    }

    double total() const { return cum_.back(); }
    int segments() const { return int(p_.size()) - 1; }
    const QPolygonF& points() const { return p_; }
    double startOf(int seg) const { return cum_[seg]; }

    int segmentAt(double s) const {
        const auto it = std::upper_bound(cum_.begin(), cum_.end(), s);
        return std::clamp(int(it - cum_.begin()) - 1, 0, segments() - 1);
    }
    QPointF direction(int seg) const {
        const QPointF d = p_[seg + 1] - p_[seg];
        return d / length(d);
    }
    QPointF pointAt(double s) const {
        const int seg = segmentAt(s);
        const double len = cum_[seg + 1] - cum_[seg];
        const double t = len > 0 ? std::clamp((s - cum_[seg]) / len, 0.0, 1.0) : 0.0;
        return p_[seg] + t * (p_[seg + 1] - p_[seg]);
    }
    // The part between arc lengths a < b.
    QPolygonF between(double a, double b) const {
        QPolygonF out;
        out << pointAt(a);
        for (int i = segmentAt(a) + 1; i < p_.size() && cum_[i] < b; ++i)
            out << p_[i];
        out << pointAt(b);
        return out;
    }

    // Arc-length range of segment seg inside r; empty (first > second) when it misses r.
    std::pair<double, double> visibleRange(int seg, const QRectF& r) const {
        const QPointF a = p_[seg];
        const QPointF d = p_[seg + 1] - a;
        double t0 = 0, t1 = 1;
        const double pv[4] = {-d.x(), d.x(), -d.y(), d.y()};
        const double qv[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(),
                              r.bottom() - a.y()};
        for (int i = 0; i < 4; ++i) {
            if (pv[i] == 0) {
                if (qv[i] < 0)
                    return {1, 0};
                continue;
            }
            const double t = qv[i] / pv[i];
            if (pv[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 > t1)
            return {1, 0};
        const double len = cum_[seg + 1] - cum_[seg];
        return {cum_[seg] + t0 * len, cum_[seg] + t1 * len};
    }

private:
    QPolygonF p_;
    std::vector<double> cum_;
};

struct Builder {
    double w;
    const GPen& pen;
    CapShapes shapes;
    const QPainterPathStroker& stroker;
    const StrokeSink& sink;
    qsizetype partPoints;
    QPainterPath centre;
    QPainterPath caps;
    // The caps at the ends of the current line; arrow heads are placed beforehand.
    LineCap startCap = LineCap::Flat;
    LineCap endCap = LineCap::Flat;

    // Hands over the outline gathered so far.
    void flush() {
        if (centre.isEmpty() && caps.isEmpty())
            return;
        StrokeOutline out;
        if (!centre.isEmpty())
            out.body = stroker.createStroke(centre);
        out.body.setFillRule(Qt::WindingFill);
        out.caps = caps;
        out.caps.setFillRule(Qt::WindingFill);
        sink(std::move(out));
        centre.clear();
        caps.clear();
    }
    void flushWhenFull() {
        if (centre.elementCount() + caps.elementCount() >= partPoints)
            flush();
    }

    void addBody(const QPolygonF& poly, bool closed) {
        if (poly.size() < 2)
            return;
        if (poly.size() <= partPoints) {
            centre.moveTo(poly.front());
            for (int i = 1; i < poly.size(); ++i)
                centre.lineTo(poly[i]);
            if (closed)
                centre.closeSubpath();
            return;
        }
        // Cut into open pieces that share a segment with the next one. A closed line ends where
        // it started (Measured sees to that) and goes on along its first segment, for the join
        // at its start.
        QPolygonF open = poly;
        if (closed)
            open << poly[1];
        for (qsizetype start = 0;; start += partPoints - 2) {
            const qsizetype end = std::min(start + partPoints, open.size());
            flush();
            centre.moveTo(open[start]);
            for (qsizetype i = start + 1; i < end; ++i)
                centre.lineTo(open[i]);
            if (end == open.size())
                break;
        }
    }

    // One dash (or a whole solid line) from arc a to b; the flags tell which ends are the line's
    // own ends, where the start or end cap applies outside the dash.
    void addPiece(const Measured& m, double a, double b, bool lineStart, bool lineEnd) {
        const LineCap startCap = lineStart ? this->startCap : asLineCap(pen.dashCap());
        const LineCap endCap = lineEnd ? this->endCap : asLineCap(pen.dashCap());
        const double inset = w / 2;
        if (!lineStart && startCap != LineCap::Flat)
            a += inset;
        if (!lineEnd && endCap != LineCap::Flat)
            b -= inset;
        if (a >= b) {
            // The caps alone fill this dash.
            const double mid = (a + b) / 2;
            const QPointF p = m.pointAt(std::clamp(mid, 0.0, m.total()));
            const QPointF u = m.direction(m.segmentAt(mid));
            shapes.add(caps, startCap, p, -u, w);
            // Two equal discs on one spot cover what one covers under the winding rule.
            if (startCap != LineCap::Round || endCap != LineCap::Round)
                shapes.add(caps, endCap, p, u, w);
            return;
        }
        addBody(m.between(a, b), false);
        shapes.add(caps, startCap, m.pointAt(a), -m.direction(m.segmentAt(a)), w);
        shapes.add(caps, endCap, m.pointAt(b), m.direction(m.segmentAt(std::nextafter(b, a))), w);
    }

    void addDashes(const Measured& m, bool closed, const std::vector<double>& pattern,
                   const QRectF& visible) {
        double period = 0;
        for (double v : pattern)
            period += v;
        const double total = m.total();
        double periodStart = 0;
        while (periodStart < total) {
            // Skip whole periods that lie outside the visible area.
            const int seg = m.segmentAt(periodStart);
            const auto [v0, v1] = m.visibleRange(seg, visible);
            double target = periodStart;
            if (v0 > v1 || periodStart > v1)
                target = m.startOf(seg + 1);
            else if (periodStart + period < v0)
                target = v0;
            const double skip = std::floor((target - periodStart) / period);
            if (skip >= 1) {
                const double next = periodStart + skip * period;
                if (next <= periodStart)
                    break; // beyond double precision: nothing sensible left to draw
                periodStart = next;
                continue;
            }
            double s = periodStart;
            for (std::size_t i = 0; i < pattern.size() && s < total; i += 2) {
                const double end = std::min(s + pattern[i], total);
                addPiece(m, s, end, !closed && s == 0, !closed && end == total);
                flushWhenFull();
                s += pattern[i] + pattern[i + 1];
            }
            const double next = periodStart + period;
            if (next <= periodStart)
                break; // beyond double precision: nothing sensible left to draw
            periodStart = next;
        }
    }
};

} // namespace

QPainterPath StrokeOutline::united() const {
    if (caps.isEmpty())
        return body;
    return body.united(caps);
}

void strokeOutline(const GPen& pen, float width, const std::vector<CentreLine>& lines,
                   const QRectF& visible, int arcSegments, const StrokeSink& sink, int partPoints) {
    const double w = width;
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(Qt::FlatCap);
    switch (pen.lineJoin()) {
    case LineJoin::Round:
        stroker.setJoinStyle(Qt::RoundJoin);
        break;
    case LineJoin::Bevel:
        stroker.setJoinStyle(Qt::BevelJoin);
        break;
    case LineJoin::Miter:
        stroker.setJoinStyle(Qt::SvgMiterJoin);
        break;
    }
    stroker.setMiterLimit(
        std::isfinite(pen.miterLimit()) && pen.miterLimit() >= 1 ? pen.miterLimit() : 10.0);
    Builder b{w,
              pen,
              CapShapes(std::max(arcSegments, 8)),
              stroker,
              sink,
              std::max(partPoints, 3),
              {},
              {},
              LineCap::Flat,
              LineCap::Flat};

    std::vector<double> pattern;
    for (float v : pen.dashPattern())
        pattern.push_back(std::max(double(v), minimumDashLength) * w);
    const double margin = 3 * w;
    const QRectF area = visible.adjusted(-margin, -margin, margin, margin);

    for (const CentreLine& line : lines) {
        Measured m(line.points, line.closed);
        if (m.segments() < 1)
            continue;
        const bool closed = line.closed && m.segments() > 1;
        double from = 0;
        double to = m.total();
        b.startCap = pen.startCap() == LineCap::ArrowAnchor ? LineCap::Flat : pen.startCap();
        b.endCap = pen.endCap() == LineCap::ArrowAnchor ? LineCap::Flat : pen.endCap();
        if (!closed) {
            // Arrow heads stand at the ends; the line stops at their bases.
            const double head = 2 * w;
            if (pen.startCap() == LineCap::ArrowAnchor) {
                b.shapes.add(b.caps, LineCap::ArrowAnchor, m.points().front(), -m.direction(0), w);
                from = head;
            }
            if (pen.endCap() == LineCap::ArrowAnchor) {
                b.shapes.add(b.caps, LineCap::ArrowAnchor, m.points().back(),
                             m.direction(m.segments() - 1), w);
                to -= head;
            }
            if (from >= to)
                continue;
            if (from > 0 || to < m.total())
                m = Measured(m.between(from, to), false);
        }
        if (pattern.empty()) {
            if (closed)
                b.addBody(m.points(), true);
            else
                b.addPiece(m, 0, m.total(), true, true);
        } else {
            b.addDashes(m, closed, pattern, area);
        }
        b.flushWhenFull();
    }
    b.flush();
}

} // namespace qv
