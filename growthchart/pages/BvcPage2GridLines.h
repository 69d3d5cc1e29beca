#pragma once
// The grid of the 2-7 year child health chart: which graduation lines of its age, length,
// weight and head circumference scales are drawn, with which pens and labels, and where the
// value lines start or end so that they keep clear of the reference curves' labels.
//
// Published by name for the page definition: "<Scale>CustomizeLines" and "<Scale>DrawLine" for
// ScaleForX, ScaleForY_Top, ScaleForY_Bottom and ScaleBackGForY_Hc.

class TGExHandlerTable;

void PublishBvcPage2GridLines(TGExHandlerTable& handlers);
