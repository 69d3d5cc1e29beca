#pragma once
// The base of the child health care ("BVC") chart pages: the references file every reference of
// the page reads, the logarithmic weight reference, the corrected-age fields and the footer's
// citation of the references drawn.
#include "growthchart/pages/GrowthChartPage.h"

class TMainGraphBvc : public TGrowthChartPage {
    Q_OBJECT
public:
    static inline const QString kReferencesFile = QStringLiteral("C:\\TEMP\\GrowthChartSEBvc.ref");

    explicit TMainGraphBvc(QWidget* owner = nullptr);

protected:
    // Loads the stored page NAME and prepares it: references file, logarithmic weight
    // reference, "CorrectedAgeCurve" on, the corrected-age visit fields.
    void CreatePage(const QString& name);

    // Names the references actually drawn in the footer's citation line.
    void UpdateCitation();

    // The visit fields of a corrected-age visit, added when a data object lacks them (one that
    // came from a page without them).
    static void EnsureCorrectedAgeFields(TGExData& data);
};

// Completed gestational weeks, an empty or 0 value counting as born at term (40 weeks).
int GestationalWeeks(const TGExPatientData& patient);
// A visit the page appended to carry another visit's corrected age.
bool IsCorrectedAgeVisit(const TGExVisitData& visit);
// "CorrectedAgeCurve" is set and the child was born in week 36 or earlier.
bool PrematureMode(const TGExPatientData& patient);
