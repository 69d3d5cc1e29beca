#pragma once
// School chart "Längd och vikt 5-18 år": height and weight against age with sex-specific
// scales and labels, the birth data with their SD scores, the parents' nomogram on the height
// axis and the puberty diagram with the child's stages.
#include "growthchart/pages/MainGraphSchool.h"

struct TCurvePoint;
class TGExGenericGraphObject;
class TGCustomDrawer;

class TFormZeb_B2 : public TMainGraphSchool {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFormZeb_B2(QWidget* owner = nullptr);

    // The page's layout, scales and texts for the child, after the visits' ages.
    void PageDataChanged() override;
    void CurveDrawPoint(TCurvePoint& point) override;
    void NomogramDraw(TGExGenericGraphObject* nomogram, TGCustomDrawer& drawer);
    void PubertyDiagramDraw(TGExGenericGraphObject* chart, TGCustomDrawer& drawer);

private:
    void updateLayout(bool male);
    void alignNomogram();
    void updateTexts(const TGExData& data);
    // "150" level with the line at 150 cm.
    void placeLabel150();
    bool hasRows(const char* reference) const;
    // The seven SD labels from labelTops[first] on, beside the ends of the reference's lines.
    void placeSdLabels(const char* reference, int first);
};

// The SD score of the birth length (height) or weight against the premature birth-size
// reference at the gestational age, "#0.0"; empty without a gestational age or a value.
QString BirthSdsText(const TGExPatientData& patient, bool weight);
// "34 veckor, 3 dagar" and "6 veckor", empty when "GAWeeks" is not above 0 (gestational age)
// or not between 1 and 39 (age correction).
QString SchoolGestationalAgeText(const TGExPatientData& patient);
QString SchoolAgeCorrectionText(const TGExPatientData& patient);
