#pragma once
// The readouts of the measurements a chart page plots, found from the page itself: each data
// curve's field, and the growth reference drawn in the same graph. Any page gets them without
// code of its own.
#include "growthchart/app/YMeasurementReadout.h"

#include <QLocale>

class TGExCustomCurve;
class TGExManager;
class TGExPatientData;
class TGExVisitData;

namespace ymra {

// The reference the curve's SD scores are computed against: an LMS record drawn in the curve's
// graph, else the one reference drawn there; none when the graph draws several SD records (single
// lines, which give no SD score) or none.
std::optional<ReadoutReference> referenceOfCurve(TGExCustomCurve& curve);

// The readouts of every measurement the curve plots, in visit order.
std::vector<Readout> readoutsOfCurve(TGExCustomCurve& curve);
// The readout of one visit's point on the curve.
std::optional<Readout> readoutOfPoint(TGExCustomCurve& curve, const TGExVisitData* visit);
// The readouts of every visible curve of the page.
std::vector<Readout> readoutsOfPage(TGExManager& manager);

// "Vikt 7,90 kg · 6 mån · −0,4 SD (WHO 2006)" and the date on a second line; for a premature
// child's visits in the first two years the corrected age too.
QString pointHintText(const Readout& readout, const TGExPatientData& patient);
// The hint of a curve point: pointHintText of its readout; empty when the point has none.
QString curvePointHint(TGExCustomCurve& curve, const TGExVisitData* visit);
// "1 år, 3 mån", "6 mån", "12 dagar".
QString swedishAgeText(double years);
// "+6,2", "−0,4" (a true minus sign), with the user's decimal separator.
QString sdsText(double sds);
// "Kontrollera: vikt 2026-05-01 (+6,2 SD), längd 2026-06-01 (lägre än tidigare)"; empty when
// nothing is flagged.
QString checkLine(const std::vector<Readout>& readouts);

} // namespace ymra
