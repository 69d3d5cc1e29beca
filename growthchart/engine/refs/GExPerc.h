#pragma once
// SD score and percentile conversion of the reference lines: an approximation of the normal
// distribution and its exact inverse.
#include "growthchart/engine/refs/GExValue.h"

TGPointValue SdToPerc(TGPointValue z);
// Raises for a percentile outside (0, 100).
TGPointValue PercToSd(TGPointValue p);
