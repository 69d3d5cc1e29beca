#pragma once
// How far an object may be moved on its page. A move keeps at least part of the object on the
// page, so that it stays visible and within reach, and keeps every coordinate the object saves
// within what a point list can carry (0 to 4095), so that the document gets its shape unchanged.
#include <QPoint>
#include <QSize>

class TPainGraphic;

// The part of `step` the object may take; `page` is the picture's size (empty: no page limit).
QPoint LimitMove(const TPainGraphic& graphic, QPoint step, QSize page);
