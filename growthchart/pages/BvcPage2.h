#pragma once
// Child health care chart 2-7 years: length and weight on a logarithmic age axis, a small
// head-circumference chart, the table of up to 38 visits with their ages, and the nomogram on
// which the parents' heights give their mean height in SD units.
#include "growthchart/pages/MainGraphBvc.h"

struct TCurvePoint;
class TGExGenericGraphObject;

class TFormBvcPage2 : public TMainGraphBvc {
    Q_OBJECT
public:
    static constexpr int kTableRows = 38;

    Q_INVOKABLE explicit TFormBvcPage2(QWidget* owner = nullptr);

    // Curve colours, each visit's age and the age cells of the visit table.
    void PageDataChanged() override;
    // Symbols of the points on the three curves.
    void CurveDrawPoint(TCurvePoint& point) override;
};

// A visit's age in the visit table: "6 mån" under a year, "2 år, 6 m" from then on, the months
// rounded to the nearest (halves to even) and 12 months carried into the years; empty for an
// age of 0 or less.
QString VisitAgeText(double years);
