#pragma once
// Drawing primitives for the anatomical pictures: limbs as tapered capsules, smooth outlines
// through a few landmarks, and the house style (white page, grey outlines, light detail lines).
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace art {

// The hull of two circles: a limb segment that narrows from a to b.
QPainterPath capsule(QPointF a, double ra, QPointF b, double rb);
// Closed and open Catmull-Rom curves through the points.
QPainterPath smoothClosed(const QList<QPointF>& points);
QPainterPath smoothOpen(const QList<QPointF>& points);
QPainterPath ellipse(QPointF centre, double rx, double ry);
// The path reflected about the vertical line x = axis.
QPainterPath mirrored(const QPainterPath& path, double axis);
// A closed outline from its right half (top to bottom) and the mirror image of it.
QPainterPath symmetricOutline(const QList<QPointF>& rightHalf, double axis);

inline const QColor outlineColor(96, 96, 96);
inline const QColor detailColor(165, 165, 165);
inline const QColor captionColor(120, 120, 120);

QImage whitePage(int width, int height);
void beginArt(QPainter& painter);
// White body with a clean grey outline.
void drawBody(QPainter& painter, const QPainterPath& silhouette);
void drawDetail(QPainter& painter, const QPainterPath& path, double width = 1.3);
// Small grey text, for the caption and the side names of a chart.
void drawCaption(QPainter& painter, const QRectF& box, const QString& text, int flags,
                 int pixelSize = 13);

} // namespace art
