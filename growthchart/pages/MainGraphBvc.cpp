/*
 * Reads the gestational-age and corrected-age fields, and prepares a freshly loaded child health
 * page. CreatePage runs in order. It loads the page with the shared references file and switches
 * the weight reference, with its shadow, to logarithmic when its reference name matches. It then
 * turns "CorrectedAgeCurve" on, adds any missing corrected-age visit fields and finally refreshes
 * the footer citation, which reads the references as they now stand.
 */
#include "growthchart/pages/MainGraphBvc.h"

#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/patient/GExData.h"

namespace {
const QString kLogarithmicWeight = QStringLiteral("Zeb-WLG");
} // namespace

int GestationalWeeks(const TGExPatientData& patient) {
    const int weeks = int(FieldNumber(OptionalField(patient, "GAWeeks")));
    // A missing, empty or 0 field gives 0 weeks, which counts as term. For example, 32 stays 32
    // and an empty field gives 40.
    return weeks == 0 ? 40 : weeks;
}

bool IsCorrectedAgeVisit(const TGExVisitData& visit) {
    const TGExCustomField* flag = OptionalField(visit, "IsCorrectedAgeVisit");
    // A missing or null flag counts as false.
    return flag && !flag->IsNull() && flag->AsBoolean();
}

bool PrematureMode(const TGExPatientData& patient) {
    const TGExCustomField* curve = OptionalField(patient, "CorrectedAgeCurve");
    // Goes through GestationalWeeks, so an empty gestational age counts as 40 weeks and never
    // turns this mode on.
    return GestationalWeeks(patient) <= 36 && HasValue(curve) && curve->AsBoolean();
}

TMainGraphBvc::TMainGraphBvc(QWidget* owner) : TGrowthChartPage(owner) {}

void TMainGraphBvc::CreatePage(const QString& name) {
    LoadPageWithReferences(name, kReferencesFile);
    TGExManager* manager = GraphManager();
    if (!manager)
        return;
    auto* weight = qobject_cast<TGExCustomReference*>(manager->FindByName("RefWeight"));
    // The name comparison ignores case. The shadow reference is switched only when the main weight
    // reference matched.
    if (weight && weight->RefName().compare(kLogarithmicWeight, Qt::CaseInsensitive) == 0) {
        weight->setLogarithmic(true);
        if (auto* shadow =
                qobject_cast<TGExCustomReference*>(manager->FindByName("ShadowRefWeight")))
            shadow->setLogarithmic(true);
    }
    if (TGExData* data = Data()) {
        // Set to true on every load, but only when the patient data has the field.
        if (TGExCustomField* curve = OptionalField(data->Patient(), "CorrectedAgeCurve"))
            curve->setAsBoolean(true);
        EnsureCorrectedAgeFields(*data);
    }
    UpdateCitation();
}

void TMainGraphBvc::EnsureCorrectedAgeFields(TGExData& data) {
    TGExFieldDefs* fields = data.VisitUserFields();
    // IndexOf below 0 means the field is absent, so each field is added at most once.
    if (fields->IndexOf("IsCorrectedAgeVisit") < 0)
        fields->Add("IsCorrectedAgeVisit", TGExFieldDef::gftBoolean);
    if (fields->IndexOf("CorrectedAgeVisit") < 0)
        fields->Add("CorrectedAgeVisit", TGExFieldDef::gftInteger);
}

void TMainGraphBvc::UpdateCitation() {
    CiteReferences({{"RefWeight", "vikt"}, {"RefHeight", "längd"}, {"RefHC", "huvudomfång"}});
}
