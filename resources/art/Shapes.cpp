/*
 * Provides the path and painting helpers the pictures are made from. It builds circles, capsules
 * (two circles joined by a band between their outer tangents), smooth curves through points, and
 * mirror images about a vertical line. It also sets up pages and pens: a white page, antialiasing,
 * a white-filled silhouette, thin detail strokes and caption text. The path builders only return
 * QPainterPath values, while the draw functions set both pen and brush before each draw, so they
 * do not depend on earlier painter state.
 */
#include "Shapes.h"

#include <QFont>
#include <QTransform>
#include <cmath>

namespace art {

QPainterPath ellipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath capsule(QPointF a, double ra, QPointF b, double rb) {
    QPainterPath hull = ellipse(a, ra, ra).united(ellipse(b, rb, rb));
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // When one circle lies within the other, no outer tangent exists and acos would get an
    // argument above 1, so only the two circles are returned.
    if (length <= std::abs(ra - rb))
        return hull;
    const double base = std::atan2(d.y(), d.x());
    // spread is the angle from the centre line to each tangent point. With equal radii it is
    // acos(0), 90°, which gives a straight band; with ra 13, rb 11 and length 100, it is
    // acos(0.02), about 88.9°.
    const double spread = std::acos((ra - rb) / length);
    const auto rim = [](QPointF c, double r, double angle) {
        return c + QPointF(r * std::cos(angle), r * std::sin(angle));
    };
    QPainterPath band;
    band.moveTo(rim(a, ra, base + spread));
    band.lineTo(rim(b, rb, base + spread));
    band.lineTo(rim(b, rb, base - spread));
    band.lineTo(rim(a, ra, base - spread));
    band.closeSubpath();
    return hull.united(band);
}

namespace {

void catmullRom(QPainterPath& path, QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    // This converts a uniform Catmull-Rom segment to a Bézier curve, so the curve passes through
    // p1 and p2 with tangents parallel to the chords p0 to p2 and p1 to p3. The path's current
    // point must already be p1.
    path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
}

} // namespace

QPainterPath smoothClosed(const QList<QPointF>& points) {
    QPainterPath path;
    const qsizetype n = points.size();
    if (n < 3)
        return path;
    path.moveTo(points[0]);
    // Adding n - 1 keeps the index non-negative before the modulo. The n segments include the
    // closing one, from the last point back to points[0].
    for (qsizetype i = 0; i < n; ++i)
        catmullRom(path, points[(i + n - 1) % n], points[i], points[(i + 1) % n],
                   points[(i + 2) % n]);
    path.closeSubpath();
    return path;
}

QPainterPath smoothOpen(const QList<QPointF>& points) {
    QPainterPath path;
    const qsizetype n = points.size();
    if (n < 2)
        return path;
    path.moveTo(points[0]);
    // At the ends the missing neighbour is clamped to the endpoint itself.
    for (qsizetype i = 0; i + 1 < n; ++i)
        catmullRom(path, points[std::max<qsizetype>(i - 1, 0)], points[i], points[i + 1],
                   points[std::min<qsizetype>(i + 2, n - 1)]);
    return path;
}

QPainterPath mirrored(const QPainterPath& path, double axis) {
    // x becomes 2 * axis - x; for example, with axis 180, x 198 maps to 162.
    return QTransform(-1, 0, 0, 1, 2 * axis, 0).map(path);
}

QPainterPath symmetricOutline(const QList<QPointF>& rightHalf, double axis) {
    QList<QPointF> ring = rightHalf;
    // The mirrored points are appended in reverse, so the ring runs down the right side and back
    // up the left.
    for (qsizetype i = rightHalf.size() - 1; i >= 0; --i)
        ring.append(QPointF(2 * axis - rightHalf[i].x(), rightHalf[i].y()));
    return smoothClosed(ring);
}

QImage whitePage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void beginArt(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void drawBody(QPainter& painter, const QPainterPath& silhouette) {
    painter.setBrush(Qt::white);
    painter.setPen(QPen(outlineColor, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // simplified merges overlapping subpaths, so only the outer outline is stroked and no seams
    // show where the parts were united.
    painter.drawPath(silhouette.simplified());
}

void drawDetail(QPainter& painter, const QPainterPath& path, double width) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(detailColor, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

void drawCaption(QPainter& painter, const QRectF& box, const QString& text, int flags,
                 int pixelSize) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(captionColor);
    painter.drawText(box, flags, text);
}

} // namespace art
