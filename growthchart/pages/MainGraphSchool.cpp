/*
 * Gives the school pages their references file and computes each visit's age from the birth date.
 * The page's data is notified both after loading and each time the page is shown.
 */
#include "growthchart/pages/MainGraphSchool.h"

#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/patient/GExData.h"

namespace {
constexpr double daysPerYear = 365.25;
} // namespace

TMainGraphSchool::TMainGraphSchool(QWidget* owner) : TGrowthChartPage(owner) {}

void TMainGraphSchool::CreatePage(const QString& name) {
    LoadPageWithReferences(name, kReferencesFile);
    notifyData();
}

void TMainGraphSchool::showEvent(QShowEvent* event) {
    TGrowthChartPage::showEvent(event);
    notifyData();
}

void TMainGraphSchool::notifyData() {
    if (TGExData* data = Data())
        data->notifyChanged();
}

void TMainGraphSchool::UpdateAges(TGExData& data) {
    const QDate birth = data.Patient().BirthDate();
    // Without a valid birth date, every visit keeps the age it had.
    if (!birth.isValid())
        return;
    for (int i = 0; i < data.Visits().Count(); ++i) {
        TGExVisitData& visit = *data.Visits().Item(i);
        // A visit without a date has no age to plot.
        if (!visit.Fixed("DateVisit")->IsNull())
            visit.Fixed("CA")->setAsFloat(birth.daysTo(visit.DateVisit()) / daysPerYear);
    }
}
