/*
 * Draws, hit-tests and builds the regions of pain areas in three shapes: a freehand outline, a
 * rectangle and an ellipse. The rectangle and ellipse take their shape from the start and end
 * points, while the freehand outline takes it from its points. BuildRegion must run before hit
 * testing and before the Graphics path paints, because both read Region or Bounds. Each Paint
 * picks one of two render paths with UseGdiPlus. Pattern 1 is a see-through outline, and any other
 * pattern is a hatch fill.
 */
#include "drawtool/objects/uPainRgn.h"

#include "drawtool/render/uPenStyles.h"
#include "drawtool/render/uRenderMode.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

#include <QPainter>

// The list is built on the first call and the same reference is returned afterwards. Entry 0
// stands for a pain with no type given.
const QStringList& PainTypeNames() {
    static const QStringList names = {
        QStringLiteral("[Smärta ej angiven]"),
        QStringLiteral("Molande"),
        QStringLiteral("Brännande"),
        QStringLiteral("Ilande"),
        QStringLiteral("Huggande/Skärande"),
        QStringLiteral("Bultande/Pulserande"),
        QStringLiteral("Stickande"),
        QStringLiteral("Tryckande"),
        QStringLiteral("Övrigt"),
    };
    return names;
}

namespace {

// The box or ellipse of a rectangular region in the classic path: outlined for the see-through
// pattern, hatched without outline otherwise.
void paintShapeGdi(const TPainGraphic& g, qv::Canvas& canvas, bool elliptic) {
    qv::Pen pen;
    pen.color = ToQColor(g.Color);
    pen.width = 1;
    // With pattern 1 the brush is cleared, so only a one-pixel outline in the object's colour
    // shows. With any other pattern the pen is cleared and HatchBrushStyle picks the hatch, so the
    // shape is filled without an outline.
    if (g.Pattern == 1) {
        canvas.brush().style = qv::BrushStyle::Clear;
    } else {
        pen.style = qv::PenStyle::Clear;
        canvas.setBrush(qv::Brush{ToQColor(g.Color), HatchBrushStyle(g.Pattern)});
    }
    canvas.setPen(pen);
    // Both calls take the two corners, not a corner plus a size.
    if (elliptic)
        canvas.ellipse(g.StartX, g.StartY, g.EndX, g.EndY);
    else
        canvas.rectangle(g.StartX, g.StartY, g.EndX, g.EndY);
}

} // namespace

void TPainRgn::UpdateHint() {
    // For example, Vas1 3, Vas2 7 and PainName "P" give "Vas1: 3 Vas2: 7 P", which is then passed
    // through WithComment.
    HintText =
        WithComment(QStringLiteral("Vas1: ") + QString::number(Vas1) + QStringLiteral(" Vas2: ") +
                    QString::number(Vas2) + QLatin1Char(' ') + PainName);
}

bool TPainRgn::HitTest(int x, int y) {
    // A region that has not been built counts as a miss, and ApplyHit receives the result either
    // way.
    return ApplyHit(Region && Region->contains(x, y));
}

void TPainRgn::MoveBy(int dx, int dy) {
    // Points, from which the outline is saved, are shifted with the object; the base class then
    // moves the rest.
    OffsetPoints(dx, dy);
    TPainGraphic::MoveBy(dx, dy);
}

void TPainRgn::BuildRegion() {
    DeferPolygonRegion();
    SetBoundsFromOutline(0);
}

void TPainRgn::Paint(QPainter* target) {
    PaintOnTargetOrPage(Owner, target, [&](QPainter& painter) {
        // Without a region nothing is filled, but the selection below is still drawn.
        if (!Region)
            return;
        if (UseGdiPlus()) {
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            graphics.fillRegion(RegionBrush(Pattern, ColorArgb), Region->toQRegion());
            return;
        }
        qv::Canvas canvas(painter);
        canvas.setFigureCache(&ClassicFigureCache);
        // In the classic path pattern 1 only frames the region one pixel wide, and other patterns
        // fill it with the hatch.
        if (Pattern == 1) {
            canvas.setBrush(qv::Brush{ToQColor(Color), qv::BrushStyle::Solid});
            canvas.frameRegion(*Region, 1, 1);
        } else {
            canvas.setBrush(qv::Brush{ToQColor(Color), HatchBrushStyle(Pattern)});
            canvas.fillRegion(*Region);
        }
    });
    // This runs outside the painting callback, so the selection box is drawn whichever render path
    // ran.
    DrawSelection(SelBoxPlain, false);
}

void TPainRgnRect::BuildRegion() {
    SetRectRegion();
    // The Graphics path in Paint fills Bounds, while the classic path draws straight from the
    // start and end points, so the two only agree after this has run.
    Bounds = NormalizeRect(StartEndRect());
}

void TPainRgnRect::Paint(QPainter* target) {
    PaintOnTargetOrPage(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            graphics.fillRectangle(
                RegionBrush(Pattern, ColorArgb),
                QRectF(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height()));
            return;
        }
        qv::Canvas canvas(painter);
        canvas.setFigureCache(&ClassicFigureCache);
        paintShapeGdi(*this, canvas, false);
    });
    DrawSelection(SelBoxHandles, false);
}

bool TPainRgnEllipse::HitTest(int x, int y) {
    // This tests against the elliptical region built below, so points in the corners of the box
    // miss.
    return ApplyHit(Region && Region->contains(x, y));
}

void TPainRgnEllipse::BuildRegion() {
    // The corners are captured by value, so moving the object later does not change the region
    // until BuildRegion runs again.
    Region.defer([x1 = StartX, y1 = StartY, x2 = EndX, y2 = EndY] {
        return qv::Region::fromEllipse(x1, y1, x2, y2);
    });
    Bounds = NormalizeRect(StartEndRect());
}

void TPainRgnEllipse::Paint(QPainter* target) {
    PaintOnPageAndTarget(Owner, target, [&](QPainter& painter) {
        if (UseGdiPlus()) {
            qv::Graphics graphics(painter);
            graphics.setStrokeCache(&OutlineCache);
            graphics.fillEllipse(RegionBrush(Pattern, ColorArgb),
                                 QRectF(StartX, StartY, EndX - StartX, EndY - StartY));
            return;
        }
        qv::Canvas canvas(painter);
        canvas.setFigureCache(&ClassicFigureCache);
        paintShapeGdi(*this, canvas, true);
    });
    DrawSelection(SelBoxHandles, false);
}
