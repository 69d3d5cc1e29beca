/*
 * Draws the parents' nomogram over a graph object. Grey SD lines are placed at the Y of the last
 * point of each of the reference's seven SD curves. Three vertical axes follow: the mother's at
 * 20% of the width, the father's at 88% and the SD axis midway between them. Then come each
 * parent's centimetre ticks, the captions, the SD labels and, when both heights are known, a line
 * in the child's sex colour. ParentHeightPosition places both the tick marks and the line's ends,
 * so the line meets the ticks of the heights it joins. Nothing is drawn without a drawer, without
 * a reference that has exactly seven SD curves, or when one of those curves has no points.
 */
#include "growthchart/pages/BvcPage2Nomogram.h"
#include "growthchart/pages/MainGraphBvc.h"

#include "growthchart/engine/chart/GCusScal.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"

#include <algorithm>
#include <cmath>

namespace {
// Group numbers passed to the reference's MeanAt and SdAt.
constexpr int boys = 0, girls = 1;
// Ages in years at which the child's and the adult's mean and SD are read.
constexpr TGPointValue childAge = 7, adultAge = 21;
constexpr int sdLines = 7; // -3 ... +3 SD

// Pen of the horizontal line of SD line k (0: -3 SD ... 6: +3 SD).
struct TSdPen {
    Qt::PenStyle Style;
    TGPointValue Width;
};
// Index k runs from -3 SD at 0 to +3 SD at 6, in step with sdLabels and with lineY from
// PointList(k). The mean line is the widest.
constexpr TSdPen sdPens[sdLines] = {{Qt::DotLine, 1},   {Qt::SolidLine, 2}, {Qt::SolidLine, 4},
                                    {Qt::SolidLine, 6}, {Qt::SolidLine, 4}, {Qt::SolidLine, 2},
                                    {Qt::DotLine, 1}};
const char* const sdLabels[sdLines] = {"-3", "-2", "-1", "M", "+1", "+2", "+3"};

constexpr TGPointValue axisWidth = 4, tickWidthMajor = 4, tickWidthMinor = 1;
constexpr TGPointValue majorTickHalf = 1, minorTick = 0.75L;
constexpr TGPointValue labelGap = 2, labelLift = 0.3L;
constexpr TGPointValue parentsLineWidth = 6;
const QString labelFont = QStringLiteral("Arial");

// One parent's axis: the heights it shows and the side its labels and short ticks are on.
struct TParentAxis {
    int Group;
    int From, To;
    int Side; // -1 left of the axis, +1 right
};
// The mother's axis uses the girls' adult reference for 147-185 cm with labels on the left; the
// father's uses the boys' for 159-199 cm with labels on the right.
constexpr TParentAxis motherAxis{girls, 147, 185, -1};
constexpr TParentAxis fatherAxis{boys, 159, 199, +1};

void drawParentAxis(TGCustomDrawer& drawer, TGBasicCustomReference& reference,
                    const TGExUnitConv& axis, int childGroup, const TParentAxis& parent,
                    TGPointValue x) {
    // Every whole centimetre gets a tick. Multiples of 10 get a wide tick across the axis and a
    // bold label offset labelGap toward the axis's side; the rest get a short tick on that side
    // only.
    for (int cm = parent.From; cm <= parent.To; ++cm) {
        const TGPointValue y = ParentHeightPosition(reference, axis, childGroup, parent.Group, cm);
        if (cm % 10 == 0) {
            drawer.DrawLine(clBlack, Qt::SolidLine, tickWidthMajor, x - majorTickHalf, y,
                            x + majorTickHalf, y);
            drawer.DrawLabel(QString::number(cm), labelFont, parent.Side < 0 ? 1 : 0, true,
                             TGraphFont::fsBold, clBlack, 7, y - labelLift,
                             x + parent.Side * labelGap);
        } else {
            drawer.DrawLine(clBlack, Qt::SolidLine, tickWidthMinor, x, y,
                            x + parent.Side * minorTick, y);
        }
    }
}

void caption(TGCustomDrawer& drawer, const char* text, TGPointValue x, TGPointValue y) {
    drawer.DrawLabel(QString::fromUtf8(text), labelFont, 2, false, {}, clBlack, 6, y, x);
}
} // namespace

TGPointValue ParentHeightPosition(TGBasicCustomReference& reference, const TGExUnitConv& axis,
                                  int childGroup, int adultGroup, TGPointValue height) {
    // Maps the adult's ±3 SD band linearly onto the child's ±3 SD band at 7 years. For example,
    // with an adult mean of 165 and SD of 6, lo is 147 and hi is 183. A height of 165 gives a
    // fraction of 0.5, which places it midway between the child's -3 and +3 SD positions. Heights
    // outside lo..hi give fractions outside 0..1 and are not clamped.
    const TGPointValue m7 = reference.MeanAt(childGroup, childAge);
    const TGPointValue s7 = reference.SdAt(childGroup, childAge);
    const TGPointValue ma = reference.MeanAt(adultGroup, adultAge);
    const TGPointValue sa = reference.SdAt(adultGroup, adultAge);
    const TGPointValue lo = ma - 3 * sa, hi = ma + 3 * sa;
    const TGPointValue fraction = axis.Type() == TGExUnitConv::ctLogarithmic
                                      ? std::log(height / lo) / std::log(hi / lo)
                                      : (height - lo) / (hi - lo);
    // Both ends are converted to positions first, so the interpolation runs in drawing units. On a
    // logarithmic axis, the log fraction above matches the axis's own spacing.
    const TGPointValue bottom = axis.ValueToPos(m7 - 3 * s7);
    const TGPointValue top = axis.ValueToPos(m7 + 3 * s7);
    return bottom + (top - bottom) * fraction;
}

void DrawParentsNomogram(TGExGenericGraphObject* nomogram, TGExManager* manager,
                         const TGExData& data) {
    TGCustomDrawer* drawer = manager ? manager->GDrawer() : nullptr;
    auto* reference =
        nomogram ? nomogram->findChild<TGBasicCustomReference*>(QString(),
                                                                Qt::FindDirectChildrenOnly)
                 : nullptr;
    // A reference with any other number of SD curves draws nothing, because the pens, labels and
    // lineY all assume seven.
    if (!drawer || !reference || reference->SDCount() != sdLines)
        return;
    const TGExUnitConv& convX = nomogram->ConvX();
    const TGExUnitConv& convY = nomogram->ConvY();
    TGPointValue lineY[sdLines];
    for (int k = 0; k < sdLines; ++k) {
        const QVector<TGPoint>* points = reference->PointList(k);
        if (!points || points->isEmpty())
            return;
        // The last point's Y is used directly as a drawing position for that SD line.
        lineY[k] = points->last().Y;
    }
    // min and fabs keep left and width right whichever way the X positions run.
    const TGPointValue left = std::min(convX.PMin(), convX.PMax());
    const TGPointValue width = std::fabs(convX.PMax() - convX.PMin());
    // The smaller position of the Y range; the captions are placed at fixed offsets below that
    // number.
    const TGPointValue top = std::min(convY.ValueToPos(convY.VMin()), convY.ValueToPos(convY.VMax()));

    // 1. The SD lines across the whole width, from +3 SD down to -3 SD.
    for (int k = sdLines - 1; k >= 0; --k)
        drawer->DrawLine(clGray, sdPens[k].Style, sdPens[k].Width, left, lineY[k], left + width,
                         lineY[k]);

    // 2. The three axes.
    const TGPointValue xm = left + 0.2L * width, xf = left + 0.88L * width;
    const TGPointValue xs = (xm + xf) / 2;
    for (TGPointValue x : {xm, xf, xs})
        drawer->DrawLine(clBlack, Qt::SolidLine, axisWidth, x, lineY[0] + 1.2L, x,
                         lineY[sdLines - 1] - 0.5L);

    // 3.-5. The parents' scales.
    const int childGroup = reference->Group();
    drawParentAxis(*drawer, *reference, convY, childGroup, motherAxis, xm);
    drawParentAxis(*drawer, *reference, convY, childGroup, fatherAxis, xf);

    // 6. Captions over the axes.
    caption(*drawer, "SD score", xs, top - 4.2L);
    caption(*drawer, "Moder", xm, top - 4.2L);
    caption(*drawer, "längd, cm", xm, top - 2.2L);
    caption(*drawer, "Fader", xf, top - 4.2L);
    caption(*drawer, "längd, cm", xf, top - 2.2L);

    // 7. The SD labels beside the SD axis.
    for (int k = 0; k < sdLines; ++k)
        drawer->DrawLabel(QString::fromUtf8(sdLabels[k]), labelFont, 0, false, {}, clBlack, 6,
                          lineY[k] - 1.5L, xs + 1);

    // 8. The parents' line.
    const TGExPatientData& patient = data.Patient();
    // FieldNumber gives 0 for a missing or empty field, so the line needs both heights to be
    // positive.
    const double mother = FieldNumber(OptionalField(patient, "MotherHeight"));
    const double father = FieldNumber(OptionalField(patient, "FatherHeight"));
    // The mother's end uses the girls' adult reference and the father's the boys'. Because xs lies
    // midway between xm and xf, the line crosses the SD axis at the mean of the two end positions.
    if (mother > 0 && father > 0)
        drawer->DrawLine(SexColor(patient), Qt::SolidLine, parentsLineWidth, xm,
                         ParentHeightPosition(*reference, convY, childGroup, girls, mother), xf,
                         ParentHeightPosition(*reference, convY, childGroup, boys, father));
}
