/*
 * Clips point lists and draws them. PlaceCurvePoints clips in two passes, first against the X
 * range and then against Y. Each pass inserts interpolated clip points where the line crosses a
 * border and drops what lies outside. Only after both passes are values converted to millimetres.
 * DrawCurvePoints walks the result once to build polylines, splitting them at clip points, and
 * then draws bone-age markers, symbols and texts over the lines. The tolerance tiny lets values
 * that lie on a border count as inside.
 */
#include "growthchart/engine/chart/GExCurvePoints.h"

#include "growthchart/engine/chart/GCusScal.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/draw/GExClip.h"

#include <algorithm>

namespace {
constexpr TGPointValue tiny = 1e-18L;

// A clip point on the border, Y (or X) interpolated between its neighbours.
TCurvePoint clipPoint(const TCurvePoint& a, const TCurvePoint& b, int axis, TGPointValue border,
                      int side) {
    // crossing gives the point where segment a–b meets the border on the given axis: 0 is X, 1 is
    // Y.
    const TGPoint at = gexclip::crossing(a, b, axis, border);
    TCurvePoint c;
    c.X = at.X;
    c.Y = at.Y;
    c.IsClip = true;
    c.ClipSide = side;
    return c;
}

// Axis 0 clips at the left and right borders, and axis 1 at the bottom and top. Each inserted
// point records the side it lies on.
QVector<TCurvePoint> insertClipPoints(const QVector<TCurvePoint>& points, int axis, TGPointValue lo,
                                      TGPointValue hi) {
    const int loSide = axis == 0 ? TCurvePoint::csLeft : TCurvePoint::csBottom;
    const int hiSide = axis == 0 ? TCurvePoint::csRight : TCurvePoint::csTop;
    return gexclip::insertCrossings(
        points, axis, lo, hi, true, true, tiny,
        [&](const TCurvePoint& a, const TCurvePoint& b, TGPointValue border, bool high) {
            return clipPoint(a, b, axis, border, high ? hiSide : loSide);
        });
}

bool outside(TGPointValue v, TGPointValue lo, TGPointValue hi) {
    return v < lo - tiny || v > hi + tiny;
}

// The loops run in two rounds: every bone-age line is drawn first, then every symbol and text, so
// no line is drawn over a marker. Each line joins the point to its bone age at the same height.
void drawBoneAgeMarkers(TGCustomDrawer& drawer, const QVector<TCurvePoint>& points,
                        const TGCurvePen& pen) {
    for (const TCurvePoint& p : points)
        if (p.IsBA)
            drawer.DrawLine(pen.Color, pen.Style, pen.Width, p.X, p.Y, p.BAX, p.Y);
    for (const TCurvePoint& p : points) {
        // A marker moved onto a border has BAShape 0 and keeps only its line.
        if (!p.IsBA || p.BAShape == 0)
            continue;
        TGraphFont& font = drawer.Font();
        font.setName("Arial");
        font.setHeight(1.6L);
        font.setStyle(TGraphFont::fsBold);
        font.setColor(clBlack);
        font.setBackGroundColor(clNone);
        drawer.TextOut(p.BAText, 2, p.BAX, p.Y - 3);
        drawer.Pen().setPhysical(true);
        drawer.Pen().setWidth(pen.Width);
        drawer.Pen().setStyle(Qt::SolidLine);
        drawer.Pen().setColor(pen.Color);
        drawer.Brush().setColor(clWhite);
        drawer.Brush().setStyle(Qt::SolidPattern);
        drawer.DrawSymbol(p.BAShape, -1, p.Y, p.BAX);
    }
}

void drawTexts(TGCustomDrawer& drawer, const QVector<TCurvePoint>& points) {
    for (const TCurvePoint& p : points) {
        if (!p.IsPoint || p.Text.isEmpty())
            continue;
        drawer.Font().LoadFromRecord(p.Font);
        // A one-line text goes out with a single TextOut 2 mm to the right. A text of several
        // lines is first measured with DT_CALCRECT from a rectangle that starts at the same spot,
        // then drawn into the measured rectangle.
        if (!p.Text.contains('\r') && !p.Text.contains('\n')) {
            drawer.TextOut(p.Text, 0, p.X + 2, p.Y);
            continue;
        }
        const TGRect measured =
            drawer.DrawText(p.Text, {p.X + 2, p.Y, p.X + 2, p.Y + 1}, DT_CALCRECT | DT_NOCLIP);
        drawer.DrawText(p.Text, measured, DT_NOCLIP);
    }
}
} // namespace

TCurvePoint::TCurvePoint() : Font(TGraphFont::DefaultFont()) {}

QVector<TCurvePoint> PlaceCurvePoints(QVector<TCurvePoint> points, const TGExUnitConv& cx,
                                      const TGExUnitConv& cy) {
    // min and max put each range in order, so an axis whose VMin exceeds VMax clips the same way.
    const TGPointValue xLo = std::min(cx.VMin(), cx.VMax()), xHi = std::max(cx.VMin(), cx.VMax());
    const TGPointValue yLo = std::min(cy.VMin(), cy.VMax()), yHi = std::max(cy.VMin(), cy.VMax());

    // X is clipped first so each bone-age marker can be checked against its point's X before any
    // point is dropped.
    points = insertClipPoints(points, 0, xLo, xHi);
    for (TCurvePoint& p : points) {
        if (!p.IsBA)
            continue;
        // Example with xLo 2: a point at X 1 with bone age 1.5 has both values low and loses its
        // marker. With bone age 3 instead, the point moves to X 2 and stops being a real point, so
        // only the marker line from the border to X 3 is drawn.
        const bool bothLow = p.X < xLo - tiny && p.BAX < xLo - tiny;
        const bool bothHigh = p.X > xHi + tiny && p.BAX > xHi + tiny;
        if (bothLow || bothHigh) {
            p.IsBA = false;
            continue;
        }
        if (outside(p.X, xLo, xHi)) {
            p.X = std::clamp(p.X, xLo, xHi);
            p.IsPoint = false;
        }
        if (outside(p.BAX, xLo, xHi)) {
            p.BAX = std::clamp(p.BAX, xLo, xHi);
            p.BAShape = 0;
            p.BAText.clear();
        }
    }
    // Points outside the X range are dropped unless they still carry a marker.
    points.erase(
        std::remove_if(points.begin(), points.end(),
                       [&](const TCurvePoint& p) { return !p.IsBA && outside(p.X, xLo, xHi); }),
        points.end());

    // The Y pass works on the X-clipped list, so clip points inserted for X are also checked
    // against Y. Anything outside Y is dropped, marker or not.
    points = insertClipPoints(points, 1, yLo, yHi);
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](const TCurvePoint& p) { return outside(p.Y, yLo, yHi); }),
                 points.end());

    // BAX is converted even when IsBA is false; it is simply not drawn then.
    for (TCurvePoint& p : points) {
        p.X = cx.ValueToPos(p.X);
        p.Y = cy.ValueToPos(p.Y);
        p.BAX = cx.ValueToPos(p.BAX);
    }
    return points;
}

void DrawCurvePoints(TGCustomDrawer& drawer, const QVector<TCurvePoint>& points,
                     const TGCurvePen& pen, TGCurveJoin join, bool showBA) {
    // line collects the current polyline. lastReal tells whether its last point came from a visit,
    // which a step corner requires.
    QVector<TGPoint> line;
    bool lastReal = false;
    auto flush = [&] {
        drawer.DrawPolyline(line, int(line.size()), pen.Color, pen.Width, pen.Style);
        line.clear();
        lastReal = false;
    };
    for (const TCurvePoint& p : points) {
        if (!p.IsPoint && !p.IsClip)
            continue;
        // Step joins add a corner between two consecutive real points. Example: with prev at
        // (10,20) and p at (30,40), StepByX gives the corner (10,40) and StepByY gives (30,20).
        if (p.IsPoint && lastReal && join != TGCurveJoin::Straight) {
            const TGPoint& prev = line.last();
            line.append(join == TGCurveJoin::StepByX ? TGPoint{prev.X, p.Y} : TGPoint{p.X, prev.Y});
        }
        line.append({p.X, p.Y});
        lastReal = p.IsPoint;
        // A clip point that follows at least one point ends the polyline where the curve leaves
        // the area. A clip point that starts a line marks where the curve enters, and it is kept.
        if (p.IsClip && line.size() > 1)
            flush();
    }
    // Draws whatever remains after the last point.
    flush();
    // Steps show the line alone.
    if (join != TGCurveJoin::Straight)
        return;

    if (showBA)
        drawBoneAgeMarkers(drawer, points, pen);
    // Symbols are drawn after the lines and markers, so they lie on top of them.
    for (const TCurvePoint& p : points)
        if (p.IsPoint)
            drawer.DrawPointSymbol(p.Shape, p.Color == -1 ? pen.Color : p.Color, p.OutlineColor,
                                   p.Size, p.Y, p.X);
    drawTexts(drawer, points);
}
