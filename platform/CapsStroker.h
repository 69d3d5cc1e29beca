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
#include <functional>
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
    // Points and elements held, for the memory the outline takes.
    qsizetype elementCount() const { return body.elementCount() + caps.elementCount(); }
};

// Receives an outline a part at a time.
using StrokeSink = std::function<void(StrokeOutline&&)>;

// Centre-line points (and cap corners) per part of an outline.
constexpr int defaultPartPoints = 1024;

// The outline of the pen along the lines, handed to sink in parts of about partPoints centre-line
// points each; a short stroke is one part. A long line is cut into pieces that overlap by one
// segment, so every segment and join lies whole in some part, and the parts together cover what
// the whole outline covers. Filling a stroke of many thousand points part by part costs memory
// and time in proportion to its points, where one fill of the whole outline sorts every crossing
// of every row against all others.
// width must be positive and finite. visible bounds the dashes generated (in the same
// coordinates as the lines); arcSegments is the number of edges used for a full round cap.
void strokeOutline(const GPen& pen, float width, const std::vector<CentreLine>& lines,
                   const QRectF& visible, int arcSegments, const StrokeSink& sink,
                   int partPoints = defaultPartPoints);

} // namespace qv
