/*
 * Hit testing, handles and painting for the pen objects. Each Paint draws on the target or the
 * page, either on the styled path when UseGdiPlus holds (line style and stroke cache) or on a
 * plain path with a solid pen, and then draws the selection marks. Freehand strokes, lines and
 * arrows are hit within strokeTolerance of their segments; rectangles and ellipses are hit on an
 * outline band whose Region and Bounds BuildRegion leaves, and their hit tests read those.
 */
#include "drawtool/objects/uPainPen.h"

#include "drawtool/render/uPenStyles.h"
#include "drawtool/render/uRenderMode.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Pixels a click may lie off a line or freehand segment and still hit it.
constexpr int strokeTolerance = 5;

// Used on the styled path; the line style comes from Typ and Dot.
qv::GPen styledPen(const TPainGraphic& g) {
    qv::GPen pen(g.ColorArgb, float(g.Width));
    ApplyLineStyle(pen, g.Typ, g.Dot);
    return pen;
}

// Used on the plain path: colour and width only, no line style.
qv::Pen solidPen(const TPainGraphic& g) {
    qv::Pen pen;
    pen.color = ToQColor(g.Color);
    pen.width = g.Width;
    return pen;
}

// The outline band of a rectangle or ellipse: at least 8 pixels wide so thin shapes can be hit.
void buildBand(TPainGraphic& g, bool elliptic) {
    // Half the band width, at least 4; e.g. width 3 gives b 4, width 12 gives b 6, and the band
    // spans b on each side of the outline.
    const int b = std::max(g.Width, 8) / 2;
    const TRect r = NormalizeRect(g.StartEndRect());
    const auto shape = elliptic
                           ? &qv::Region::fromEllipse
                           : static_cast<qv::Region (*)(int, int, int, int)>(&qv::Region::fromRect);
    // The lambda holds copies of shape, r and b, so the region built later matches this call's
    // geometry; Bounds is set right away.
    g.Region.defer([shape, r, b] {
        const qv::Region outer = shape(r.Left - b, r.Top - b, r.Right + b, r.Bottom + b);
        const qv::Region inner = shape(r.Left + b, r.Top + b, r.Right - b, r.Bottom - b);
        return qv::Region::combine(outer, inner, qv::RegionCombine::Diff);
    });
    g.Bounds = r;
}

bool bandHit(const TPainGraphic& g, int x, int y) {
    // A 6 by 6 pixel square around the click, 3 on each side, so clicks just off the band still
    // hit; false while Region tests false.
    return g.Region && g.Region->intersectsRect(x - 3, y - 3, x + 3, y + 3);
}

// Once selected, the inside of the shape counts as its body.
int bandHandle(const TPainGraphic& g, int baseAnswer, int x, int y) {
    // Resize handles found by the base pass through unchanged; only none or body is decided here.
    if (baseAnswer != HandleNone && baseAnswer != HandleBody)
        return baseAnswer;
    // Bounds has exclusive right and bottom edges, as TRect::Contains has.
    const bool inside = (g.Region && g.Region->contains(x, y)) || g.Bounds.Contains(x, y);
    return inside ? HandleBody : HandleNone;
}

bool nearLine(const TPainGraphic& g, int x, int y) {
    return NearSegment({x, y}, {g.StartX, g.StartY}, {g.EndX, g.EndY}, strokeTolerance);
}

// The end point wins over the start point on a very short line.
int lineHandle(const TPainGraphic& g, int x, int y) {
    // Body first, then the start corner, then the end corner, each overriding the last; e.g. a
    // line from (10, 10) to (12, 10) clicked at (11, 10) gives HandleBottomRight.
    int r = nearLine(g, x, y) ? HandleBody : HandleNone;
    if (std::abs(g.StartX - x) < 3 && std::abs(g.StartY - y) < 3)
        r = HandleTopLeft;
    if (std::abs(g.EndX - x) < 3 && std::abs(g.EndY - y) < 3)
        r = HandleBottomRight;
    return r;
}

} // namespace

// Freehand

bool TPainPen::NearStroke(int x, int y) const {
    // Consecutive point pairs only: an empty or one-point stroke has no segment and is never near.
    for (qsizetype i = 0; i + 1 < Points.size(); ++i)
        if (NearSegment({x, y}, Points[i], Points[i + 1], strokeTolerance))
            return true;
    return false;
}

bool TPainPen::HitTest(int x, int y) {
    return ApplyHit(NearStroke(x, y));
}

int TPainPen::HandleAt(int x, int y) {
    return NearStroke(x, y) ? HandleBody : HandleNone;
}

void TPainPen::BuildRegion() {
    // Bounds padded by half the pen width, so a thick stroke's edge lies inside it.
    DeferPolygonRegion();
    SetBoundsFromOutline(Width / 2);
}

void TPainPen::MoveBy(int dx, int dy) {
    // The points move first; the base then moves the start and end.
    OffsetPoints(dx, dy);
    TPainGraphic::MoveBy(dx, dy);
}

// Arrow-key resizing does nothing for a freehand stroke.
void TPainPen::ResizeByKey(int) {}

void TPainPen::Paint(QPainter* target) {
    PaintOnTargetOrPage(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            // A curve through the points, not the straight polyline of the plain path.
            std::vector<QPointF> curve(Points.begin(), Points.end());
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            graphics.drawCurve(styledPen(*this), curve);
            return;
        }
        qv::Canvas canvas(painter);
        canvas.setFigureCache(&ClassicFigureCache);
        canvas.setPen(solidPen(*this));
        canvas.brush().style = qv::BrushStyle::Clear;
        canvas.polyline(Points);
    });
    DrawSelection(SelPolyline, false);
}

// Rectangle

bool TPainPenRect::HitTest(int x, int y) {
    return ApplyHit(bandHit(*this, x, y));
}

int TPainPenRect::HandleAt(int x, int y) {
    return bandHandle(*this, BaseHandleAt(x, y), x, y);
}

void TPainPenRect::BuildRegion() {
    buildBand(*this, false);
}

void TPainPenRect::Paint(QPainter* target) {
    PaintOnTargetOrPage(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            // The styled path draws from the normalised Bounds, the plain path from the raw start
            // and end corners.
            graphics.drawRectangle(
                styledPen(*this), QRectF(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height()));
            return;
        }
        qv::Canvas canvas(painter);
        canvas.setFigureCache(&ClassicFigureCache);
        canvas.setPen(solidPen(*this));
        canvas.brush().style = qv::BrushStyle::Clear;
        canvas.rectangle(StartX, StartY, EndX, EndY);
    });
    DrawSelection(SelBoxHandles, false);
}

// Ellipse

bool TPainPenEllipse::HitTest(int x, int y) {
    return ApplyHit(bandHit(*this, x, y));
}

int TPainPenEllipse::HandleAt(int x, int y) {
    return bandHandle(*this, BaseHandleAt(x, y), x, y);
}

void TPainPenEllipse::BuildRegion() {
    buildBand(*this, true);
}

void TPainPenEllipse::Paint(QPainter* target) {
    PaintOnTargetOrPage(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            // Drawn toward the upper left the size is negative; the platform draws the same
            // ellipse.
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            graphics.drawEllipse(styledPen(*this),
                                 QRectF(StartX, StartY, EndX - StartX, EndY - StartY));
            return;
        }
        qv::Canvas canvas(painter);
        canvas.setFigureCache(&ClassicFigureCache);
        canvas.setPen(solidPen(*this));
        canvas.brush().style = qv::BrushStyle::Clear;
        canvas.ellipse(StartX, StartY, EndX, EndY);
    });
    DrawSelection(SelBoxHandles, false);
}

// Line

bool TPainPenLine::HitTest(int x, int y) {
    return ApplyHit(nearLine(*this, x, y));
}

int TPainPenLine::HandleAt(int x, int y) {
    return lineHandle(*this, x, y);
}

void TPainPenLine::Paint(QPainter* target) {
    PaintOnTargetOrPage(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            graphics.drawLine(styledPen(*this), QPointF(StartX, StartY), QPointF(EndX, EndY));
            return;
        }
        qv::Canvas canvas(painter);
        // A geometric pen of the object's colour and width; no line style on this path.
        canvas.setPen(qv::Pen::geometricPen(ToQColor(Color), Width));
        canvas.moveTo(StartX, StartY);
        canvas.lineTo(EndX, EndY);
    });
    DrawSelection(SelLine, false);
}

// Arrow

bool TPainPenArrow::HitTest(int x, int y) {
    return ApplyHit(nearLine(*this, x, y));
}

int TPainPenArrow::HandleAt(int x, int y) {
    return lineHandle(*this, x, y);
}

void TPainPenArrow::Paint(QPainter* target) {
    PaintOnTargetOrPage(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            qv::GPen pen = styledPen(*this);
            // The arrow head sits at the end point.
            pen.setEndCap(qv::LineCap::ArrowAnchor);
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            graphics.drawLine(pen, QPointF(StartX, StartY), QPointF(EndX, EndY));
            return;
        }
        qv::Canvas canvas(painter);
        // The plain path draws its arrow through DrawArrowGdi with colour and width only.
        DrawArrowGdi(canvas, {StartX, StartY}, {EndX, EndY}, Color, Width);
    });
    DrawSelection(SelLine, false);
}

bool TPainPen::IntersectsRect(const QRect& area) const {
    // Only the points are tested: a segment crossing the area with neither end inside does not
    // count.
    return std::any_of(Points.begin(), Points.end(),
                       [&](const QPoint& p) { return area.contains(p); });
}

namespace {

bool endInArea(const TPainGraphic& g, const QRect& area) {
    // Either end inside the area is enough; the segment between them is not tested.
    return area.contains(QPoint(g.StartX, g.StartY)) || area.contains(QPoint(g.EndX, g.EndY));
}

} // namespace

bool TPainPenLine::IntersectsRect(const QRect& area) const {
    return endInArea(*this, area);
}

bool TPainPenArrow::IntersectsRect(const QRect& area) const {
    return endInArea(*this, area);
}
