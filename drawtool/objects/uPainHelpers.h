#pragma once
// Geometry shared by the drawing objects and the page: rectangles with exclusive right and
// bottom edges, the stroke test and the point lists that documents store.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <optional>

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Edges included, whatever the order of the corners.
    bool ContainsInclusive(int x, int y) const;
    // Right and bottom edge excluded; expects a normalised rectangle.
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    bool operator==(const TRect&) const = default;
};

TRect NormalizeRect(const TRect& rect);

// Whether p lies on the segment a-b within tolerance, measured along the axis in which the
// segment is longer. A segment of no length is never near.
bool NearSegment(const QPoint& p, const QPoint& a, const QPoint& b, int tolerance);

// Point lists: three hexadecimal digits for x, then three for y, per point. Nothing when the
// length is not a multiple of six or a character is no hexadecimal digit.
std::optional<QVector<QPoint>> DecodeCoords(const QString& text);
// Upper case; coordinates are kept to 0..4095, all that three digits can carry.
QString EncodeCoords(const QVector<QPoint>& points);
