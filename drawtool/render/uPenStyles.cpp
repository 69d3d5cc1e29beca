/*
 * Turns the style numbers of the drawing objects into painting settings. ApplyLineStyle sets
 * joins, caps and dashes on an ARGB pen. ArrowHeadOf computes the triangle at the end of a stroke,
 * which DrawArrowGdi paints on a classic canvas. HatchBrushStyle and RegionBrush map a region
 * pattern to a classic or an ARGB brush.
 */
#include "drawtool/render/uPenStyles.h"

#include "platform/Canvas.h"

#include <cmath>

void ApplyLineStyle(qv::GPen& pen, int typ, int dot) {
    // Kind 3 gets mitred corners; every other kind gets round joins.
    pen.setLineJoin(typ == 3 ? qv::LineJoin::Miter : qv::LineJoin::Round);
    if (typ == 2 || typ == 4)
        pen.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
    else
        pen.setLineCap(qv::LineCap::Flat, qv::LineCap::Flat, qv::DashCap::Flat);
    // The line style comes after the kind and replaces its caps for dots 1 to 3; any other dot
    // keeps the kind's caps and the pen's dash settings.
    switch (dot) {
    case 1:
        pen.setLineCap(qv::LineCap::Flat, qv::LineCap::Flat, qv::DashCap::Flat);
        pen.setDashStyle(qv::DashStyle::Dot);
        break;
    case 2:
        pen.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
        pen.setDashPattern({1.0f, 0.2f});
        break;
    case 3:
        pen.setLineCap(qv::LineCap::Triangle, qv::LineCap::Triangle, qv::DashCap::Triangle);
        pen.setDashPattern({1.0f, 0.2f});
        break;
    default:
        break;
    }
}

std::optional<TArrowHead> ArrowHeadOf(const QPoint& s, const QPoint& e, int w) {
    // The head's half width is always odd and wider than the pen: w = 4 gives h = 5, and w = 5
    // gives h = 7.
    const int h = (w % 2 == 0) ? w + 1 : w + 2;
    const double dx = double(e.x()) - s.x();
    const double dy = double(e.y()) - s.y();
    // A stroke of zero length has no direction, and returning here keeps length from being zero in
    // the divisions below.
    if (dx == 0 && dy == 0)
        return std::nullopt;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length;
    const double uy = dy / length;
    // nearbyint: halves to the even neighbour.
    const auto r = [](double v) {
        return int(std::nearbyint(v));
    };
    // The base lies 2h back from e along the stroke, and side is the perpendicular of length h.
    // For s = (0,0), e = (100,0), w = 4: h = 5, base = (90,0), corners (90,-5) and (90,5).
    const QPoint base(e.x() - r(ux * 2 * h), e.y() - r(uy * 2 * h));
    const QPoint side(r(uy * h), r(-ux * h));
    return TArrowHead{base, base + side, base - side};
}

void DrawArrowGdi(qv::Canvas& canvas, const QPoint& s, const QPoint& e, TColor color, int width) {
    const auto head = ArrowHeadOf(s, e, width);
    if (!head)
        return;
    // The pen and brush are restored at the end, so the caller's canvas state is unchanged.
    const qv::Pen kept = canvas.pen();
    const qv::Brush keptBrush = canvas.brush();
    qv::Pen shaft = qv::Pen::geometricPen(ToQColor(color), width);
    // The shaft takes over the mode of the canvas's pen.
    shaft.mode = kept.mode;
    canvas.setPen(shaft);
    canvas.moveTo(s.x(), s.y());
    canvas.lineTo(head->Base.x(), head->Base.y());
    // The head is filled with no outline, so it does not grow past its corners.
    qv::Pen none = kept;
    none.style = qv::PenStyle::Clear;
    none.width = 1;
    canvas.setPen(none);
    canvas.setBrush(qv::Brush{ToQColor(color), qv::BrushStyle::Solid});
    canvas.polygon({e, head->Corner1, head->Corner2});
    canvas.setPen(kept);
    canvas.setBrush(keptBrush);
}

qv::BrushStyle HatchBrushStyle(int pattern) {
    switch (pattern) {
    case 3:
        return qv::BrushStyle::Vertical;
    case 4:
        return qv::BrushStyle::FDiagonal;
    case 5:
        return qv::BrushStyle::BDiagonal;
    case 6:
        return qv::BrushStyle::Cross;
    case 7:
        return qv::BrushStyle::DiagCross;
    default:
        return qv::BrushStyle::Horizontal;
    }
}

qv::GBrush RegionBrush(int pattern, TArgb color) {
    if (pattern == 1)
        return qv::GBrush::solid(color);
    // Patterns 2 to 7 become hatch styles 0 to 5. 0x00FFFFFF is white with zero alpha, so the gaps
    // of the hatch stay transparent.
    return qv::GBrush::hatch(qv::HatchStyle(pattern - 2), color, 0x00FFFFFFu);
}
