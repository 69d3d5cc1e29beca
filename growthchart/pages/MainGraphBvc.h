#pragma once
// The base of the child health care ("BVC") chart pages: the references file every reference of
// the page reads, the logarithmic weight reference, the corrected-age fields, the sign in the
// sex box and the footer's citation of the references drawn.
#include "growthchart/app/CustomGraphForm.h"

class TGExData;
class TGExPatientData;
class TGExVisitData;
class TGExCustomField;

class TMainGraphBvc : public TCustomGraphForm {
    Q_OBJECT
public:
    static inline const QString kReferencesFile = QStringLiteral("C:\\TEMP\\GrowthChartSEBvc.ref");

    explicit TMainGraphBvc(QWidget* owner = nullptr);

    // The page's data, none before the page is loaded.
    TGExData* Data() const;

protected:
    // Loads the stored page NAME and prepares it: references file, logarithmic weight
    // reference, "CorrectedAgeCurve" on, the corrected-age visit fields.
    void CreatePage(const QString& name);

    // Draws the sex sign in the sex box before its background (none is defined for it).
    void SexBoxDraw(QObject* sender, TGExManager* manager, TGExDrawEventType type);
    // Names the references actually drawn in the footer's citation line.
    void UpdateCitation();

    // The visit fields of a corrected-age visit, added when a data object lacks them (one that
    // came from a page without them).
    static void EnsureCorrectedAgeFields(TGExData& data);
};

// The colour of the child's curves: blue for a boy, red for a girl.
TColor SexColor(const TGExPatientData& patient);
// A field of the record by name, none when the data has no such field.
TGExCustomField* OptionalField(const TGExPatientData& patient, const QString& name);
TGExCustomField* OptionalField(const TGExVisitData& visit, const QString& name);
// The field's number, 0 when it is missing or empty.
double FieldNumber(const TGExCustomField* field);
// Completed gestational weeks, an empty or 0 value counting as born at term (40 weeks).
int GestationalWeeks(const TGExPatientData& patient);
// A visit the page appended to carry another visit's corrected age.
bool IsCorrectedAgeVisit(const TGExVisitData& visit);
// "CorrectedAgeCurve" is set and the child was born in week 36 or earlier.
bool PrematureMode(const TGExPatientData& patient);
