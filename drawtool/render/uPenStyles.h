#pragma once
// Rules shared by the objects' painting: the line styles of the ARGB path, the arrow head of the
// classic path, and the brushes of the region patterns.
#include "drawtool/render/uColors.h"
#include "platform/GdiObjects.h"
#include "platform/GraphicsObjects.h"

#include <QPoint>
#include <optional>

namespace qv {
class Canvas;
}

// Joins, caps and dashes of an ARGB pen for a stroke of kind typ (the tool number) and line
// style dot; the settings preview uses them too.
void ApplyLineStyle(qv::GPen& pen, int typ, int dot);

// The arrow head for a stroke from s to e of pen width w: its base point (where the shaft ends)
// and the two back corners. Nothing when s equals e.
struct TArrowHead {
    QPoint Base;
    QPoint Corner1;
    QPoint Corner2;
};
std::optional<TArrowHead> ArrowHeadOf(const QPoint& s, const QPoint& e, int w);

// Shaft and head in the classic path; the rubber band of the arrow tool draws it too. The pen
// state of the canvas is kept.
void DrawArrowGdi(qv::Canvas& canvas, const QPoint& s, const QPoint& e, TColor color, int width);

// The classic hatch brush of a region pattern (2 to 7); other values give the horizontal hatch.
qv::BrushStyle HatchBrushStyle(int pattern);
// The ARGB brush of a region: solid for pattern 1, else the hatch on a transparent background.
qv::GBrush RegionBrush(int pattern, TArgb color);
