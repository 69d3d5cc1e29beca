#pragma once
// The area a pen covers along centre lines, built by us because the platform lacks triangle and
// arrow-anchor caps, and because dash caps must shape every dash.
//
// Geometry (w = pen width, E = end point, u = unit direction out of the line at E, n = normal):
// - flat: the line ends at E.
// - square: a w x w/2 box beyond E.
// - round: a disc of diameter w around E.
// - triangle: base E +- w/2 n, apex E + w/2 u (half a pen width beyond the end point).
// - arrow anchor: a filled head with its tip at E, 2w long, base E - 2w u +- 2w n; the line
//   itself stops at the base so it never pokes through the tip.
// Dashes: the pattern is in pen widths and starts with a dash at the start of each line. A dash
// occupies exactly its pattern length along the line: round and triangle dash caps lie inside the
// dash, so a {1, 0.2} pattern with round dash caps gives dots of diameter w, 0.2 w apart. The
// first and last dash of an open line take the start and end caps at the line's ends instead.
#include "platform/GraphicsObjects.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <vector>

namespace qv {

struct CentreLine {
    QPolygonF points;
    bool closed = false;
};

struct StrokeOutline {
    QPainterPath body; // fill with the winding rule
    QPainterPath caps; // polygons of one orientation, winding rule; may overlap the body
    // One area without overlaps, for translucent pens where a second fill would show.
    QPainterPath united() const;
};

// width must be positive and finite. visible bounds the dashes generated (in the same
// coordinates as the lines); arcSegments is the number of edges used for a full round cap.
StrokeOutline strokeOutline(const GPen& pen, float width, const std::vector<CentreLine>& lines,
                            const QRectF& visible, int arcSegments = 32);

} // namespace qv
