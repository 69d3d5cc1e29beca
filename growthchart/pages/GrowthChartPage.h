#pragma once
// What every growth-chart page shares: the page's data, the references file its file
// references read, the sign in the sex box of the patient strip, the footer's citation of the
// references drawn, and the helpers that read the patient's and visits' user fields.
#include "growthchart/app/CustomGraphForm.h"

#include <utility>
#include <vector>

class TGExData;
class TGExPatientData;
class TGExVisitData;
class TGExCustomField;
struct TCurvePoint;

class TGrowthChartPage : public TCustomGraphForm {
    Q_OBJECT
public:
    explicit TGrowthChartPage(QWidget* owner = nullptr);

    // The page's data, none before the page is loaded.
    TGExData* Data() const;

    // The page's own data work, before the page's objects see a change (published as
    // "PageDataChanged").
    virtual void PageDataChanged() {}
    // The symbol of a point on the page's curves (published as "CurveDrawPoint").
    virtual void CurveDrawPoint(TCurvePoint& point) { Q_UNUSED(point); }

protected:
    // Loads the stored page NAME and points every file reference of it at referencesFile.
    void LoadPageWithReferences(const QString& name, const QString& referencesFile);

    // Draws the sex sign in the sex box before its background (published as "SexBoxDraw").
    void SexBoxDraw(QObject* sender, TGExManager* manager, TGExDrawEventType type);

    // A file reference of the page and the quantity its citation names ("vikt").
    using TCitedReference = std::pair<const char*, const char*>;
    // Names the sources of the references in the footer's citation line ("TextCitation"),
    // those that have one and rows to draw, in the given order.
    void CiteReferences(const std::vector<TCitedReference>& references);
};

// The colour of the child's curves: blue for a boy, red for a girl.
TColor SexColor(const TGExPatientData& patient);
// A field of the record by name, none when the data has no such field.
TGExCustomField* OptionalField(const TGExPatientData& patient, const QString& name);
TGExCustomField* OptionalField(const TGExVisitData& visit, const QString& name);
// The field's number, 0 when it is missing or empty.
double FieldNumber(const TGExCustomField* field);
// The field is there and holds a value.
bool HasValue(const TGExCustomField* field);
