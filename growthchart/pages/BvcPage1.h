#pragma once
// Child health care chart 0-2 years: weight, length and head circumference on a logarithmic
// age axis, with corrected-age curves for children born before week 37 and the three charts
// of birth size against gestational age.
#include "growthchart/pages/MainGraphBvc.h"

struct TCurvePoint;
class TGExGenericGraphObject;

class TFormBvcPage1 : public TMainGraphBvc {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFormBvcPage1(QWidget* owner = nullptr);

    // The page's own data calculations and texts, before the page's objects see the change.
    void PageDataChanged() override;
    // Symbols of the points on the six main curves.
    void CurveDrawPoint(TCurvePoint& point) override;
    // The child's values against gestational age on one of the premature charts.
    void PrematureChartDraw(TGExGenericGraphObject* chart, TGExManager* manager);

private:
    void updateVisits(TGExData& data);
    void updateCurvePens(const TGExData& data);
    void updateTexts(const TGExData& data);
};

// The postmenstrual age in weeks of the points of a premature chart: each visit's value of
// field at age × 52 + the gestational age; a line that reaches past 40 weeks ends there, its
// value interpolated. Empty when the gestational age is below 24 weeks.
QVector<TCurvePoint> PrematurePoints(const TGExData& data, const QString& field, TColor color);

// "34 veckor, 3 dagar" and "8 veckor": the texts of the gestational age and the age correction.
QString GestationalAgeText(const TGExPatientData& patient);
QString AgeCorrectionText(const TGExPatientData& patient);
