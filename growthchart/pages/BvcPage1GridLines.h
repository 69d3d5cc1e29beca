#pragma once
// The grid of the 0-2 year child health chart: which graduation lines of its eight scales are
// drawn, with which pens and labels, and where the lines of the three main charts stop so that
// they keep clear of the reference curves' labels and of each other.
//
// Published by name for the page definition: "<Scale>CustomizeLines" for XGraphScale,
// ScaleForYHC, ScaleForYHeight, ScaleForYWeight, XGraphLeft, YGraphLeftWeight, YGraphLeftHeight
// and YGraphLeftHC; "XGraphScaleAddLines" and "ScaleForYWeightAddLines"; "<Scale>DrawLine" for
// the first four.
//
// A line-drawing hook is told neither its scale nor its graph, so each published set remembers
// the scale that its customisation last served (a scale is always laid out before it is drawn)
// and draws in the graph that uses that scale. Each form publishes a set of its own.

class TGExHandlerTable;

void PublishBvcPage1GridLines(TGExHandlerTable& handlers);

// The part of the set for the three small charts over gestational weeks.
void PublishBvcPage1PrematureGridLines(TGExHandlerTable& handlers);
