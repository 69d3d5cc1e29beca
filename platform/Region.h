#pragma once
// A set of pixels for hit tests and fills, with the rectangle conventions of the classic canvas:
// a box (x1, y1, x2, y2) covers x1 <= x < x2 and y1 <= y < y2, whatever the order of the corners.
// Geometry is confined to a 16-bit coordinate range, so that absurd coordinates from a document
// cannot make a region of billions of scan lines; shapes inside that range are exact.
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>

namespace qv {

enum class FillRule { Alternate, Winding };
enum class RegionCombine { And, Or, Xor, Diff };

class Region {
public:
    Region() = default;
    explicit Region(const QRegion& region) : region_(region) {}

    static Region fromRect(int x1, int y1, int x2, int y2);
    static Region fromRect(const QRect& rect);
    // The ellipse inscribed in the box.
    static Region fromEllipse(int x1, int y1, int x2, int y2);
    // Corners are quarter ellipses of cornerWidth x cornerHeight.
    static Region fromRoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    // The polygon is closed implicitly; fewer than three points give an empty region.
    static Region fromPolygon(const QVector<QPoint>& points, FillRule rule);

    // fromPolygon(points, rule).boundingBox(), mostly without building the region: outlines of
    // many points are sized when they are read and their regions built when first needed.
    static QRect polygonBounds(const QVector<QPoint>& points, FillRule rule);

    static Region combine(const Region& a, const Region& b, RegionCombine mode);

    void offset(int dx, int dy);

    bool isEmpty() const { return region_.isEmpty(); }
    bool contains(int x, int y) const { return region_.contains(QPoint(x, y)); }
    // True when any pixel of the box lies in the region.
    bool intersectsRect(int x1, int y1, int x2, int y2) const;
    bool intersectsRect(const QRect& rect) const { return region_.intersects(rect); }
    // The smallest QRect holding the region; the empty region gives QRect() at the origin. The
    // exclusive right and bottom edges are x() + width() and y() + height().
    QRect boundingBox() const { return region_.boundingRect(); }

    const QRegion& toQRegion() const { return region_; }

    // Same pixels, however the rectangles are split.
    bool operator==(const Region& other) const { return region_.xored(other.region_).isEmpty(); }

    // Half-size of the coordinate range regions are confined to.
    static constexpr int coordinateLimit = 32767;

private:
    QRegion region_;
};

} // namespace qv
