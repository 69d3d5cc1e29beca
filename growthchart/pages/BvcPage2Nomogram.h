#pragma once
// The parents' nomogram of the 2-7 year chart: the mother's and the father's height on two
// axes whose ±3 SD range of adult heights maps onto the child's ±3 SD range at 7 years, and
// between them the SD axis on which the line joining the two heights crosses at the parents'
// mean height in SD units.
#include "growthchart/engine/chart/GCusRefs.h"

class TGExData;
class TGExGenericGraphObject;
class TGExManager;
class TGExUnitConv;

// The nomogram's reference ("RefNomogram") and the drawing of its axes, labels and the
// parents' line after the nomogram object is drawn.
void DrawParentsNomogram(TGExGenericGraphObject* nomogram, TGExManager* manager,
                         const TGExData& data);

// Where a parent of height cm lies on the nomogram's value axis: the parent's (adultGroup,
// 0 boys, 1 girls) mean ±3 SD at 21 years onto the child's (childGroup) mean ±3 SD at 7 years,
// in logarithms on a logarithmic axis.
TGPointValue ParentHeightPosition(TGBasicCustomReference& reference, const TGExUnitConv& axis,
                                  int childGroup, int adultGroup, TGPointValue height);
