#pragma once
// Lists of plotted points: the points of a data curve, and any list a page draws itself (points
// against gestational age, stage markers). Clipping at a data area's borders and drawing as a
// connected line with symbols, bone-age markers and texts are shared by all of them.
#include "growthchart/engine/draw/GDrawObj.h"

#include <QVector>

class TGCustomDrawer;
class TGExUnitConv;
class TGExVisitData;

struct TCurvePoint {
    enum { csTop, csLeft, csBottom, csRight };

    TCurvePoint();

    TGPointValue X = 0, Y = 0; // values, millimetres once converted
    bool IsPoint = false;      // made from a visit
    bool IsClip = false;       // inserted at a border of the data area
    QString Text;
    TGFont Font;
    quint8 Shape = 0;
    TGPointValue Size = -1; // -1: the symbol's own size
    TColor Color = -1;      // -1: the curve's colour
    TColor OutlineColor = 0;
    int ClipSide = csTop;
    TGPointValue BAX = 0;
    quint8 BAShape = 0;
    QString BAText;
    bool IsBA = false;
    TGExVisitData* Visit = nullptr;
};

// The line joining the points: its colour, width (tenths of a millimetre) and style.
struct TGCurvePen {
    TColor Color = clBlue;
    int Width = 2;
    Qt::PenStyle Style = Qt::SolidLine;
};

// How neighbouring real points are joined: straight, or in steps that go along X (or Y) first.
enum class TGCurveJoin { Straight, StepByX, StepByY };

// Clips points given in values to the value ranges of the two converters and converts them to
// millimetres. Between neighbours on both sides of a border a clip point is inserted with the
// other coordinate interpolated; points outside are dropped. A bone-age marker keeps its point
// on the border (no longer a real point) unless the point and the marker lie beyond the same
// border, and a marker beyond a border is moved onto it without its symbol and text.
QVector<TCurvePoint> PlaceCurvePoints(QVector<TCurvePoint> points, const TGExUnitConv& convX,
                                      const TGExUnitConv& convY);

// Draws points in millimetres: the connected line through real and clip points (a clip point
// after another point ends a line, so nothing joins across the outside), then, for a straight
// join only, the bone-age markers when showBA is set, each real point's symbol (a colour of -1
// takes the pen's) and its text 2 mm to its right.
void DrawCurvePoints(TGCustomDrawer& drawer, const QVector<TCurvePoint>& points,
                     const TGCurvePen& pen, TGCurveJoin join = TGCurveJoin::Straight,
                     bool showBA = false);
