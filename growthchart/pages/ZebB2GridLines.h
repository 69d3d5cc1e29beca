#pragma once
// The grid of school chart "Längd och vikt 5-18 år": labels and pens of the age, height and
// weight lines, and where the height lines end and the weight lines start so that they keep
// clear of the reference curves. Published as "<Scale>CustomizeLines", "<Scale>DrawLine" for
// ScaleForX, ScaleForY_Top and ScaleForY_Bottom, and "ScaleForY_BottomAddLines".
class TGExHandlerTable;

void PublishZebB2GridLines(TGExHandlerTable& handlers);
